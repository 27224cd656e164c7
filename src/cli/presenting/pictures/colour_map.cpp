/*
 * Turns a number into a colour by finding the two neighbouring stops of a fixed table and mixing
 * them channel by channel. Both maps share Interpolate; the diverging one first shifts its signed
 * range onto 0 to 1.
 */
#include "cli/presenting/pictures/colour_map.h"

#include <cmath>
#include <span>

namespace illumtrace::cli {

namespace {

// Evenly spaced stops of each map, sRGB; colours between stops are
// interpolated linearly.
constexpr Rgb kSequentialStops[] = {
    {0x44, 0x01, 0x54}, {0x48, 0x24, 0x75}, {0x41, 0x44, 0x87}, {0x35, 0x5f, 0x8d},
    {0x2a, 0x78, 0x8e}, {0x21, 0x91, 0x8c}, {0x22, 0xa8, 0x84}, {0x44, 0xbf, 0x70},
    {0x7a, 0xd1, 0x51}, {0xbd, 0xdf, 0x26}, {0xfd, 0xe7, 0x25},
};
constexpr Rgb kDivergingStops[] = {
    {0x05, 0x30, 0x61}, {0x21, 0x66, 0xac}, {0x43, 0x93, 0xc3}, {0x92, 0xc5, 0xde},
    {0xd1, 0xe5, 0xf0}, {0xf7, 0xf7, 0xf7}, {0xfd, 0xdb, 0xc7}, {0xf4, 0xa5, 0x82},
    {0xd6, 0x60, 0x4d}, {0xb2, 0x18, 0x2b}, {0x67, 0x00, 0x1f},
};

uint8_t Blend(uint8_t from, uint8_t to, double weight) {
  return static_cast<uint8_t>(std::lround(from + (to - from) * weight));
}

// The colour at `share` (0 to 1) along the stops.
Rgb Interpolate(std::span<const Rgb> stops, double share) {
  const int last = static_cast<int>(stops.size()) - 1;
  // Written as a negation so that NaN also ends here, before the cast to int, which would be
  // undefined for it.
  if (!(share > 0))
    return stops.front();
  // A share of 1 must return early, since stop + 1 would lie past the table. With 11 stops, 0.25
  // gives position 2.5: halfway between stops 2 and 3.
  if (share >= 1)
    return stops.back();
  const double position = share * last;
  const int stop = static_cast<int>(position);
  const double weight = position - stop;
  const Rgb& from = stops[stop];
  const Rgb& to = stops[stop + 1];
  return {Blend(from.red, to.red, weight), Blend(from.green, to.green, weight),
          Blend(from.blue, to.blue, weight)};
}

}  // namespace

Rgb SequentialColour(double share) {
  return Interpolate(kSequentialStops, share);
}

Rgb DivergingColour(double share) {
  // NaN takes the neutral middle; passed on, it would come out as the darkest blue.
  return Interpolate(kDivergingStops, std::isnan(share) ? 0.5 : (share + 1) / 2);
}

}  // namespace illumtrace::cli
