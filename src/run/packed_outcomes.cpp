#include "run/packed_outcomes.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "model/simulation_model.h"

namespace illumtrace {

namespace {

constexpr uint32_t kCellCodes = kCells * kCells * kCells * kCells;
static_assert(kCellCodes <= (uint32_t{1} << kCellCodeBits));
// The reader takes eight bytes at a time as one number, lowest byte first.
static_assert(std::endian::native == std::endian::little);

uint32_t CellCode(const RayOutcome& outcome) {
  return ((uint32_t{outcome.ix} * kCells + outcome.iy) * kCells + outcome.iu) * kCells + outcome.iv;
}

}  // namespace

size_t MostPackedBytes(int32_t blockEntries) {
  return (static_cast<size_t>(blockEntries) * (1 + kCellCodeBits) + 7) / 8;
}

void PackOutcomes(const OutcomeBlock& block, std::string& bytes) {
  uint64_t bits = 0;
  int held = 0;
  auto put = [&](uint32_t value, int count) {
    bits |= uint64_t{value} << held;
    held += count;
    for (; held >= 8; held -= 8) {
      bytes.push_back(static_cast<char>(bits & 0xff));
      bits >>= 8;
    }
  };
  for (int32_t i = 0; i < block.count; ++i) {
    const RayOutcome& outcome = block.outcomes[i];
    put(outcome.binned ? 1 : 0, 1);
    if (outcome.binned)
      put(CellCode(outcome), kCellCodeBits);
  }
  if (held > 0)
    bytes.push_back(static_cast<char>(bits & 0xff));
}

bool OutcomeUnpacker::Next(double weight, RayOutcome& outcome) {
  if (next_ == bits_)
    return false;
  // The eight bytes from the one that holds the next bit, fewer at the end: the
  // ray's bit and cell code start in the first of them.
  const size_t first = next_ / 8;
  const size_t size = bits_ / 8;
  uint64_t word = 0;
  if (first + sizeof word <= size)
    std::memcpy(&word, bytes_ + first, sizeof word);
  else
    std::memcpy(&word, bytes_ + first, size - first);
  word >>= next_ % 8;
  outcome = {weight, 0, 0, 0, 0, (word & 1) == 1};
  if (!outcome.binned) {
    ++next_;
    return true;
  }
  constexpr size_t kBits = 1 + kCellCodeBits;
  auto code = static_cast<uint32_t>((word >> 1) & ((uint32_t{1} << kCellCodeBits) - 1));
  if (next_ + kBits > bits_ || code >= kCellCodes)
    return false;
  next_ += kBits;
  outcome.iv = static_cast<uint8_t>(code % kCells);
  code /= kCells;
  outcome.iu = static_cast<uint8_t>(code % kCells);
  code /= kCells;
  outcome.iy = static_cast<uint8_t>(code % kCells);
  outcome.ix = static_cast<uint8_t>(code / kCells);
  return true;
}

}  // namespace illumtrace
