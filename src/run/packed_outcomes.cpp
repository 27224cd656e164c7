#include "run/packed_outcomes.h"

#include "model/simulation_model.h"

namespace illumtrace {

namespace {

constexpr uint32_t kCellCodes = kCells * kCells * kCells * kCells;
static_assert(kCellCodes <= (uint32_t{1} << kCellCodeBits));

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

bool OutcomeUnpacker::Take(int count, uint32_t& value) {
  for (; held_ < count; held_ += 8) {
    if (next_ == end_)
      return false;
    bits_ |= uint64_t{static_cast<unsigned char>(*next_++)} << held_;
  }
  value = static_cast<uint32_t>(bits_ & ((uint64_t{1} << count) - 1));
  bits_ >>= count;
  held_ -= count;
  return true;
}

bool OutcomeUnpacker::Next(double weight, RayOutcome& outcome) {
  uint32_t binned = 0;
  if (!Take(1, binned))
    return false;
  outcome = {weight, 0, 0, 0, 0, binned == 1};
  if (!outcome.binned)
    return true;
  uint32_t code = 0;
  if (!Take(kCellCodeBits, code) || code >= kCellCodes)
    return false;
  outcome.iv = static_cast<uint8_t>(code % kCells);
  code /= kCells;
  outcome.iu = static_cast<uint8_t>(code % kCells);
  code /= kCells;
  outcome.iy = static_cast<uint8_t>(code % kCells);
  outcome.ix = static_cast<uint8_t>(code / kCells);
  return true;
}

}  // namespace illumtrace
