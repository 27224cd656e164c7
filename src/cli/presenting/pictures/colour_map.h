#pragma once

#include <cstdint>

namespace illumtrace::cli {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A perceptually uniform sequential map from dark violet (0) through blue and
// green to yellow (1): lightness grows steadily, so equal steps of value look
// equal and the picture reads the same in grey. share is clamped to 0 to 1.
Rgb SequentialColour(double share);

// A diverging map for signed values: dark blue (-1) through light blue to a
// neutral near-white (0), then light red to dark red (+1), equally light at
// equal distances from 0 on either side. share is clamped to -1 to 1.
Rgb DivergingColour(double share);

}  // namespace illumtrace::cli
