#include "cli/presenting/pictures/terminal_heat_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "cli/presenting/reports/report_maps.h"

namespace illumtrace::cli {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Columns a line takes on a terminal: escape sequences take none, and every
// UTF-8 sequence one.
size_t ShownWidth(const std::string& line) {
  size_t width = 0;
  for (size_t at = 0; at < line.size(); ++at) {
    if (line[at] == '\x1b')
      at = line.find('m', at);
    else if ((static_cast<unsigned char>(line[at]) & 0xc0) != 0x80)
      ++width;
  }
  return width;
}

// One lit cell at x cell 3, y cell 35, and the watched cell [20][0].
class TerminalHeatMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    report_->BIN_XY = 0.5;
    report_->P_I = 20;
    report_->P_J = 0;
    report_->IXY[3][35] = 2;
  }
  std::vector<std::string> Draw(TerminalColours colours, int columns) const {
    std::ostringstream out;
    WriteTerminalHeatMap(out, HeatMapsOf(*report_)[0], {colours, columns});
    return Lines(out.str());
  }

  std::unique_ptr<ResultReport> report_ = std::make_unique<ResultReport>();
};

// Drawn up and to the left, with +y upward, two characters per cell where they fit.
TEST_F(TerminalHeatMapTest, DrawsPlusYUpwardInTheRamp) {
  const std::vector<std::string> lines = Draw(TerminalColours::kNone, 120);
  // Heading, axis name and top border come first; then y cells 40 down to 0.
  ASSERT_GT(lines.size(), 47u);
  EXPECT_EQ(lines[2].find('+'), lines[3].find('|')) << "frame";
  EXPECT_EQ(lines[3].substr(0, 6), " 10 | ") << "y of cell 40 is 20 x 0.5 mm";
  const size_t left = lines[3].find('|') + 1;
  EXPECT_EQ(lines[3 + 40 - 35].substr(left, 10), "      @@  ");
  EXPECT_EQ(lines[3 + 40].substr(0, 4), "-10 ");
  EXPECT_TRUE(lines[3 + 40].ends_with("| < watched cell [20][0]")) << lines[3 + 40];
  EXPECT_EQ(lines[3 + 42].find("^^"), left + 40) << "under the watched cell's column";
  EXPECT_EQ(lines[3 + 43].find("-10                                      0"), left);
}

// On 80 columns the ramp takes one character per cell, and nothing in either
// style is wider than the terminal.
TEST_F(TerminalHeatMapTest, FitsEightyColumns) {
  const std::vector<std::string> ramp = Draw(TerminalColours::kNone, 80);
  const size_t left = ramp[3].find('|') + 1;
  EXPECT_EQ(ramp[3].find('|', left), left + 41) << ramp[3];
  EXPECT_EQ(ramp[3 + 40 - 35].substr(left, 5), "   @ ");
  EXPECT_EQ(ramp[3 + 42].find('^'), left + 20);
  for (const TerminalColours colours :
       {TerminalColours::kNone, TerminalColours::k256, TerminalColours::kTrueColour}) {
    for (const int columns : {72, 80}) {
      for (const std::string& line : Draw(colours, columns))
        EXPECT_LE(ShownWidth(line), static_cast<size_t>(columns)) << columns << ": " << line;
    }
  }
  // Too narrow for the words: the pointer alone marks the watched cell.
  const std::vector<std::string> narrow = Draw(TerminalColours::kNone, 50);
  EXPECT_TRUE(narrow[3 + 40].ends_with("| <")) << narrow[3 + 40];
}

// Half blocks: character row 2 holds y cells 36 (upper half) and 35 (lower,
// background), in 24-bit colour or in the palette's nearest entry.
TEST_F(TerminalHeatMapTest, DrawsHalfBlocksInEitherColourDepth) {
  const struct {
    TerminalColours colours;
    const char* peakBackground;
  } cases[] = {
      {TerminalColours::kTrueColour, "\x1b[48;2;253;231;37m"},
      {TerminalColours::k256, "\x1b[48;5;220m"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> rows = Draw(c.colours, 80);
    for (size_t row = 2; row < 2 + 21; ++row)
      EXPECT_EQ(rows[row].find(c.peakBackground) != std::string::npos, row == 2 + 2) << row;
    EXPECT_EQ(rows[2 + 20].find("\x1b[38;2;") != std::string::npos,
              c.colours == TerminalColours::kTrueColour);
  }
}

TEST(PaletteIndex, PicksTheNearestCubeColourOrGrey) {
  const struct {
    Rgb colour;
    int index;
  } cases[] = {
      {{0, 0, 0}, 16},        {{255, 255, 255}, 231}, {{255, 0, 0}, 196},     {{0, 95, 135}, 24},
      {{128, 128, 128}, 244}, {{8, 8, 8}, 232},       {{238, 238, 238}, 255}, {{253, 231, 37}, 220},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PaletteIndex(c.colour), c.index)
        << int{c.colour.red} << "," << int{c.colour.green} << "," << int{c.colour.blue};
  }
}

constexpr TerminalStyle kWidePlain{TerminalColours::kNone, 120};

// The log scale leaves cells of 0 blank and starts at the smallest lit cell;
// a difference map shows each cell's sign and size in ninths, or on 80 columns
// its sign alone.
TEST(WriteTerminalHeatMap, LogScaleAndDifferences) {
  auto report = std::make_unique<ResultReport>();
  report->BIN_XY = 1;
  report->P_I = 41;  // off the map: nothing watched
  report->IXY[0][40] = 1;
  report->IXY[1][40] = 1000;
  report->IXY[2][40] = -9;

  std::ostringstream log;
  WriteTerminalHeatMap(log, HeatMapsOf(*report, ScaleKind::kLog)[0], kWidePlain);
  const std::vector<std::string> logLines = Lines(log.str());
  const size_t left = logLines[3].find('|') + 1;
  EXPECT_EQ(logLines[3].substr(left, 6), "..@@  ") << "1 is the foot, above 0";
  EXPECT_NE(
      log.str().find("log scale: blank 0, then \".:-=+*#%@\" from 1 up to the peak cell 1000"),
      std::string::npos)
      << log.str();

  std::ostringstream difference;
  HeatMap map = HeatMapsOf(*report, ScaleKind::kDiverging)[0];
  WriteTerminalHeatMap(difference, map, kWidePlain);
  const std::vector<std::string> lines = Lines(difference.str());
  EXPECT_EQ(lines[3].substr(left, 8), "+1+9-1  ");
  EXPECT_NE(difference.str().find("in ninths of the largest difference 1000; blank: equal"),
            std::string::npos);
  std::ostringstream narrow;
  WriteTerminalHeatMap(narrow, map, {TerminalColours::kNone, 80});
  EXPECT_EQ(Lines(narrow.str())[3].substr(left, 4), "++- ");
  EXPECT_NE(narrow.str().find("+ and - the sign of the difference, up to 1000; blank: equal"),
            std::string::npos);

  std::ostringstream colour;
  WriteTerminalHeatMap(colour, HeatMapsOf(*report, ScaleKind::kLog)[0],
                       {TerminalColours::kTrueColour, 80});
  // Row 40 over an empty row 39: upper half blocks on the terminal's own background.
  EXPECT_NE(Lines(colour.str())[2].find("\x1b[49m\xe2\x96\x80"), std::string::npos);
  EXPECT_NE(Lines(colour.str())[2].find("\x1b[49m "), std::string::npos) << "blank cells";
}

TEST(WriteTerminalHeatMap, EmptyMapSaysSo) {
  auto report = std::make_unique<ResultReport>();
  std::ostringstream plain;
  WriteTerminalHeatMap(plain, HeatMapsOf(*report)[1], {});
  EXPECT_NE(plain.str().find("empty: no ray counted"), std::string::npos);
}

}  // namespace
}  // namespace illumtrace::cli
