// A run traced on several threads must give the report, byte for byte, and leave
// the model exactly as the plain loop does: TraceSourcePoint for each launch point
// in turn on one thread.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_sheets.h"
#include "fan/build_direction_fan.h"
#include "input/read_input_sheet.h"
#include "report/accumulate_ray.h"
#include "report/write_report.h"
#include "run/run_simulation.h"
#include "support/model_bits.h"
#include "support/sheet_text.h"
#include "trace/launch_point.h"
#include "trace/trace_source_point.h"

namespace illumtrace {
namespace {

namespace fs = std::filesystem;

// One is in the list because RunSimulation on a single thread is also held against the loop
// written out in RunPlainly, not just the runs that share the work.
constexpr unsigned kThreadCounts[] = {1, 2, 3, 8};

// Binary mode keeps each CR LF as it stands in the file, so the comparison covers the line ends
// too. A file that cannot be opened gives an empty string rather than an error.
std::string FileBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each test works in a temporary folder named after the process id, so test processes running side
// by side do not overwrite each other's sheets and reports. Tests within one process run in turn
// and may reuse the name, since TearDown removes the folder.
class ParallelRun : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("illumtrace-parallel-" + std::to_string(static_cast<long>(getpid())));
    // This accepts a folder that already exists, such as one left by a process that ended before
    // TearDown.
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::remove_all(folder_);
  }

  // Calls that leave out the name share one path, which suits a test that finishes with a sheet
  // before it writes the next. A test that needs several sheets on disk at once must pass distinct
  // names.
  fs::path WriteSheetFile(const std::string& text, const std::string& name = "IN_FM.txt") {
    const fs::path sheet = folder_ / name;
    WriteSheet(sheet, text);
    return sheet;
  }

  fs::path ReportPath() const {
    return folder_ / "OUT_M.XLS";
  }

  fs::path folder_;
};

// The model is held by pointer, so a reference to it stays valid when the result is moved.
struct RunResult {
  std::unique_ptr<SimulationModel> model = std::make_unique<SimulationModel>();
  std::string report;
};

// The plain loop over the launch points, as one thread traces a run.
RunResult RunPlainly(const fs::path& sheet,
                     const std::function<void(const SimulationModel&)>& afterLaunchPoint = {}) {
  RunResult run;
  SimulationModel& m = *run.model;
  // This loop goes round RunSimulation, so the constant must be put into the model here, before
  // the sheet is read and the fan built.
  m.PI_VALUE = kPiValue;
  ReadInputSheet(m, sheet.c_str());
  BuildDirectionFan(m);
  // Axial positions are the outer loop and azimuths the inner one. The order matters beyond style:
  // the rays' weights are summed in floating point, so another order could change the last bits of
  // the totals. With no azimuths the vertices are still placed for each position, but nothing is
  // traced.
  for (int i = 0; i < m.SRC_NZ; ++i) {
    PlaceVertices(m, i);
    for (int k = 0; k < m.SRC_NPHI; ++k) {
      PlaceLaunchPoint(m, k);
      TraceSourcePoint(m);
      // An empty std::function tests false, and calling it would throw, so callers without an
      // observer pass through here.
      if (afterLaunchPoint)
        afterLaunchPoint(m);
    }
  }
  // ComposeReport also stores RAY_PASSED and RAY_RATIO in the model, so it has to run before the
  // model is compared or its passed count read.
  run.report = ComposeReport(m);
  return run;
}

// The report is read back from the disk, so the comparison covers the bytes as written to the
// file. Runs that share a report path must each be read before the next one starts, as here.
RunResult RunOnThreads(const fs::path& sheet, const fs::path& reportPath, unsigned threads) {
  RunResult run;
  RunOptions options;
  options.threads = threads;
  RunSimulation(*run.model, sheet.c_str(), reportPath.c_str(), options);
  run.report = FileBytes(reportPath);
  return run;
}

// About 200 fan directions, forward and backward, from 12 launch points.
SheetParameters SmallRun() {
  // 4 azimuths times 3 axial positions make the 12 launch points. The polar angles run from 0.1 to
  // 3.0 and so pass pi/2, which is what sends part of the fan backward.
  return {.fanFirstPolar = 0.1,
          .fanLastPolar = 3.0,
          .fanDensity = 24,
          .fanPolarSteps = 12,
          .sourceRadius = 1,
          .sourceLength = 4,
          .azimuths = 4,
          .axialPositions = 3,
          .cellXY = 2,
          .cellUV = 0.05,
          .watchedX = 20,
          .watchedY = 20};
}

// The first row is not a surface: the sheet named "no surfaces" still has one, with a distance and
// indices.
struct GeneratedSheet {
  const char* name;
  SheetParameters parameters;
  std::vector<SheetSurface> rows;
  bool binsRays;  // the sheet lands some rays in the histograms
};

std::vector<GeneratedSheet> GeneratedSheets() {
  // Each vector holds one index per index column of the sheet, so the rows of one sheet take
  // vectors of equal length.
  const std::vector<double> air{1, 1, 1};
  const std::vector<double> glass{1.5, 1.62, 1.9};
  const std::vector<double> oddGlass{1.5, 0, -1.5};  // zero and negative indices
  SheetParameters onAxis = SmallRun();
  onAxis.sourceRadius = 0;
  // 7 azimuths times 5 axial positions give 35 launch points instead of 12, each with a much
  // smaller fan.
  SheetParameters tinyFan = SmallRun();
  tinyFan.fanDensity = 6;
  tinyFan.fanPolarSteps = 3;
  tinyFan.azimuths = 7;
  tinyFan.axialPositions = 5;
  // The azimuth loop never runs, so the total stays zero and the ratio is 0/0. The report must
  // match even then, with its not-a-number text.
  SheetParameters noAzimuths = SmallRun();
  noAzimuths.azimuths = 0;
  // Four of the sheets share these rows and differ in their parameters alone. Two of them land
  // rays and two do not, so that difference comes from the source settings.
  const std::vector<SheetSurface> lensArrays{
      {.dist = 10, .indices = air},
      {.curv = 0.2,
       .dist = 2,
       .decx = 0.3,
       .decy = -0.2,
       .type = 7,
       .par1 = 2,
       .par2 = 1.5,
       .indices = glass},
      {.dist = 8, .type = 1, .indices = air},
      {.curv = 0.3, .dist = 2, .decy = 5, .type = 5, .par1 = 1.2, .indices = glass},
      {.dist = 10, .type = 1, .indices = air},
      {.curv = -0.15, .dist = 5, .type = 7, .par1 = 3, .par2 = 3, .indices = glass},
      {.type = 1, .indices = air},
  };
  // The order counts: two tests below take element 2, the lens arrays, by its index. Inserting a
  // sheet before it would silently change what they run.
  return {
      {"refracting train with apertures",
       SmallRun(),
       {{.dist = 10, .indices = air},
        {.curv = 0.05, .dist = 4, .type = 1, .indices = glass},
        {.curv = -0.04, .dist = 10, .decy = 0.5, .type = 4, .indices = air},
        {.dist = 5, .type = 6, .par1 = 6, .indices = oddGlass},
        {.dist = 3, .type = 1, .indices = air},
        {.curv = -0.02, .dist = 20, .decx = 1, .type = 6, .par1 = 20, .indices = air},
        {.type = 0, .indices = air}},
       true},
      {"mirrors: paraboloid, tilted sphere, sphere, ellipsoid",
       SmallRun(),
       {{.dist = 8, .indices = air},
        {.curv = 0.0625, .dist = 30, .type = 3, .indices = air},
        {.curv = -0.001, .dist = 20, .type = 9, .par1 = 0.05, .par2 = -0.03, .indices = air},
        {.curv = -0.01, .dist = 15, .decx = 0.5, .type = 2, .indices = air},
        {.curv = 10, .dist = 30, .type = 8, .par1 = 60, .indices = air},
        {.type = 1, .indices = air}},
       true},
      {"lens arrays and a lenticular sheet", SmallRun(), lensArrays, true},
      {"rays that miss or are totally reflected",
       SmallRun(),
       {{.dist = 5, .indices = air},
        {.curv = 0.3, .dist = 5, .type = 1, .indices = glass},
        {.curv = -0.3, .dist = 5, .type = 42, .indices = air},
        {.dist = 5, .type = -3, .indices = glass},
        {.type = 1, .indices = air}},
       true},
      {"a lenticular sheet of zero pitch",
       SmallRun(),
       {{.dist = 5, .indices = air},
        {.curv = 0.1, .dist = 5, .type = 5, .indices = glass},
        {.type = 1, .indices = air}},
       false},
      {"launch points on the axis", onAxis, lensArrays, false},
      {"no surfaces", SmallRun(), {{.dist = 5, .indices = air}}, true},
      {"a fan smaller than a block, from many launch points", tinyFan, lensArrays, true},
      {"no index columns",
       SmallRun(),
       {{.dist = 5, .indices = {}}, {.curv = 0.1, .type = 9, .indices = {}}},
       false},
      {"no azimuths", noAzimuths, lensArrays, false},
  };
}

TEST_F(ParallelRun, GeneratedSheetsGiveThePlainLoopsReportAndModelOnAnyThreadCount) {
  for (const GeneratedSheet& generated : GeneratedSheets()) {
    SCOPED_TRACE(generated.name);
    const fs::path sheet = WriteSheetFile(SheetText(generated.parameters, generated.rows));
    const RunResult plain = RunPlainly(sheet);
    // This guards the test itself: a sheet meant to land rays that lands none would leave only
    // empty histograms to compare.
    EXPECT_EQ(plain.model->RAY_PASSED > 0, generated.binsRays);
    for (const unsigned threads : kThreadCounts) {
      SCOPED_TRACE(threads);
      const RunResult run = RunOnThreads(sheet, ReportPath(), threads);
      EXPECT_EQ(run.report, plain.report);
      // The report shows six decimals, so the models are compared as well to catch differences
      // that rounding hides.
      ExpectSameModel(*run.model, *plain.model);
    }
  }
}

TEST_F(ParallelRun, ReportFixturesGiveThePlainLoopsReportOnAnyThreadCount) {
  const fs::path fixtures = fs::path(ILLUMTRACE_TEST_DATA) / "fixtures";
  if (!fs::is_directory(fixtures))
    GTEST_SKIP() << "no report fixtures yet";
  for (const auto& entry : fs::directory_iterator(fixtures)) {
    const std::string name = entry.path().filename().string();
    // The folder also holds the expected reports, such as lamp-in-paraboloid.OUT_M.XLS, which must
    // not be read as sheets.
    if (!name.ends_with(".IN_FM.txt"))
      continue;
    SCOPED_TRACE(name);
    const RunResult plain = RunPlainly(entry.path());
    for (const unsigned threads : kThreadCounts) {
      SCOPED_TRACE(threads);
      // The reference here is the plain loop's report, not the stored one beside the sheet.
      EXPECT_EQ(RunOnThreads(entry.path(), ReportPath(), threads).report, plain.report);
    }
  }
}

// The example and the benchmark's lamp sheet start with a reflector and trace
// three passes of other glass indices behind it: the later passes take the rays'
// states on the reflector from the first, on whichever thread traced it.
TEST_F(ParallelRun, SheetsWithALeadingMirrorGiveThePlainLoopsReportAndModelOnAnyThreadCount) {
  // The whole list is built before the first run, so its written sheets need different file names;
  // only one of them can take the default.
  const std::vector<std::pair<const char*, fs::path>> sheets{
      {"example", fs::path(ILLUMTRACE_TEST_DATA) / ".." / "examples" / "IN_FM.txt"},
      {"lamp sheet", WriteSheetFile(ReflectorLampSheet(3, 1))},
      {"lamp sheet, two mirrors",
       WriteSheetFile(
           SheetText(
               SmallRun(),
               {{.dist = 8, .indices = {1, 1, 1}},
                {.curv = 0.0625, .dist = 30, .type = 3, .indices = {1, 1, 1}},
                {.curv = -0.001, .dist = 20, .type = 9, .par1 = 0.05, .indices = {1, 1.4, 1.7}},
                {.curv = 0.05, .dist = 20, .type = 1, .indices = {1.5, 1.6, 1.8}},
                {.type = 1, .indices = {1, 1, 1}}}),
           "two-mirrors.txt")},
      {"mirrors alone",
       WriteSheetFile(
           SheetText(SmallRun(), {{.dist = 8, .indices = {1, 1, 1}},
                                  {.curv = 0.0625, .dist = 30, .type = 3, .indices = {1, 1.2, 1}},
                                  {.curv = -0.001, .type = 2, .indices = {1, 1, 1}}}),
           "mirrors-alone.txt")}};
  for (const auto& [name, sheet] : sheets) {
    SCOPED_TRACE(name);
    const RunResult plain = RunPlainly(sheet);
    EXPECT_GT(plain.model->RAY_PASSED, 0);
    // 15 threads are more than the 12 launch points of SmallRun, so the work cannot simply be one
    // launch point or more for each thread.
    for (const unsigned threads : {1u, 2u, 15u}) {
      SCOPED_TRACE(threads);
      const RunResult run = RunOnThreads(sheet, ReportPath(), threads);
      EXPECT_EQ(run.report, plain.report);
      ExpectSameModel(*run.model, *plain.model);
    }
  }
}

// A server keeps one team of threads and one model for all its runs: each run,
// whatever the runs before it engaged of the team, gives the plain loop's report.
TEST_F(ParallelRun, OneTeamAndModelRunSheetAfterSheetAsFreshOnesDo) {
  // The sheets stay on disk together because every team runs through all of them twice.
  std::vector<fs::path> sheets;
  std::vector<std::string> plainReports;
  for (const GeneratedSheet& generated : GeneratedSheets()) {
    sheets.push_back(WriteSheetFile(SheetText(generated.parameters, generated.rows),
                                    "sheet-" + std::to_string(sheets.size()) + ".txt"));
    plainReports.push_back(RunPlainly(sheets.back()).report);
  }
  for (const unsigned threads : {3u, 8u}) {
    SCOPED_TRACE(threads);
    TracerTeam team(threads);
    RunOptions options;
    options.team = &team;
    const auto m = std::make_unique<SimulationModel>();
    // The second round makes the first sheet follow the last one, which has no azimuths, so
    // leftovers in the model or the team from any sheet meet a different one.
    for (int round = 0; round < 2; ++round) {
      for (size_t i = 0; i < sheets.size(); ++i) {
        // The list is built anew just for the name; it has the same order on each call, so i fits
        // the stored sheets.
        SCOPED_TRACE(GeneratedSheets()[i].name);
        RunSimulation(*m, sheets[i].c_str(), ReportPath().c_str(), options);
        EXPECT_EQ(FileBytes(ReportPath()), plainReports[i]);
      }
    }
  }
}

// What a progress observer sees after each launch point: the count, the launch
// point's geometry and the total so far, which must hold all of its rays.
struct LaunchPointSeen {
  int64_t done;
  int64_t total;
  double firstVertex;
  double launchX;
  double launchY;
  double rayTotal;
  // The defaulted comparison is exact, with no tolerance on the doubles.
  bool operator==(const LaunchPointSeen&) const = default;
};

TEST_F(ParallelRun, ReportsEachLaunchPointInOrderOnceItsRaysAreAdded) {
  const GeneratedSheet generated = GeneratedSheets()[2];
  const fs::path sheet = WriteSheetFile(SheetText(generated.parameters, generated.rows));

  std::vector<LaunchPointSeen> expected;
  RunPlainly(sheet, [&](const SimulationModel& m) {
    // The size is read before the new entry goes in, so counting starts at 1. The total is 3 * 4 =
    // 12, widened to 64 bits before the multiplication.
    expected.push_back({static_cast<int64_t>(expected.size()) + 1, int64_t{m.SRC_NZ} * m.SRC_NPHI,
                        m.VZ[1], m.RX[0], m.RY[0], m.RAY_TOTAL});
  });

  for (const unsigned threads : kThreadCounts) {
    SCOPED_TRACE(threads);
    RunResult run;
    const SimulationModel& m = *run.model;
    std::vector<LaunchPointSeen> seen;
    RunOptions options;
    options.threads = threads;
    // The observer reads the model while the run is under way and appends without a lock, so the
    // test counts on calls coming one at a time.
    options.onLaunchPointDone = [&](int64_t done, int64_t total) {
      seen.push_back({done, total, m.VZ[1], m.RX[0], m.RY[0], m.RAY_TOTAL});
    };
    RunSimulation(*run.model, sheet.c_str(), ReportPath().c_str(), options);
    // Comparing whole vectors also catches a launch point that is left out, told twice or told out
    // of order.
    EXPECT_EQ(seen, expected);
  }
}

// What the command measures beside the report sees every traced ray as it is
// added, in the order of adding: adding them again gives the accumulators bit
// for bit, whatever the thread count, and the report is the run's own.
TEST_F(ParallelRun, TellsOfEachRayAsItIsAddedInTheOrderOfAdding) {
  const GeneratedSheet generated = GeneratedSheets()[2];
  const fs::path sheet = WriteSheetFile(SheetText(generated.parameters, generated.rows));
  const RunResult plain = RunOnThreads(sheet, ReportPath(), 1);
  for (const unsigned threads : kThreadCounts) {
    SCOPED_TRACE(threads);
    RunResult run;
    auto added = std::make_unique<SimulationModel>();
    // The watched cell decides which rays enter IUV_P, so the second model needs the same one
    // before any ray is added.
    added->P_I = plain.model->P_I;
    added->P_J = plain.model->P_J;
    RunOptions options;
    options.threads = threads;
    options.onRayAdded = [&added](const RayOutcome& ray) { AccumulateRay(*added, ray); };
    // Earlier runs left the same report at this path, so without a completed status the bytes
    // compared next might not be this run's.
    ASSERT_EQ(RunSimulation(*run.model, sheet.c_str(), ReportPath().c_str(), options),
              RunStatus::kCompleted);
    EXPECT_EQ(FileBytes(ReportPath()), plain.report);
    // Equal bits show the order as well as the set of rays, because rounding depends on order: 1 +
    // 1 + 1e16 keeps the 2, while 1e16 + 1 + 1 loses each 1.
    EXPECT_TRUE(SameBits(added->RAY_TOTAL, plain.model->RAY_TOTAL));
    EXPECT_TRUE(SameBits(added->IXY, plain.model->IXY));
    EXPECT_TRUE(SameBits(added->IUV, plain.model->IUV));
    EXPECT_TRUE(SameBits(added->IUV_P, plain.model->IUV_P));
  }
}

}  // namespace
}  // namespace illumtrace
