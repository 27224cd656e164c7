#include "cli/reading/tolerance/trial_draws.h"

#include <cmath>
#include <numbers>

namespace illumtrace::cli {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// The limits lie at this many standard deviations of a normal tolerance.
constexpr double kLimitSigmas = 2;

uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// A uniform number in [0, 1) of the word's top 53 bits.
double UnitOf(uint64_t word) {
  return static_cast<double>(word >> 11) * 0x1.0p-53;
}

}  // namespace

uint64_t StreamWord(uint64_t seed, uint64_t trial, uint64_t tolerance, uint64_t k) {
  return Mix(Mix(Mix(Mix(seed) ^ trial) ^ tolerance) ^ k);
}

double DrawDeviation(const Tolerance& tolerance, uint64_t seed, uint64_t trial, uint64_t index) {
  const auto unit = [&](uint64_t k) { return UnitOf(StreamWord(seed, trial, index, k)); };
  switch (tolerance.distribution) {
    case Distribution::kUniform:
      return tolerance.low + (tolerance.high - tolerance.low) * unit(0);
    case Distribution::kEnd:
      return unit(0) < 0.5 ? tolerance.low : tolerance.high;
    case Distribution::kNormal:
      break;
  }
  const double middle = (tolerance.low + tolerance.high) / 2;
  const double half = (tolerance.high - tolerance.low) / 2;
  for (uint64_t k = 0;; k += 2) {
    // 1 - u lies in (0, 1]: its logarithm is finite.
    const double z = std::sqrt(-2 * std::log(1 - unit(k))) * std::cos(kTwoPi * unit(k + 1));
    if (std::fabs(z) <= kLimitSigmas)
      return middle + half * (z / kLimitSigmas);
  }
}

}  // namespace illumtrace::cli
