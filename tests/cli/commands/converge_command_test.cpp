// Runs `illumtrace converge` as a user does: the example's estimate against
// its value at a far finer sampling, a sheet already fine enough, the variants'
// files against the library's run, the refusals, an interrupt, and the same
// study shared among two MPI ranks.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_test_support.h"

namespace illumtrace::cli {
namespace {

using testing::Edited;
using testing::ReadFile;
using testing::RunInFolder;
using testing::RunTool;
using testing::TempFolder;
using testing::WriteFile;

const std::string kExample = ILLUMTRACE_TEST_DATA "/../examples/IN_FM.txt";

// A lamp, a biconvex lens and a screen, sampled finely enough that the light
// on a 16 mm square converges within 1 %.
constexpr const char* kFineLensSheet =
    "fine lens sheet\r\n\r\n"
    "FAN_TH0\t\t0.1\r\nFAN_TH1\t\t0.5\r\nFAN_DENS\t\t100\r\nFAN_NTH\t\t40\r\n"
    "SRC_R\t\t1\r\nSRC_L\t\t2\r\nSRC_NPHI\t\t8\r\nSRC_NZ\t\t8\r\n"
    "BIN_XY\t\t1\r\nBIN_UV\t\t0.05\r\nP_I P_J\t\t20\t20\r\n\r\n"
    "NSURF\t3\r\nNSET\t1\r\n\r\n\r\n\r\n"
    "source\t0\t20\t0\t0\t0\t0\t0\t1\r\n"
    "lens\t0.05\t5\t0\t0\t1\t0\t0\t1.5\r\n"
    "back\t-0.05\t30\t0\t0\t1\t0\t0\t1\r\n"
    "screen\t0\t0\t0\t0\t1\t0\t0\t1\r\n";

// The fine lens sheet one level finer, as every sampling error is measured.
std::string FinerLensSheet() {
  return Edited(Edited(Edited(Edited(kFineLensSheet, "SRC_NZ\t\t8", "SRC_NZ\t\t16"),
                              "SRC_NPHI\t\t8", "SRC_NPHI\t\t16"),
                       "FAN_DENS\t\t100", "FAN_DENS\t\t141"),
                "FAN_NTH\t\t40", "FAN_NTH\t\t57");
}

double EfficiencyOf(const std::string& sheet, const TempFolder& folder) {
  WriteFile(folder / "traced.txt", sheet);
  const auto traced = RunTool("trace traced.txt --target 16x16 --quiet --json -o traced.XLS", folder);
  EXPECT_EQ(traced.status, 0) << traced.err;
  return nlohmann::json::parse(traced.out)["target"]["efficiency"].get<double>();
}

// The example at 24 x 18 mm reads 0.6977 with SRC_NZ = 256, SRC_NPHI = 48,
// FAN_NTH = 70 and FAN_DENS = 140; its own sampling reads 0.667, mostly from
// the launch points' offset along the lamp.
TEST(ConvergeCommand, EstimatesTheExamplesConvergedEfficiencyFromThreeLevels) {
  TempFolder folder;
  const auto result = RunTool("converge '" + kExample + "' --target 24x18 --json --quiet", folder);
  ASSERT_EQ(result.status, 2) << result.err;
  const auto json = nlohmann::json::parse(result.out);
  const auto& efficiency = json["figures"]["target"]["efficiency"];
  EXPECT_NEAR(efficiency["values"][0].get<double>(), 0.667, 0.0005);
  const double estimate = efficiency["estimate"].get<double>();
  EXPECT_LT(std::abs(estimate - 0.6977) / 0.6977, 0.005) << estimate;
  EXPECT_EQ(efficiency["dominant_axis"], "SRC_NZ");
  EXPECT_NEAR(efficiency["order"].get<double>(), 1, 0.25);
  EXPECT_GT(efficiency["relative_error"].get<double>(), 0.03);
  EXPECT_EQ(json["within_tolerance"], false);
  // The fan of about 4200 directions doubles once below the cap, not twice.
  EXPECT_EQ(efficiency["axes"]["fan"]["values"].size(), 2u);
  EXPECT_EQ(json["notes"].size(), 1u);
}

TEST(ConvergeCommand, PassesAFineSheetAndWritesTheServersReportsOfItsVariants) {
  TempFolder folder;
  WriteFile(folder / "sheet.txt", kFineLensSheet);
  const auto result =
      RunTool("converge sheet.txt --target 16x16 --levels 2 -o out --svg out/plot", folder);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("target.efficiency: within the tolerance of 1 %"), std::string::npos)
      << result.out;
  // Each variant is the sheet with its sampling cells alone changed, and its
  // report the one the library's run writes for it.
  const std::string alongLamp = Edited(kFineLensSheet, "SRC_NZ\t\t8", "SRC_NZ\t\t16");
  EXPECT_EQ(ReadFile(folder / "out/level-1-SRC_NZ.IN_FM.txt"), alongLamp);
  WriteFile(folder / "edited.txt", alongLamp);
  EXPECT_EQ(ReadFile(folder / "out/level-1-SRC_NZ.OUT_M.XLS"),
            testing::ReportOfRunSimulation(folder / "edited.txt", folder));
  EXPECT_EQ(ReadFile(folder / "out/level-1-all.IN_FM.txt"), FinerLensSheet());
  EXPECT_EQ(ReadFile(folder / "out/level-0.IN_FM.txt"), kFineLensSheet);
  const std::string table = ReadFile(folder / "out/convergence.csv");
  EXPECT_EQ(table.find("variant,level,refined,SRC_NZ,SRC_NPHI,FAN_NTH,FAN_DENS,directions,rays,"),
            0u);
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 6);  // heading and five variants
  EXPECT_TRUE(testing::fs::is_regular_file(folder / "out/plot-target.efficiency.svg"));
  // The folder of a study is refused for the next, unless forced.
  EXPECT_EQ(RunTool("converge sheet.txt --levels 2 -o out", folder).status, 1);
  EXPECT_EQ(RunTool("converge sheet.txt --levels 2 -o out --force --tolerance 0.5", folder).status,
            0);
  EXPECT_FALSE(testing::fs::exists(folder / "out/plot-target.efficiency.svg"));
}

// The cone's light is measured as each variant is traced: the sheet's level
// reads what trace reads, and trace --sampling-error gives its error too.
TEST(ConvergeCommand, ConvergesTheConesFiguresToo) {
  TempFolder folder;
  WriteFile(folder / "sheet.txt", kFineLensSheet);
  const auto traced =
      RunTool("trace sheet.txt --target 16x16 --cone 2 --quiet --json --sampling-error", folder);
  ASSERT_EQ(traced.status, 0) << traced.err;
  const auto trace = nlohmann::json::parse(traced.out);
  const double inCone = trace["cone"]["efficiency"].get<double>();
  EXPECT_TRUE(trace["sampling_error"]["cone"]["efficiency"].contains("error"));
  const auto result = RunTool(
      "converge sheet.txt --target 16x16 --cone 2 --figure cone.efficiency --levels 2 --json "
      "--tolerance 0.5",
      folder);
  ASSERT_EQ(result.status, 0) << result.err;
  const auto figure = nlohmann::json::parse(result.out)["figures"]["cone"]["efficiency"];
  EXPECT_DOUBLE_EQ(figure["values"][0].get<double>(), inCone);
  EXPECT_DOUBLE_EQ(trace["sampling_error"]["cone"]["efficiency"]["finer"].get<double>(),
                   figure["values"][1].get<double>());
}

TEST(ConvergeCommand, RefusesBeforeTracingAnything) {
  TempFolder folder;
  WriteFile(folder / "sheet.txt", kFineLensSheet);
  WriteFile(folder / "dark.txt", Edited(kFineLensSheet, "SRC_NZ\t\t8", "SRC_NZ\t\t0"));
  struct Case {
    const char* arguments;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"sheet.txt --levels 1", 64, "--levels"},
      {"sheet.txt --levels 7", 64, "--levels"},
      {"sheet.txt --tolerance 0", 64, "--tolerance takes a share above 0"},
      {"sheet.txt --tolerance 1%", 64, "--tolerance takes a share above 0"},
      {"sheet.txt --figure brightness", 64, "brightness"},
      {"sheet.txt --figure target.efficiency", 64, "--target"},
      {"sheet.txt --figure total", 64, "total counts ray weight, which grows with the rays"},
      {"sheet.txt --figure cone.efficiency", 64, "--cone"},
      {"sheet.txt --force", 64, "--force needs -o DIR"},
      {"dark.txt", 1, "the sheet launches no ray"},
  };
  for (const Case& c : cases) {
    const auto result = RunTool(std::string("converge ") + c.arguments, folder);
    EXPECT_EQ(result.status, c.status) << c.arguments << "\n" << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.arguments << "\n" << result.err;
    EXPECT_EQ(result.out, "") << c.arguments;
  }
}

TEST(ConvergeCommand, StopsAtAnInterrupt) {
  TempFolder folder;
  WriteFile(folder / "sheet.txt", testing::EndlessSheet());
  const pid_t tool =
      testing::StartTool({"converge", folder / "sheet.txt", "--quiet"}, folder / "out.txt");
  ASSERT_GT(tool, 0);
  ASSERT_TRUE(testing::WaitWhileRunning(tool, [&] {
    return ReadFile(folder / "out.txt").find("Convergence of") != std::string::npos;
  }));
  kill(tool, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(tool, &status, 0), tool);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
  EXPECT_NE(ReadFile(folder / "out.txt").find("Partial: interrupted with 0 of 9 variants"),
            std::string::npos);
}

TEST(SamplingError, TraceAndSweepShowItOnlyWhenAskedAndViewSaysWhyNot) {
  TempFolder folder;
  WriteFile(folder / "sheet.txt", kFineLensSheet);
  const double value = EfficiencyOf(kFineLensSheet, folder);
  const double finer = EfficiencyOf(FinerLensSheet(), folder);

  const auto plain = RunTool("trace sheet.txt --target 16x16 --quiet --json", folder);
  EXPECT_FALSE(nlohmann::json::parse(plain.out).contains("sampling_error"));
  const auto traced =
      RunTool("trace sheet.txt --target 16x16 --quiet --json --sampling-error", folder);
  ASSERT_EQ(traced.status, 0) << traced.err;
  const auto errors = nlohmann::json::parse(traced.out)["sampling_error"];
  EXPECT_EQ(errors["finer"]["SRC_NZ"], 16);
  EXPECT_DOUBLE_EQ(errors["target"]["efficiency"]["finer"].get<double>(), finer);
  EXPECT_NEAR(errors["target"]["efficiency"]["error"].get<double>(), 2 * (value - finer), 1e-12);
  // Ray weight grows with the rays launched: no sampling error.
  EXPECT_FALSE(errors.contains("total"));
  EXPECT_FALSE(errors["target"].contains("irradiance_mean"));
  const auto text = RunTool("trace sheet.txt --target 16x16 --quiet --sampling-error", folder);
  EXPECT_NE(text.out.find("\nSampling error, from one finer level (SRC_NZ 16, SRC_NPHI 16, "),
            std::string::npos)
      << text.out;

  // The sweep's second variant is the sheet itself: its error is the trace's.
  const auto swept = RunTool(
      "sweep sheet.txt --cell C20=19:21:3 --target 16x16 --quiet --sampling-error -o out", folder);
  ASSERT_EQ(swept.status, 0) << swept.err;
  std::istringstream csv(ReadFile(folder / "out/sweep.csv"));
  std::string heading, second;
  std::getline(csv, heading);
  std::getline(csv, second);
  std::getline(csv, second);
  const auto cellsOf = [](const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    return cells;
  };
  const std::vector<std::string> keys = cellsOf(heading);
  const std::vector<std::string> cells = cellsOf(second);
  const auto column = std::find(keys.begin(), keys.end(), "target.efficiency.sampling_error");
  ASSERT_NE(column, keys.end()) << heading;
  EXPECT_EQ(std::find(keys.begin(), keys.end(), "total.sampling_error"), keys.end());
  EXPECT_NEAR(std::stod(cells[column - keys.begin()]), 2 * (value - finer), 1e-12);
  EXPECT_NE(swept.out.find("sampling_error"), std::string::npos) << swept.out;

  const auto viewed = RunTool("view traced.XLS --sampling-error", folder);
  EXPECT_EQ(viewed.status, 64);
  EXPECT_NE(viewed.err.find("--sampling-error needs the sheet, which a report does not hold"),
            std::string::npos)
      << viewed.err;
}

// Two ranks on this machine write what one process writes, byte for byte.
TEST(ConvergeCommand, SharesTheVariantsAmongMpiRanks) {
  if (!testing::MpirunInstalled())
    GTEST_SKIP() << "mpirun is not installed (Debian: openmpi-bin)";
  TempFolder alone;
  TempFolder shared;
  const std::string converge = std::string("'") + ILLUMTRACE_CLI +
                               "' converge sheet.txt --target 16x16 --levels 2 --json -o out";
  for (const TempFolder* folder : {&alone, &shared})
    WriteFile(*folder / "sheet.txt", kFineLensSheet);
  const auto one = RunInFolder(converge, alone);
  ASSERT_EQ(one.status, 0) << one.err;
  const auto two = RunInFolder(testing::OnMpiRanks(2) + converge, shared);
  ASSERT_EQ(two.status, 0) << two.err;
  EXPECT_EQ(two.out, one.out);
  for (const auto& entry : testing::fs::directory_iterator(alone.path() / "out")) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(ReadFile(shared / ("out/" + name)), ReadFile(entry.path())) << name;
  }
}

}  // namespace
}  // namespace illumtrace::cli
