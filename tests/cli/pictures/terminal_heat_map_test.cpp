#include "cli/pictures/terminal_heat_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

namespace illumtrace::cli {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One lit cell at x cell 3, y cell 35: drawn up and to the left, with +y upward.
TEST(WriteTerminalHeatMap, DrawsPlusYUpwardInBothStyles) {
  auto report = std::make_unique<ResultReport>();
  report->BIN_XY = 0.5;
  report->P_I = 20;
  report->P_J = 0;
  report->IXY[3][35] = 2;
  const HeatMap map = HeatMapsOf(*report)[0];

  std::ostringstream plain;
  WriteTerminalHeatMap(plain, map, TerminalStyle::kPlain);
  const std::vector<std::string> lines = Lines(plain.str());
  // Heading, axis name and top border come first; then y cells 40 down to 0.
  ASSERT_GT(lines.size(), 47u);
  EXPECT_EQ(lines[2].find('+'), lines[3].find('|')) << "frame";
  EXPECT_EQ(lines[3].substr(0, 6), " 10 | ") << "y of cell 40 is 20 x 0.5 mm";
  const size_t left = lines[3].find('|') + 1;
  EXPECT_EQ(lines[3 + 40 - 35].substr(left, 10), "      @@  ");
  EXPECT_EQ(lines[3 + 40].substr(0, 4), "-10 ");
  EXPECT_EQ(lines[3 + 40].substr(left + 40, 2), "[]") << "watched cell [20][0]";
  EXPECT_NE(plain.str().find("-10                                      0"), std::string::npos);

  std::ostringstream colour;
  WriteTerminalHeatMap(colour, map, TerminalStyle::kColour);
  const std::vector<std::string> rows = Lines(colour.str());
  // Half blocks: character row 2 holds y cells 36 (upper half) and 35 (lower, background).
  const std::string peakBackground = "\x1b[48;2;253;231;37m";
  for (size_t row = 2; row < 2 + 21; ++row)
    EXPECT_EQ(rows[row].find(peakBackground) != std::string::npos, row == 2 + 2) << row;
}

}  // namespace
}  // namespace illumtrace::cli
