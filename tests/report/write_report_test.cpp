#include "report/write_report.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace illumtrace {
namespace {

// The three labels in Shift-JIS: total, transmitted and transmitted-ratio ray count.
const std::string kTotalLabel = "\x83\x67\x81\x5B\x83\x5E\x83\x8B\x8C\xF5\x90\xFC\x90\x94";
const std::string kPassedLabel = "\x93\xA7\x89\xDF\x8C\xF5\x90\xFC\x90\x94";
const std::string kRatioLabel = "\x93\xA7\x89\xDF\x8C\xF5\x90\xFC\x94\xE4";

constexpr const char* kZeroField = "  0.000000";

struct CellText {
  int a;
  int b;
  const char* text;
};

// 41 report lines of one histogram: line b holds the cells (a, b) for a = 0 to 40,
// each followed by a TAB. Cells not listed hold zero.
std::string HistogramLines(std::initializer_list<CellText> cells) {
  std::vector<std::vector<std::string>> lines(kCells, std::vector<std::string>(kCells, kZeroField));
  for (const CellText& cell : cells) lines[cell.b][cell.a] = cell.text;
  std::string text;
  for (const std::vector<std::string>& line : lines) {
    for (const std::string& field : line) text += field + "\t";
    text += "\r\n";
  }
  return text;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != std::string::npos;
       start = end + separator.size())
    parts.push_back(text.substr(start, end - start));
  parts.push_back(text.substr(start));
  return parts;
}

TEST(ComposeReport, TracedNothingGivesZerosAndANotANumberRatio) {
  auto m = std::make_unique<SimulationModel>();
  const std::string report = ComposeReport(*m);

  // The ratio is 0/0 worked out at run time, which on x86-64 sets the sign bit.
  const std::string expected = kTotalLabel + "\t\t0.000000\r\n" + kPassedLabel +
                               "\t\t0.000000\r\n" + kRatioLabel + "\t\t-nan\r\n" +
                               "\r\nIXY[i][j](0.000000mm)\r\n" + HistogramLines({}) +
                               "\r\nIUV[i][j](0.000000rad)\r\n" + HistogramLines({}) +
                               "\r\nIUV_P[i][j](0-0)\r\n" + HistogramLines({});
  EXPECT_EQ(report, expected);
  EXPECT_EQ(Split(report, "\r\n").size(), 133u);  // 132 lines and nothing after the last
  EXPECT_EQ(Split(report, "\n").size(), 133u);    // no line end other than CR LF
}

TEST(ComposeReport, HandSetCellsShowAtTheirLineAndColumnWithTheirWidths) {
  auto m = std::make_unique<SimulationModel>();
  m->RAY_TOTAL = 2000;
  m->BIN_XY = 0.5;
  m->BIN_UV = 0.0125;
  m->P_I = 20;
  m->P_J = 21;
  m->IXY[3][7] = 12.5;
  m->IXY[40][0] = 250;
  m->IXY[0][40] = 1234.5;
  m->IUV[20][20] = 0.25;
  m->IUV_P[20][21] = 3.14159265;
  const std::string report = ComposeReport(*m);

  const std::string expected =
      kTotalLabel + "\t\t2000.000000\r\n" + kPassedLabel + "\t\t1497.000000\r\n" + kRatioLabel +
      "\t\t0.748500\r\n" + "\r\nIXY[i][j](0.500000mm)\r\n" +
      HistogramLines({{3, 7, " 12.500000"}, {40, 0, "250.000000"}, {0, 40, "1234.500000"}}) +
      "\r\nIUV[i][j](0.012500rad)\r\n" + HistogramLines({{20, 20, "  0.250000"}}) +
      "\r\nIUV_P[i][j](20-21)\r\n" + HistogramLines({{20, 21, "  3.141593"}});
  EXPECT_EQ(report, expected);

  const std::vector<std::string> lines = Split(report, "\r\n");
  EXPECT_EQ(lines[4], "IXY[i][j](0.500000mm)");
  EXPECT_EQ(Split(lines[5 + 7], "\t")[3], " 12.500000");  // 8th line of the block, 4th column
  EXPECT_EQ(m->RAY_PASSED, 1497);
  EXPECT_EQ(m->RAY_RATIO, 0.7485);
}

TEST(ComposeReport, ExtremeValuesAreWrittenWhole) {
  auto m = std::make_unique<SimulationModel>();
  m->RAY_TOTAL = 1e300;  // 301 digits before the point, longer than a line buffer of 256
  m->P_I = -2147483647 - 1;
  const std::vector<std::string> lines = Split(ComposeReport(*m), "\r\n");
  ASSERT_EQ(lines.size(), 133u);
  EXPECT_EQ(lines[0].size(), kTotalLabel.size() + 2 + 301 + 7);
  EXPECT_TRUE(lines[0].ends_with(".000000"));
  EXPECT_EQ(lines[90], "IUV_P[i][j](-2147483648-0)");
}

TEST(ComposeReport, SumsTheTransmittedWeightFirstIndexOuter) {
  auto m = std::make_unique<SimulationModel>();
  // Summed first index outer, second inner: 1 + 1 first, then 1e16, which holds the 2
  // exactly; in the other order each 1 would be lost against 1e16.
  m->IXY[0][0] = 1;
  m->IXY[0][1] = 1;
  m->IXY[1][0] = 1e16;
  m->RAY_TOTAL = 4e16;
  ComposeReport(*m);
  ComposeReport(*m);
  EXPECT_EQ(m->RAY_PASSED, 10000000000000002.0);
  EXPECT_EQ(m->RAY_RATIO, 10000000000000002.0 / 4e16);
}

}  // namespace
}  // namespace illumtrace
