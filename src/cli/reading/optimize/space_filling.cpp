/*
 * Builds the points of a Halton sequence and scales them onto the cells' ranges. Each cell gets
 * its own prime as base, and a point's coordinate is its index with the digits mirrored in that
 * base.
 */
#include "cli/reading/optimize/space_filling.h"

namespace illumtrace::cli {

namespace {

// The first `count` primes.
std::vector<int> Primes(size_t count) {
  std::vector<int> primes;
  for (int candidate = 2; primes.size() < count; ++candidate) {
    bool prime = true;
    // Dividing by the smaller primes found so far is enough to tell a prime.
    for (const int p : primes) prime = prime && candidate % p != 0;
    if (prime)
      primes.push_back(candidate);
  }
  return primes;
}

// The index's digits in the base, mirrored behind the point: 1 → 1/2, 2 → 1/4,
// 3 → 3/4 in base 2.
double RadicalInverse(int index, int base) {
  double inverse = 0;
  double digitValue = 1.0 / base;
  // Index 6 in base 3 has the digits 20, which mirror to 0/3 + 2/9 = 2/9.
  for (; index > 0; index /= base, digitValue /= base) inverse += (index % base) * digitValue;
  return inverse;
}

}  // namespace

std::vector<std::vector<double>> SpaceFillingDesigns(const DesignSpace& space, int count) {
  const std::vector<int> bases = Primes(space.cells.size());
  std::vector<std::vector<double>> designs;
  // Index 0 would put every cell at its low bound, so counting starts at 1.
  for (int index = 1; index <= count; ++index) {
    std::vector<double> design;
    for (size_t c = 0; c < space.cells.size(); ++c) {
      const SpaceCell& cell = space.cells[c];
      design.push_back(cell.low + RadicalInverse(index, bases[c]) * (cell.high - cell.low));
    }
    designs.push_back(std::move(design));
  }
  return designs;
}

}  // namespace illumtrace::cli
