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
  OutcomeUnpacker(const char* bytes, size_t size) : bytes_(bytes), bits_(size * 8) {}

  // The next traced ray's cells and whether it is binned, with the given weight;
  // false when the bytes end first or hold no cell code.
  bool Next(double weight, RayOutcome& outcome);
  // Skips the rest of the block's last byte.
  void EndBlock() {
    next_ = (next_ + 7) & ~size_t{7};
  }
  // Whether every byte has been read.
  bool AtEnd() const {
    return next_ == bits_;
  }

 private:
  const char* bytes_;
  const size_t bits_;
  size_t next_ = 0;  // the next bit to read
};

}  // namespace illumtrace
