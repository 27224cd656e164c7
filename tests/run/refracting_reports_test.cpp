// End-to-end runs over small sheets, each report compared byte for byte with a
// report worked out by hand (fixtures/<name>.IN_FM.txt and <name>.OUT_M.XLS).
//
// All three sheets share a fan and a source. The fan has a ring at theta = 0.3
// with floor(8 sin 0.3 + 0.5) = 2 directions (phi = 0, pi) and one at theta = 0.6
// with 5 (phi = k 72 degrees); a direction's angles are U = atan(tan theta cos phi),
// V = atan(tan theta sin phi). The source of radius 5 has one axial position and
// 4 azimuths (k 6.28 / 4), so the launch points are (5, 0), (0.004, 5),
// (-5, 0.008) and (-0.012, -5). A ray's weight is sin theta cos(phi - alpha) for
// the launch point at azimuth alpha; the negative ones are dropped, which leaves
// 4 rays from each point (e.g. from (5, 0): sin 0.3, sin 0.6, and sin 0.6 cos 72
// degrees twice) and a launched total of 4.157889 per pass. A value v falls in
// cell floor(v / h + 20.5). Every cell value was summed in launch-point, pass,
// fan order and checked to lie at least 0.15 cell sizes from a cell border.
//
// launch-state-only: no surface, cells of 1 mm and 0.1 rad. Each ray is binned at
// its launch point, IXY[25][20] = sin 0.3 + sin 0.6 + 2 sin 0.6 cos 72 degrees =
// 1.209131 and likewise at (20, 25), (15, 20) and (20, 15); IUV holds the fan
// cells, e.g. IUV[26][20] = sin 0.6 from (5, 0) plus the 0.000450 of the
// almost-crosswise ray from (0.004, 5); IUV_P watches (25, 20): the four rays
// from (5, 0) alone.
//
// refracting-plane: a plane 10 mm from the source, index 1.5 behind it in the
// first pass and 1 in the second, cells of 0.5 mm. Both passes land at
// (x - 10 tan U, y - 10 tan V): IXY is twice the landing weights and the total is
// 8.315778. The second pass keeps the fan cells in IUV; the first bends each ray
// to sin theta' = sin theta / 1.5 at the same azimuth (theta 0.3 -> 0.198 rad,
// cell 22). IUV_P watches (16, 20), where the ray U = -0.3 from (-5, 0.008) lands
// at x = -1.907 (cells 17 and 18 in IUV_P) and the ray U = 0.6 from (5, 0) at
// x = -1.841 (cells 26 and 24).
//
// closed-aperture: the same plane as a circular aperture of radius 1 mm, one
// pass: every landing point of refracting-plane lies farther than 1 mm from the
// axis, so the total stays 4.157889, nothing passes and every histogram is empty.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "run/run_simulation.h"

namespace illumtrace {
namespace {

namespace fs = std::filesystem;

fs::path Fixture(const std::string& name) {
  return fs::path(ILLUMTRACE_TEST_DATA) / "fixtures" / name;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The first line in which two reports differ, for a readable failure.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
  std::istringstream actualLines(actual);
  std::istringstream expectedLines(expected);
  std::string actualLine;
  std::string expectedLine;
  for (int line = 1;; ++line) {
    const bool moreActual = static_cast<bool>(std::getline(actualLines, actualLine));
    const bool moreExpected = static_cast<bool>(std::getline(expectedLines, expectedLine));
    if (!moreActual && !moreExpected)
      return "reports are equal";
    if (actualLine != expectedLine || moreActual != moreExpected)
      return "line " + std::to_string(line) + ":\n  actual:   " + actualLine +
             "\n  expected: " + expectedLine;
  }
}

class RefractingReports : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = fs::temp_directory_path() /
               ("illumtrace-refracting-reports-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(scratch_);
  }
  void TearDown() override {
    fs::remove_all(scratch_);
  }

  // Runs one sheet on a single thread and returns the report's bytes.
  std::string Run(SimulationModel& m, const fs::path& sheet) {
    const fs::path report = scratch_ / "OUT_M.XLS";
    RunOptions options;
    options.threads = 1;
    RunSimulation(m, sheet.c_str(), report.c_str(), options);
    return ReadBytes(report);
  }

  fs::path scratch_;
};

TEST_F(RefractingReports, SmallSheetsGiveTheHandWorkedReports) {
  for (const char* name : {"launch-state-only", "refracting-plane", "closed-aperture"}) {
    SCOPED_TRACE(name);
    auto m = std::make_unique<SimulationModel>();
    const std::string report = Run(*m, Fixture(std::string(name) + ".IN_FM.txt"));
    const std::string expected = ReadBytes(Fixture(std::string(name) + ".OUT_M.XLS"));
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(report == expected) << FirstDifference(report, expected);
  }
}

// wider-train has more surfaces (a lenticular sheet that rewrites its DECY among
// them), more index columns, a larger fan and more launch points than the sheets
// that follow it; nothing of it may show in their reports.
TEST_F(RefractingReports, SecondRunWithASmallerSheetGivesTheFirstRunsReport) {
  for (const char* name : {"refracting-plane", "launch-state-only"}) {
    SCOPED_TRACE(name);
    auto m = std::make_unique<SimulationModel>();
    Run(*m, Fixture("wider-train.IN_FM.txt"));
    const std::string report = Run(*m, Fixture(std::string(name) + ".IN_FM.txt"));
    const std::string expected = ReadBytes(Fixture(std::string(name) + ".OUT_M.XLS"));
    EXPECT_TRUE(report == expected) << FirstDifference(report, expected);
  }
}

// A sheet with one hostile value or surface at a time, so that the not-a-number
// of one does not hide the next; a plain plane follows every hostile surface.
// Cells are given separated by spaces.
struct HostileSheet {
  const char* name;
  const char* surface = "0 5 0 0 1 0 0";  // CURV DIST DECX DECY STYPE PAR1 PAR2
  const char* indices = "1.5";            // one per index column, the source's are 1
  const char* fan = "0.3 0.6 8 1";        // FAN_TH0 FAN_TH1 FAN_DENS FAN_NTH
  const char* source = "5 0 4 1";         // SRC_R SRC_L SRC_NPHI SRC_NZ
  const char* cells = "1 0.1 20 20";      // BIN_XY BIN_UV P_I P_J
  const char* distance = "10";            // DIST[0]
};

std::vector<std::string> Cells(const std::string& text) {
  std::istringstream words(text);
  return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}

// Appends one sheet row whose first cell stands in column `column`.
void AppendRow(std::string& text, size_t column, const std::vector<std::string>& cells) {
  text.append(column, '\t');
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0)
      text += '\t';
    text += cells[i];
  }
  text += '\n';
}

std::vector<std::string> Concat(std::vector<std::string> cells,
                                const std::vector<std::string>& more) {
  cells.insert(cells.end(), more.begin(), more.end());
  return cells;
}

std::string SheetText(const HostileSheet& sheet) {
  const std::vector<std::string> indices = Cells(sheet.indices);
  const std::vector<std::string> parameters =
      Concat(Concat(Cells(sheet.fan), Cells(sheet.source)), Cells(sheet.cells));
  const std::vector<std::string> airAfter(indices.size(), "1");

  std::string text;
  AppendRow(text, 0, {});
  AppendRow(text, 0, {});
  for (size_t row = 0; row < 10; ++row) AppendRow(text, 2, {parameters[row]});
  AppendRow(text, 2, {parameters[10], parameters[11]});
  AppendRow(text, 0, {});
  AppendRow(text, 1, {"2"});
  AppendRow(text, 1, {std::to_string(indices.size())});
  for (int row = 16; row <= 18; ++row) AppendRow(text, 0, {});
  AppendRow(text, 1, Concat({"0", sheet.distance, "0", "0", "0", "0", "0"}, airAfter));
  AppendRow(text, 1, Concat(Cells(sheet.surface), indices));
  AppendRow(text, 1, Concat({"0", "1", "0", "0", "1", "0", "0"}, airAfter));
  return text;
}

const HostileSheet kHostileSheets[] = {
    {.name = "sphere of curvature 1e300", .surface = "1e300 1 0 0 1 0 0"},
    {.name = "sphere of curvature 1e-300", .surface = "1e-300 1 0 0 1 0 0"},
    {.name = "sphere of curvature minus infinity", .surface = "-1e999 1 0 0 1 0 0"},
    {.name = "cylinder of curvature minus infinity", .surface = "-1e999 1 0 0 4 0 0"},
    {.name = "lenticular pitch 0", .surface = "0.2 1 0 0 5 0 0"},
    {.name = "lenticular pitch 1e-320", .surface = "0.2 1 0 0 5 1e-320 0"},
    {.name = "lenticular pitch infinite", .surface = "0.2 1 0 0 5 1e999 0"},
    {.name = "lens array pitch 0", .surface = "0.2 1 0.5 0 7 0 0"},
    {.name = "lens array pitches 1e-300, 1e-320", .surface = "0.2 1 0.5 0 7 1e-300 1e-320"},
    {.name = "lens array pitch infinite", .surface = "0.2 1 0 0 7 1e999 3"},
    {.name = "aperture of infinite radius", .surface = "0.01 1 0 0 6 1e999 0"},
    {.name = "aperture of radius 1e300", .surface = "0.01 1 0 0 6 1e300 0"},
    {.name = "infinite decentres, distance 1e200", .surface = "1e-3 1e200 1e999 -1e999 1 0 0"},
    {.name = "indices 0, -1, infinite, 1e-308",
     .surface = "0.2 1 0 0 1 0 0",
     .indices = "0 -1 1e999 -1e999 1e-308"},
    {.name = "cell sizes 0", .cells = "0 0 20 20"},
    {.name = "cell sizes 1e-300 and minus infinity, watched cell outside",
     .cells = "1e-300 -1e999 -7 99"},
    {.name = "cell sizes infinite and 1e-320", .cells = "1e999 1e-320 20 20"},
    {.name = "fan angles of -1e300 to 1e300", .fan = "-1e300 1e300 30 9"},
    {.name = "fan angles of 1e15 to 1e16", .fan = "1e15 1e16 20 6"},
    {.name = "infinite last fan angle", .fan = "0.3 1e999 8 3"},
    {.name = "source radius 1e300, infinite length", .source = "1e300 1e999 3 2"},
    {.name = "source radius 1e-320", .source = "1e-320 0 3 1"},
    {.name = "distances of 1e308", .surface = "0.02 1e308 0 0 7 1e308 1e308", .distance = "1e308"},
};

// Whatever the values, the run completes (the sanitizer build checks that it
// does so without undefined behaviour), writes all 132 lines, and no ray of
// undefined weight or state reaches a histogram. Infinite cells are possible: a
// source radius of 1e-320 squares to 0, and x / R gives rays of infinite weight.
TEST_F(RefractingReports, HostileSheetsCompleteAndKeepNotANumberOutOfTheHistograms) {
  for (const HostileSheet& sheet : kHostileSheets) {
    SCOPED_TRACE(sheet.name);
    const fs::path sheetPath = scratch_ / "IN_FM.txt";
    std::ofstream(sheetPath, std::ios::binary) << SheetText(sheet);
    auto m = std::make_unique<SimulationModel>();
    const std::string report = Run(*m, sheetPath);

    std::istringstream lines(report);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
      ++count;
      EXPECT_EQ(line.back(), '\r') << "line " << count;
      const bool histogramLine = count > 3 && line.find('\t') != std::string::npos;
      if (histogramLine) {
        EXPECT_EQ(line.find("nan"), std::string::npos) << "line " << count << ": " << line;
      }
    }
    EXPECT_EQ(count, 132);
  }
}

}  // namespace
}  // namespace illumtrace
