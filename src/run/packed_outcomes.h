#pragma once

// A block's outcomes in a few bits a ray, for a run shared among processes: the
// process that adds them computes each ray's weight and whether it was dropped
// itself, from the launch point and the fan entry, and needs from the tracer only
// where each traced ray landed.

#include <cstddef>
#include <cstdint>
#include <string>

#include "report/accumulate_ray.h"
#include "run/trace_blocks.h"

namespace illumtrace {

// The four cells of a binned ray as one number, ((ix * 41 + iy) * 41 + iu) * 41 + iv,
// below 41^4 < 2^22.
inline constexpr int kCellCodeBits = 22;

// The most bytes PackOutcomes appends for a block of the given number of fan
// entries.
size_t MostPackedBytes(int32_t blockEntries);

// Appends the block's outcomes, in fan order: one bit for each traced ray, set when
// the ray is binned, followed for a binned ray by its cell code in 22 bits. Bits
// fill each byte from its lowest; the block ends on a whole byte, its last bits 0.
void PackOutcomes(const OutcomeBlock& block, std::string& bytes);

// Reads packed blocks back, ray by ray, never past the end of its bytes.
class OutcomeUnpacker {
 public:
  OutcomeUnpacker(const char* bytes, size_t size) : next_(bytes), end_(bytes + size) {}

  // The next traced ray's cells and whether it is binned, with the given weight;
  // false when the bytes end first or hold no cell code.
  bool Next(double weight, RayOutcome& outcome);
  // Skips the rest of the block's last byte.
  void EndBlock() {
    bits_ >>= held_ % 8;
    held_ -= held_ % 8;
  }
  // Whether every byte has been read.
  bool AtEnd() const {
    return next_ == end_ && held_ == 0;
  }

 private:
  bool Take(int count, uint32_t& value);

  const char* next_;
  const char* end_;
  uint64_t bits_ = 0;  // read from the bytes, not yet taken; the next bit lowest
  int held_ = 0;
};

}  // namespace illumtrace
