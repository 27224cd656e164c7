/*
 * Turns a share between 0 and 1 into a colour by finding the two neighbouring stops and mixing
 * them channel by channel.
 */
#include "cli/pictures/colour_map.h"

#include <cmath>

namespace illumtrace::cli {

namespace {

// Eleven evenly spaced stops of the map, sRGB; colours between stops are
// interpolated linearly.
constexpr Rgb kStops[] = {
    {0x44, 0x01, 0x54}, {0x48, 0x24, 0x75}, {0x41, 0x44, 0x87}, {0x35, 0x5f, 0x8d},
    {0x2a, 0x78, 0x8e}, {0x21, 0x91, 0x8c}, {0x22, 0xa8, 0x84}, {0x44, 0xbf, 0x70},
    {0x7a, 0xd1, 0x51}, {0xbd, 0xdf, 0x26}, {0xfd, 0xe7, 0x25},
};
constexpr int kLastStop = sizeof kStops / sizeof kStops[0] - 1;

uint8_t Blend(uint8_t from, uint8_t to, double weight) {
  return static_cast<uint8_t>(std::lround(from + (to - from) * weight));
}

}  // namespace

Rgb MapColour(double share) {
  // The negated test also catches NaN, which would otherwise reach the cast to int below.
  if (!(share > 0))
    return kStops[0];
  if (share >= 1)
    return kStops[kLastStop];
  // A share of 0.25 gives position 2.5, halfway from stop 2 to stop 3, so red lies between 65 and
  // 53, at 59. Shares of 1 have already returned, so stop + 1 stays inside the table.
  const double position = share * kLastStop;
  const int stop = static_cast<int>(position);
  const double weight = position - stop;
  const Rgb& from = kStops[stop];
  const Rgb& to = kStops[stop + 1];
  return {Blend(from.red, to.red, weight), Blend(from.green, to.green, weight),
          Blend(from.blue, to.blue, weight)};
}

}  // namespace illumtrace::cli
