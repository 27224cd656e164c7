// End-to-end runs of lamps in reflectors, compared byte for byte with their
// reports, and checked against what the optics of each reflector must give.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/simulation_model.h"
#include "run/run_simulation.h"

namespace illumtrace {
namespace {

using Histogram = std::vector<std::vector<double>>;  // [a][b], first index x-like

struct ParsedReport {
  double total = 0;
  double passed = 0;
  Histogram ixy;
  Histogram iuv;
  Histogram iuvP;
};

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> ReportLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

double TotalOnLine(const std::string& line) {
  return std::strtod(line.substr(line.rfind('\t') + 1).c_str(), nullptr);
}

// The 41 lines from firstLine on: line b holds the cells (a, b), TAB-separated.
Histogram HistogramAt(const std::vector<std::string>& lines, size_t firstLine) {
  Histogram histogram(kCells, std::vector<double>(kCells, 0));
  for (int b = 0; b < kCells; ++b) {
    std::istringstream fields(lines.at(firstLine + b));
    for (int a = 0; a < kCells; ++a) fields >> histogram[a][b];
  }
  return histogram;
}

ParsedReport ParseReport(const std::string& text) {
  const std::vector<std::string> lines = ReportLines(text);
  EXPECT_EQ(lines.size(), 132u);
  ParsedReport report;
  report.total = TotalOnLine(lines.at(0));
  report.passed = TotalOnLine(lines.at(1));
  report.ixy = HistogramAt(lines, 5);
  report.iuv = HistogramAt(lines, 48);
  report.iuvP = HistogramAt(lines, 91);
  return report;
}

double Sum(const Histogram& histogram) {
  double sum = 0;
  for (const auto& column : histogram)
    for (double cell : column) sum += cell;
  return sum;
}

// Largest distance, in cells, of a lit cell from cell 20 along either axis.
int LitReach(const Histogram& histogram) {
  int reach = 0;
  for (int a = 0; a < kCells; ++a)
    for (int b = 0; b < kCells; ++b)
      if (histogram[a][b] > 0)
        reach = std::max({reach, std::abs(a - 20), std::abs(b - 20)});
  return reach;
}

class MirrorReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "illumtrace-mirror-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override {
    std::filesystem::remove_all(directory_);
  }

  // Runs the fixture's sheet, expects its report byte for byte, and returns the
  // fixture's report parsed.
  ParsedReport RunFixture(const std::string& name) {
    const std::filesystem::path fixtures = std::filesystem::path(ILLUMTRACE_TEST_DATA) / "fixtures";
    const std::filesystem::path report = directory_ / "OUT_M.XLS";
    RunOptions options;
    options.threads = 1;
    auto m = std::make_unique<SimulationModel>();
    RunSimulation(*m, (fixtures / (name + ".IN_FM.txt")).c_str(), report.c_str(), options);
    const std::string expected = ReadBytes(fixtures / (name + ".OUT_M.XLS"));
    const std::string actual = ReadBytes(report);
    const std::vector<std::string> expectedLines = ReportLines(expected);
    const std::vector<std::string> actualLines = ReportLines(actual);
    for (size_t i = 0; i < std::min(expectedLines.size(), actualLines.size()); ++i)
      if (expectedLines[i] != actualLines[i]) {
        ADD_FAILURE() << name << ": report line " << i + 1
                      << " differs\n  expected: " << expectedLines[i]
                      << "\n  actual:   " << actualLines[i];
        break;
      }
    EXPECT_TRUE(actual == expected) << name << ": report differs from the fixture";
    return ParseReport(expected);
  }

  std::filesystem::path directory_;
};

// A lamp of radius 0.2 mm at the focus of a paraboloid of focal length F = 5 mm,
// fan rings from 0.9 to 2.4 rad (the last four reach the bowl toward -z), and a
// target plane 20 mm along the reflected beam; cells 1.5 mm and 0.05 rad.
TEST_F(MirrorReportTest, LampInParaboloidGivesACollimatedRingPattern) {
  const ParsedReport report = RunFixture("lamp-in-paraboloid");

  // The bowl has no edge and the whole pattern fits the histograms: every
  // traced ray lands.
  EXPECT_GT(report.total, 0);
  EXPECT_EQ(report.passed, report.total);

  // Collimated: a lamp 0.28 mm off the focus at most, seen from at least F, tilts
  // a ray by under 0.06 rad, so every direction lies in the centre cells 19..21.
  EXPECT_LE(LitReach(report.iuv), 1);
  EXPECT_NEAR(Sum(report.iuv), report.total, 1e-5);

  // A ray leaving the focus at theta meets the paraboloid 2F tan(theta/2) off
  // the axis and keeps that distance: each lit cell lies on one of the rings'
  // circles, within the cell's half-diagonal (1.06 mm) and the lamp's spread.
  const double kFocal = 5;
  const double kCell = 1.5;
  std::vector<double> ringRadii;
  for (double theta = 0.9; theta < 2.45; theta += 0.3)
    ringRadii.push_back(2 * kFocal * std::tan(theta / 2));
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      if (report.ixy[a][b] == 0)
        continue;
      const double radius = std::hypot((a - 20) * kCell, (b - 20) * kCell);
      double nearest = 1e9;
      for (double ring : ringRadii) nearest = std::min(nearest, std::fabs(radius - ring));
      EXPECT_LT(nearest, 1.5) << "lit cell " << a << ", " << b << " lies off every ring";
    }
  }
  // The innermost ring lies 4.8 mm off the axis: the centre cells stay dark.
  for (int a = 19; a <= 21; ++a)
    for (int b = 19; b <= 21; ++b) EXPECT_EQ(report.ixy[a][b], 0) << a << ", " << b;

  // The watched cell (26, 20) lies on the 1.5 rad ring; its light is parallel.
  EXPECT_GT(report.ixy[26][20], 0);
  EXPECT_NEAR(Sum(report.iuvP), report.ixy[26][20], 1e-5);
  EXPECT_EQ(LitReach(report.iuvP), 0);
}

// A lamp of radius 0.1 mm at the first focus of an ellipsoid with foci 10 and
// 60 mm before its vertex, fan rings from 0.6 to 2.7 rad, an aperture of radius
// 1.5 mm at the image of the second focus, and a target plane 10 mm beyond it;
// cells 2 mm and 0.1 rad.
TEST_F(MirrorReportTest, LampInEllipsoidFocusesThroughASmallAperture) {
  const ParsedReport report = RunFixture("lamp-in-ellipsoid-through-aperture");

  // The reflector images the lamp into the aperture: no ray is blocked (a
  // blocked ray counts in the total only), though it meets the bowl up to 24 mm
  // off the axis.
  EXPECT_GT(report.total, 0);
  EXPECT_EQ(report.passed, report.total);

  // The light converges from the whole bowl: directions reach past 0.5 rad.
  EXPECT_GE(LitReach(report.iuv), 5);

  // Beyond the focus the beam spreads again, wider than the aperture.
  EXPECT_GE(LitReach(report.ixy), 3);

  // A ray in the centre cell (|x|, |y| < 1 mm) came through the aperture
  // (|x|, |y| < 1.5 mm) 10 mm before, so each of its angles is at most
  // atan(2.5 / 10) = 0.245 rad: cells 18 to 22.
  EXPECT_GT(Sum(report.iuvP), 0);
  EXPECT_LE(LitReach(report.iuvP), 2);
}

}  // namespace
}  // namespace illumtrace
