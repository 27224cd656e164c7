/*
 * Builds the escape sequences that colour terminal text and its background. Both public functions
 * share one helper, which writes the channels directly for 24-bit colour and otherwise searches
 * the 256-colour palette. That search finds the best cube colour and the best grey separately,
 * then keeps the closer of the two.
 */
#include "cli/presenting/pictures/terminal_colour.h"

#include <array>
#include <cstdlib>

namespace illumtrace::cli {

namespace {

// The six levels of each channel of the colour cube.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int kCubeStart = 16;
constexpr int kGreyStart = 232;
constexpr int kGreys = 24;

int NearestCubeStep(int value) {
  int nearest = 0;
  for (int step = 1; step < static_cast<int>(kCubeLevels.size()); ++step) {
    // The strict comparison leaves a tie with the lower level: 115 lies 20 from both 95 and 135
    // and gives 95.
    if (std::abs(kCubeLevels[step] - value) < std::abs(kCubeLevels[nearest] - value))
      nearest = step;
  }
  return nearest;
}

int SquaredDistance(Rgb colour, int red, int green, int blue) {
  const int dr = colour.red - red;
  const int dg = colour.green - green;
  const int db = colour.blue - blue;
  return dr * dr + dg * dg + db * db;
}

// "38" sets the foreground, "48" the background.
std::string Escape(const char* layer, Rgb colour, TerminalColours colours) {
  switch (colours) {
    case TerminalColours::kNone:
      return "";
    case TerminalColours::k256:
      return std::string("\x1b[") + layer + ";5;" + std::to_string(PaletteIndex(colour)) + "m";
    case TerminalColours::kTrueColour:
      return std::string("\x1b[") + layer + ";2;" + std::to_string(colour.red) + ";" +
             std::to_string(colour.green) + ";" + std::to_string(colour.blue) + "m";
  }
  return "";
}

}  // namespace

int PaletteIndex(Rgb colour) {
  const int red = NearestCubeStep(colour.red);
  const int green = NearestCubeStep(colour.green);
  const int blue = NearestCubeStep(colour.blue);
  // Red is the most significant base-6 digit: pure red has steps 5, 0, 0 and gives 16 + 180 = 196.
  const int cube = kCubeStart + 36 * red + 6 * green + blue;
  const int cubeDistance =
      SquaredDistance(colour, kCubeLevels[red], kCubeLevels[green], kCubeLevels[blue]);
  // Greys 8, 18, ... 238: the one nearest to the mean of the channels.
  const int mean = (colour.red + colour.green + colour.blue) / 3;
  // Adding 5 rounds to the nearest grey: a mean of 100 gives 97 / 10 = 9, which is level 98. Means
  // near the ends need the clamp below: 255 gives 25, cut to 23.
  int grey = (mean - 8 + 5) / 10;
  grey = grey < 0 ? 0 : (grey >= kGreys ? kGreys - 1 : grey);
  const int level = 8 + 10 * grey;
  // The cube wins a tie. Black and white also stay in the cube, which holds them exactly, while
  // the greys only reach from 8 to 238.
  return SquaredDistance(colour, level, level, level) < cubeDistance ? kGreyStart + grey : cube;
}

std::string ForegroundEscape(Rgb colour, TerminalColours colours) {
  return Escape("38", colour, colours);
}

std::string BackgroundEscape(Rgb colour, TerminalColours colours) {
  return Escape("48", colour, colours);
}

}  // namespace illumtrace::cli
