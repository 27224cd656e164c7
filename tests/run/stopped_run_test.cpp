// A run asked to stop ends at its next block: no report, the report file left
// empty, on any thread count and on the plain loop of a run without rays.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "run/run_simulation.h"
#include "support/scratch_folder.h"
#include "support/sheet_text.h"

namespace illumtrace {
namespace {

namespace fs = std::filesystem;

size_t FileCount(const fs::path& folder) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}

// 3 by 4 launch points, about 200 directions through a lens and a plane.
std::string LensSheet(int passes) {
  const std::vector<double> air(passes, 1.0);
  const std::vector<double> glass(passes, 1.5);
  return SheetText({.fanFirstPolar = 0.1,
                    .fanLastPolar = 1.2,
                    .fanDensity = 40,
                    .fanPolarSteps = 8,
                    .sourceRadius = 1,
                    .sourceLength = 4,
                    .azimuths = 4,
                    .axialPositions = 3,
                    .cellXY = 2,
                    .cellUV = 0.05},
                   {{.dist = 10, .indices = air},
                    {.curv = 0.05, .dist = 5, .indices = glass},
                    {.type = 1, .indices = air}});
}

class StoppedRun : public ::testing::Test {
 protected:
  ScratchFolder folder_;
};

TEST_F(StoppedRun, EndsAtTheNextBlockAndLeavesTheReportEmpty) {
  struct Case {
    const char* name;
    int passes;  // 0: no ray, the plain loop over the launch points
    unsigned threads;
  };
  const Case cases[] = {
      {"one thread", 2, 1}, {"two threads", 2, 2}, {"eight threads", 2, 8}, {"no rays", 0, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path sheet = folder_ / "IN_FM.txt";
    const fs::path report = folder_ / "OUT_M.XLS";
    WriteSheet(sheet, LensSheet(c.passes));
    std::ofstream(report) << "the previous report";
    std::atomic<bool> stop{false};
    int64_t launchPointsSeen = 0;
    RunOptions options;
    options.threads = c.threads;
    options.stop = &stop;
    options.onLaunchPointDone = [&](int64_t done, int64_t) {
      launchPointsSeen = done;
      stop = done == 2;
    };
    const auto m = std::make_unique<SimulationModel>();
    EXPECT_EQ(RunSimulation(*m, sheet.c_str(), report.c_str(), options), RunStatus::kStopped);
    EXPECT_EQ(launchPointsSeen, 2);
    EXPECT_EQ(FileBytes(report), "");
    EXPECT_EQ(FileCount(folder_.path()), 2u);  // the sheet and the report, nothing else
  }
}

TEST_F(StoppedRun, RunAskedToStopBeforeItStartsTouchesNothing) {
  const fs::path report = folder_ / "OUT_M.XLS";
  std::ofstream(report) << "the previous report";
  const std::atomic<bool> stop{true};
  RunOptions options;
  options.stop = &stop;
  const auto m = std::make_unique<SimulationModel>();
  EXPECT_EQ(RunSimulation(*m, (folder_ / "IN_FM.txt").c_str(), report.c_str(), options),
            RunStatus::kStopped);
  EXPECT_EQ(FileBytes(report), "the previous report");
}

}  // namespace
}  // namespace illumtrace
