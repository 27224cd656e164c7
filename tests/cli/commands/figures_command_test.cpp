// The figures that need the command's own tracing, as a user meets them: the
// cone with trace and refused where only a report is read, the light on any
// surface of the example, and the cells the server reads, by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/cli_test_support.h"
#include "cli/reading/variants/cell_edit.h"

namespace illumtrace::cli {
namespace {

using testing::ReadFile;
using testing::RunTool;
using testing::TempFolder;
using testing::WriteFile;

const std::string kExample = ILLUMTRACE_TEST_DATA "/../examples/IN_FM.txt";

TEST(ConeCommands, TraceMeasuresTheConeAndTheReportReadersSayItNeedsTrace) {
  TempFolder folder;
  const auto traced =
      RunTool("trace '" + kExample + "' --target 24x18 --cone f/2.4 --json --quiet", folder);
  ASSERT_EQ(traced.status, 0) << traced.err;
  const nlohmann::json json = nlohmann::json::parse(traced.out);
  EXPECT_LT(json["target"]["cone_efficiency"], json["target"]["efficiency"]);
  EXPECT_GT(json["target"]["cone_share"], 0.5);
  EXPECT_GT(json["cone"]["efficiency"], json["target"]["cone_efficiency"]);
  EXPECT_NEAR(json["cone_half_angle_rad"].get<double>(), std::asin(1 / 4.8), 1e-15);
  EXPECT_EQ(json["lens"]["crossings"], 0);
  EXPECT_EQ(json["lens"]["thinnest"]["front_surface"], 4);

  for (const std::string& command :
       {std::string("view OUT_M.XLS --cone f/2.4"), std::string("compare OUT_M.XLS OUT_M.XLS --cone-deg 12"),
        "run '" + kExample + "' --cone f/2.4",
        "trace '" + kExample + "' --cone 0.3", "trace '" + kExample + "' --cone 2 --cone-deg 9",
        "sweep '" + kExample + "' --cell C23=20:30:2 --figure cone.efficiency"}) {
    SCOPED_TRACE(command);
    const auto refused = RunTool(command, folder);
    EXPECT_EQ(refused.status, 64);
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 2) << refused.err;
  }
  EXPECT_NE(RunTool("view OUT_M.XLS --cone f/2.4", folder).err.find("illumtrace trace SHEET"),
            std::string::npos);
}

// The example cut after the back of its second lens array: the report is the
// one the server writes for the sheet with NSURF = 5, and the array's
// lenslets are counted on it.
TEST(SurfaceCommands, TraceBinsOnAnySurfaceAsTheServerDoesForTheCutSheet) {
  TempFolder folder;
  const auto traced = RunTool("trace '" + kExample + "' --surface 5 --bin 0.5 --json --quiet", folder);
  ASSERT_EQ(traced.status, 0) << traced.err;
  const nlohmann::json json = nlohmann::json::parse(traced.out);
  EXPECT_EQ(json["report"], "OUT_M-surface-5.XLS");
  EXPECT_EQ(json["bin_xy_mm"], 0.5);
  EXPECT_GT(json["array"]["fill"], 0.5);
  EXPECT_LE(json["array"]["fill"], 1);

  std::string cut = ReadFile(kExample);
  cut = ReplaceCellText(cut, 14, 1, "5");
  cut = ReplaceCellText(cut, 10, 2, "0.5");
  WriteFile(folder / "cut.txt", cut);
  EXPECT_EQ(ReadFile(folder / "OUT_M-surface-5.XLS"),
            testing::ReportOfRunSimulation(folder / "cut.txt", folder));

  const auto plain = RunTool("trace '" + kExample + "' --surface 4 --quiet --json", folder);
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_FALSE(nlohmann::json::parse(plain.out).contains("array")) << "a plane, no lenslets";

  const auto beyond = RunTool("trace '" + kExample + "' --surface 9", folder);
  EXPECT_EQ(beyond.status, 1);
  EXPECT_EQ(beyond.err, "illumtrace trace: --surface 9: the sheet has 8 surfaces (NSURF)\n");
  EXPECT_EQ(RunTool("trace '" + kExample + "' --bin 0.5", folder).status, 64);
  EXPECT_EQ(RunTool("trace '" + kExample + "' --surface 2 --bin 0", folder).status, 64);
  const auto laidOut = RunTool("layout '" + kExample + "' --surface 5", folder);
  ASSERT_EQ(laidOut.status, 0) << laidOut.err;
  EXPECT_EQ(laidOut.out.find("6 Condenser front"), std::string::npos) << laidOut.out;
}

TEST(CellsCommand, ListsEveryCellTheServerReadsInTheLayoutsWords) {
  TempFolder folder;
  const auto listed = RunTool("cells '" + kExample + "'", folder);
  ASSERT_EQ(listed.status, 0) << listed.err;
  // 14 parameters, then the lamp row and 8 surfaces of 7 columns and 3 indices.
  EXPECT_NE(listed.out.find("(104):\n"), std::string::npos) << listed.out;
  for (const char* line :
       {"\n  C23            25  DIST of surface 3 (Array 1 back) to surface 4, mm\n",
        "\n  C8              4  SRC_L: length of the source along z, mm\n",
        "\n  B15             8  NSURF: surfaces traced after the source row (cap 100)\n",
        "\n  K28             1  index 3 behind surface 8 (Target)\n"})
    EXPECT_NE(listed.out.find(line), std::string::npos) << line << listed.out;
  for (const char* never : {"\n  A", "\n  D3 ", "\n  L2", "\n  B29"})
    EXPECT_EQ(listed.out.find(never), std::string::npos) << never;
}

}  // namespace
}  // namespace illumtrace::cli
