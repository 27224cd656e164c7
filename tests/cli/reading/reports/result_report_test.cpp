/*
 * Checks the report parser against text composed by the server's own writer, against fixture
 * files, and against reports damaged in one place. The good report is split into lines, each case
 * edits a fresh copy, and the joined text is parsed again, so that a failure can be traced to that
 * one edit. The parser has to name the line at fault.
 */
#include "cli/reading/reports/result_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "cli/cli_test_support.h"
#include "report/write_report.h"

namespace illumtrace::cli {
namespace {

using testing::ReadFile;
using testing::TempFolder;

// A report the server's writer made from a model with a few known cells.
std::string WrittenReport() {
  auto m = std::make_unique<SimulationModel>();
  m->IXY[3][7] = 12.5;
  m->IXY[40][0] = 1000.25;
  m->IUV[0][40] = 0.5;
  m->IUV_P[20][21] = 3;
  m->BIN_XY = 0.5;
  m->BIN_UV = 0.02;
  m->P_I = -1;
  m->P_J = 21;
  m->RAY_TOTAL = 100;
  return ComposeReport(*m);
}

// The text must end in CRLF, as each next start is the found position plus 2. The final CRLF adds
// no empty line, because start then equals the size.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Undoes Lines. An empty list gives an empty text, which the first bad case relies on.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

TEST(ParseReport, ReadsWhatTheWriterWrote) {
  const std::string text = WrittenReport();
  std::string withLf = text;
  // Erasing one character at the match removes the CR and leaves the LF, so the search can go on
  // from the same position.
  for (size_t at = withLf.find("\r\n"); at != std::string::npos; at = withLf.find("\r\n", at))
    withLf.erase(at, 1);
  for (const std::string& variant : {text, withLf}) {
    auto report = std::make_unique<ResultReport>();
    ParseReport(variant, *report);
    EXPECT_EQ(report->RAY_TOTAL, 100);
    // The model's two lit IXY cells add up to 12.5 + 1000.25, and the ratio is that sum over the
    // 100 rays.
    EXPECT_EQ(report->RAY_PASSED, 1012.75);
    EXPECT_EQ(report->RAY_RATIO, 10.1275);
    EXPECT_EQ(report->BIN_XY, 0.5);
    EXPECT_EQ(report->BIN_UV, 0.02);
    EXPECT_EQ(report->P_I, -1);
    EXPECT_EQ(report->P_J, 21);
    EXPECT_EQ(report->IXY[3][7], 12.5);
    EXPECT_EQ(report->IXY[40][0], 1000.25);
    // The mirror image of the lit cell [3][7] must be dark, which catches swapped indices.
    EXPECT_EQ(report->IXY[7][3], 0);
    EXPECT_EQ(report->IUV[0][40], 0.5);
    EXPECT_EQ(report->IUV_P[20][21], 3);
  }
}

TEST(ParseReport, ReadsTheRatioOfARunThatTracedNothing) {
  auto m = std::make_unique<SimulationModel>();
  auto report = std::make_unique<ResultReport>();
  ParseReport(ComposeReport(*m), *report);
  EXPECT_TRUE(std::isnan(report->RAY_RATIO));
}

TEST(ParseReport, ReadsEveryFixtureReport) {
  int reports = 0;
  for (const auto& entry : testing::fs::directory_iterator(ILLUMTRACE_TEST_DATA "/fixtures")) {
    if (!entry.path().string().ends_with(".OUT_M.XLS"))
      continue;
    ++reports;
    SCOPED_TRACE(entry.path().filename().string());
    auto report = std::make_unique<ResultReport>();
    ASSERT_NO_THROW(ParseReport(ReadFile(entry.path()), *report));
    double sum = 0;
    for (const auto& line : report->IXY) {
      for (const double cell : line) sum += cell;
    }
    // Cells are written with six decimals, so each may be off by a rounding error. The first term
    // allows 1e-6 for each cell, the second a relative error for large sums.
    EXPECT_NEAR(report->RAY_PASSED, sum, 1e-6 * kCells * kCells + 1e-9 * std::fabs(sum));
  }
  // Without this the test would pass on a folder that holds no report at all.
  EXPECT_GT(reports, 0);
}

TEST(ParseReport, NamesTheFirstBadLine) {
  struct Case {
    const char* fault;
    int line;
    std::function<void(std::vector<std::string>&)> edit;
  };
  const Case cases[] = {
      {"empty, as while a run goes on", 1, [](auto& lines) { lines.clear(); }},
      {"last line missing", 132, [](auto& lines) { lines.pop_back(); }},
      {"a line too many", 133, [](auto& lines) { lines.push_back(""); }},
      {"total label not Shift-JIS", 1, [](auto& lines) { lines[0][0] = 'T'; }},
      {"ratio not a number", 3,
       [](auto& lines) { lines[2].replace(lines[2].find("\t\t") + 2, std::string::npos, "abc"); }},
      {"no empty line before IXY", 4, [](auto& lines) { lines.erase(lines.begin() + 3); }},
      {"cell size in cm", 5, [](auto& lines) { lines[4] = "IXY[i][j](0.500000cm)"; }},
      {"a value that is no number", 10, [](auto& lines) { lines[9].replace(2, 8, "0.0x0000"); }},
      {"40 values on a line", 49,
       [](auto& lines) { lines[48].erase(lines[48].rfind('\t', lines[48].size() - 2) + 1); }},
      {"42 values on a line", 92, [](auto& lines) { lines[91] += "  0.000000\t"; }},
      {"watched cell not two integers", 91, [](auto& lines) { lines[90] = "IUV_P[i][j](20x21)"; }},
  };
  const std::vector<std::string> good = Lines(WrittenReport());
  // The edits index fixed lines, so a report of another length has to stop the test here.
  ASSERT_EQ(good.size(), 132u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    std::vector<std::string> lines = good;
    c.edit(lines);
    auto report = std::make_unique<ResultReport>();
    try {
      ParseReport(Joined(lines), *report);
      ADD_FAILURE() << "parsed without error";
    } catch (const ReportFormatError& error) {
      EXPECT_EQ(error.line(), c.line) << error.what();
    }
  }
}

}  // namespace
}  // namespace illumtrace::cli
