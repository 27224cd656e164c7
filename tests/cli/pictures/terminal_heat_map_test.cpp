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

// The log scale leaves cells of 0 blank and starts at the smallest lit cell;
// a difference map shows each cell's sign and size in ninths.
TEST(WriteTerminalHeatMap, LogScaleAndDifferences) {
  auto report = std::make_unique<ResultReport>();
  report->BIN_XY = 1;
  report->P_I = 41;  // off the map: nothing watched
  report->IXY[0][40] = 1;
  report->IXY[1][40] = 1000;
  report->IXY[2][40] = -9;

  std::ostringstream log;
  WriteTerminalHeatMap(log, HeatMapsOf(*report, ScaleKind::kLog)[0], TerminalStyle::kPlain);
  const std::vector<std::string> logLines = Lines(log.str());
  const size_t left = logLines[3].find('|') + 1;
  EXPECT_EQ(logLines[3].substr(left, 6), "..@@  ") << "1 is the foot, above 0";
  EXPECT_NE(
      log.str().find("log scale: blank 0, then \".:-=+*#%@\" from 1 up to the peak cell 1000"),
      std::string::npos)
      << log.str();

  std::ostringstream difference;
  HeatMap map = HeatMapsOf(*report, ScaleKind::kDiverging)[0];
  WriteTerminalHeatMap(difference, map, TerminalStyle::kPlain);
  const std::vector<std::string> lines = Lines(difference.str());
  EXPECT_EQ(lines[3].substr(left, 8), "+1+9-1  ");
  EXPECT_NE(difference.str().find("in ninths of the largest difference 1000; blank: equal"),
            std::string::npos);

  std::ostringstream colour;
  WriteTerminalHeatMap(colour, HeatMapsOf(*report, ScaleKind::kLog)[0], TerminalStyle::kColour);
  // Row 40 over an empty row 39: upper half blocks on the terminal's own background.
  EXPECT_NE(Lines(colour.str())[2].find("\x1b[49m\xe2\x96\x80"), std::string::npos);
  EXPECT_NE(Lines(colour.str())[2].find("\x1b[49m "), std::string::npos) << "blank cells";
}

TEST(WriteTerminalHeatMap, EmptyMapSaysSo) {
  auto report = std::make_unique<ResultReport>();
  std::ostringstream plain;
  WriteTerminalHeatMap(plain, HeatMapsOf(*report)[1], TerminalStyle::kPlain);
  EXPECT_NE(plain.str().find("empty: no ray counted"), std::string::npos);
}

}  // namespace
}  // namespace illumtrace::cli
