// Runs `illumtrace optimize` as a user does: a search against the best of a
// sweep over the same cell, the refusals, the same files from two runs and
// from two MPI ranks, and a search interrupted after its first design.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_test_support.h"
#include "cli/reading/variants/cell_edit.h"

namespace illumtrace::cli {
namespace {

using testing::CsvTable;
using testing::ReadCsv;
using testing::ReadFile;
using testing::RunInFolder;
using testing::RunTool;
using testing::TempFolder;
using testing::WriteFile;

// A lamp, a biconvex lens of index 1.5 and a screen, with enough rays for
// smooth figures; the source row's DIST (C20, 20 mm) moves the lens. On a
// 6 x 6 mm target the light there grows with C20 while the ratio falls below
// 0.8 near 22.1 mm. Its lens crosses below its rays, which the searches allow.
constexpr const char* kLensSheet =
    "lens sheet\r\n\r\n"
    "FAN_TH0\t\t0.1\r\nFAN_TH1\t\t0.5\r\nFAN_DENS\t\t200\r\nFAN_NTH\t\t20\r\n"
    "SRC_R\t\t1\r\nSRC_L\t\t2\r\nSRC_NPHI\t\t8\r\nSRC_NZ\t\t4\r\n"
    "BIN_XY\t\t1\r\nBIN_UV\t\t0.05\r\nP_I P_J\t\t20\t20\r\n\r\n"
    "NSURF\t3\r\nNSET\t1\r\n\r\n\r\n\r\n"
    "source\t0\t20\t0\t0\t0\t0\t0\t1\r\n"
    "lens\t0.05\t5\t0\t0\t1\t0\t0\t1.5\r\n"
    "back\t-0.05\t30\t0\t0\t1\t0\t0\t1\r\n"
    "screen\t0\t0\t0\t0\t1\t0\t0\t1\r\n";

constexpr const char* kSearch =
    "optimize sheet.txt --vary C20=14:30 --goal target.efficiency --target 6x6 "
    "--constraint 'ratio>=0.8' --allow-crossing --quiet";

// Changes only the source row's third field in the text: "22" turns its 20 into 22 and leaves
// every other byte. The distance is passed as text so that the sheet holds the same digits as the
// history. The searched text must stay in kLensSheet, or replace throws.
std::string SheetWithSourceDistance(const std::string& distance) {
  std::string sheet = kLensSheet;
  const std::string from = "source\t0\t20\t";
  return sheet.replace(sheet.find(from), from.size(), "source\t0\t" + distance + "\t");
}

// The best design that meets the constraint, among the rows of a table.
double BestFeasible(const CsvTable& table) {
  // With no feasible row the result stays -1, which the sweep's test then rejects with its check
  // against 0.2.
  double best = -1;
  for (size_t row = 0; row < table.rows.size(); ++row) {
    if (std::stod(table.At(row, "ratio")) >= 0.8)
      best = std::max(best, std::stod(table.At(row, "target.efficiency")));
  }
  return best;
}

// The grid's best is the mark that both methods must reach. The search may use 17 evaluations, the
// same number as in the sweep's range 14:30:17, so it can't win by a larger budget.
TEST(OptimizeCommand, BeatsTheBestOfASweepAndWritesTheServersFiles) {
  TempFolder folder;
  WriteFile(folder / "sheet.txt", kLensSheet);
  const auto sweep =
      RunTool("sweep sheet.txt --cell C20=14:30:17 --target 6x6 --quiet -o grid", folder);
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const double gridBest = BestFeasible(ReadCsv(folder / "grid/sweep.csv"));
  // Without this floor, a sweep with no feasible design would give -1 and any search would seem to
  // beat it.
  ASSERT_GT(gridBest, 0.2);
  for (const char* method : {"local", "global"}) {
    const std::string out = std::string("out-") + method;
    // Each method writes to a folder of its own, since a second search into the same one would be
    // refused without --force.
    const auto result = RunTool(std::string(kSearch) + " --evals 17 --method " + method + " -o " +
                                    out + " --png " + out + "/fig",
                                folder);
    ASSERT_EQ(result.status, 0) << method << "\n" << result.err;
    const CsvTable history = ReadCsv(folder / (out + "/history.csv"));
    ASSERT_GE(history.rows.size(), 2u);
    EXPECT_LE(history.rows.size(), 17u) << method;
    EXPECT_EQ(history.heading.front(), "evaluation");
    EXPECT_EQ(history.heading[1], "C20");
    EXPECT_EQ(history.heading.back(), "feasible");
    EXPECT_EQ(history.At(0, "C20"), "20") << "the search starts at the sheet's own value";
    // The best row of the history is the best design, and no worse than the grid's.
    size_t best = 0;
    // Starting from row 0 is right only because the sheet's own 20 mm meets the constraint; the
    // ratio falls below 0.8 near 22.1 mm. The strict comparison keeps the earliest row among
    // equals.
    for (size_t row = 0; row < history.rows.size(); ++row) {
      EXPECT_EQ(history.At(row, "evaluation"), std::to_string(row + 1));
      EXPECT_EQ(history.At(row, "feasible"),
                std::stod(history.At(row, "ratio")) >= 0.8 ? "yes" : "no");
      if (history.At(row, "feasible") == "yes" &&
          std::stod(history.At(row, "target.efficiency")) >
              std::stod(history.At(best, "target.efficiency")))
        best = row;
    }
    EXPECT_GE(std::stod(history.At(best, "target.efficiency")), gridBest) << method;
    // The best sheet must be the input with one cell changed, byte for byte. That expected sheet
    // is then simulated on its own, so the saved report is checked against a separate run and not
    // against the search's own figures.
    const std::string sheet = SheetWithSourceDistance(history.At(best, "C20"));
    EXPECT_EQ(ReadFile(folder / (out + "/best.IN_FM.txt")), sheet) << method;
    WriteFile(folder / "best.txt", sheet);
    EXPECT_EQ(ReadFile(folder / (out + "/best.OUT_M.XLS")),
              testing::ReportOfRunSimulation(folder / "best.txt", folder))
        << method;
    const std::string summary = ReadFile(folder / (out + "/summary.txt"));
    // Evaluations count from 1 and rows from 0, so row 3 is named as evaluation 4.
    EXPECT_NE(summary.find("best (evaluation " + std::to_string(best + 1) + ")"), std::string::npos)
        << summary;
    EXPECT_NE(summary.find("The best design meets the constraints."), std::string::npos);
    // Position 0 means that standard output opens with the same text as summary.txt; more may
    // follow it.
    EXPECT_EQ(result.out.find(summary), 0u) << result.out;
    EXPECT_TRUE(testing::fs::is_regular_file(folder / (out + "/fig-goal.png")));
    EXPECT_TRUE(testing::fs::is_regular_file(folder / (out + "/fig-path.png")));
  }
}

// --verify traces the best design one level finer (SRC_NZ 4 to 8, SRC_NPHI 8
// to 16, FAN_NTH 20 to 28 and FAN_DENS 200 to 283) and flags a constraint whose
// margin is smaller than its sampling error, twice the change to the finer level.
TEST(OptimizeCommand, VerifiesTheBestDesignOneLevelFiner) {
  TempFolder folder;
  WriteFile(folder / "sheet.txt", kLensSheet);
  bool anyFlagged = false;
  for (const char* bound : {"0.8", "0.804"}) {
    SCOPED_TRACE(bound);
    const auto result = RunTool(
        "optimize sheet.txt --vary C20=14:30 --goal target.efficiency --target 6x6 --quiet "
        "--evals 10 --verify --allow-crossing -o out --force --constraint 'ratio>=" +
            std::string(bound) + "'",
        folder);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string summary = ReadFile(folder / "out/summary.txt");
    EXPECT_NE(summary.find("Sampling error of the best design, from one finer level (SRC_NZ 8, "
                           "SRC_NPHI 16, "),
              std::string::npos)
        << summary;
    std::string finer = ReadFile(folder / "out/best.IN_FM.txt");
    for (const auto& [from, to] : {std::pair{"SRC_NZ\t\t4", "SRC_NZ\t\t8"},
                                   {"SRC_NPHI\t\t8", "SRC_NPHI\t\t16"},
                                   {"FAN_NTH\t\t20", "FAN_NTH\t\t28"},
                                   {"FAN_DENS\t\t200", "FAN_DENS\t\t283"}})
      finer.replace(finer.find(from), std::string(from).size(), to);
    WriteFile(folder / "finer.txt", finer);
    WriteFile(folder / "best.txt", ReadFile(folder / "out/best.IN_FM.txt"));
    double ratios[2];
    for (int level = 0; level < 2; ++level) {
      const auto traced = RunTool(std::string("trace ") + (level == 0 ? "best" : "finer") +
                                      ".txt --quiet --json -o level.XLS",
                                  folder);
      ratios[level] = nlohmann::json::parse(traced.out)["ratio"].get<double>();
    }
    // The row: the constraint, the best's ratio and the finer level's.
    const size_t row = summary.find("  ratio >= " + std::string(bound) + " ",
                                    summary.find("Sampling error of the best design"));
    ASSERT_NE(row, std::string::npos) << summary;
    std::istringstream cells(summary.substr(row + 12 + std::string(bound).size()));
    double best = 0, atFiner = 0;
    cells >> best >> atFiner;
    EXPECT_NEAR(best, ratios[0], 1e-5);
    EXPECT_NEAR(atFiner, ratios[1], 1e-5);
    const bool flagged =
        std::abs(ratios[0] - std::stod(bound)) <= 2 * std::abs(ratios[0] - ratios[1]);
    EXPECT_EQ(summary.find("Flagged: ratio >= " + std::string(bound) +
                           " holds only within its sampling error") != std::string::npos,
              flagged)
        << summary;
    anyFlagged = anyFlagged || flagged;
    EXPECT_NE(result.out.find(summary), std::string::npos);
  }
  EXPECT_TRUE(anyFlagged) << "a bound at the best design's ratio must be flagged";
}

// A search of the back surface's distance to the screen (C22) traces every
// design on from the rays kept on the back surface: the best design's report is
// still its full run's.
TEST(OptimizeCommand, DesignsTracedOnFromKeptRaysGiveTheirFullRunsReports) {
  TempFolder folder;
  WriteFile(folder / "sheet.txt", kLensSheet);
  const auto result = RunTool(
      "optimize sheet.txt --vary C22=20:40 --goal target.efficiency --target 3x3 --evals 6 "
      "--allow-crossing --quiet "
      "-o out",
      folder);
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string best = ReadFile(folder / "out/best.IN_FM.txt");
  ASSERT_NE(best, kLensSheet);
  WriteFile(folder / "best.txt", best);
  EXPECT_EQ(ReadFile(folder / "out/best.OUT_M.XLS"),
            testing::ReportOfRunSimulation(folder / "best.txt", folder));
}

// The example redesigned for a 14.2 x 10.7 mm panel by its condenser, on fewer
// rays: searched for the most light on the panel, the condenser's surfaces
// cross below its rays, which the search keeps only when told to.
TEST(OptimizeCommand, KeepsTheLensesFromCrossingBelowTheirRaysUnlessAllowed) {
  TempFolder folder;
  std::string sheet = ReadFile(ILLUMTRACE_TEST_DATA "/../examples/IN_FM.txt");
  for (const auto& [row, text] : {std::pair{4, "40"}, {5, "20"}, {8, "4"}, {9, "2"}})
    sheet = ReplaceCellText(sheet, row, 2, text);
  WriteFile(folder / "sheet.txt", sheet);
  const std::string search =
      "optimize sheet.txt --target 14.2x10.7 --goal target.efficiency --vary B26=0.002:0.03 "
      "--vary B27=-0.03:-0.002 --vary C27=50:150 --vary C26=5:30 --evals 40 --quiet";
  const auto crossed = RunTool(search + " --allow-crossing -o crossed", folder);
  ASSERT_EQ(crossed.status, 0) << crossed.err;
  EXPECT_NE(crossed.out.find("Lens edge: surfaces 6 \"Condenser front\" and 7 \"Condenser back\" "
                             "cross below their rays"),
            std::string::npos)
      << crossed.out;
  const auto kept = RunTool(search + " -o kept", folder);
  ASSERT_EQ(kept.status, 0) << kept.err;
  EXPECT_NE(kept.out.find("subject to lens.min_edge_mm >= 0"), std::string::npos) << kept.out;
  EXPECT_EQ(kept.out.find("cross below their rays"), std::string::npos) << kept.out;
  for (const auto& [name, result] : {std::pair{"crossed", &crossed}, {"kept", &kept}}) {
    SCOPED_TRACE(name);
    const bool allowed = result == &crossed;
    const CsvTable history = ReadCsv(folder / (std::string(name) + "/history.csv"));
    // The best design is the history's row of the summary's evaluation.
    const size_t at = result->out.find("best (evaluation ") + 17;
    const size_t best = std::stoul(result->out.substr(at)) - 1;
    EXPECT_EQ(history.At(best, "lens.crossings"), allowed ? "1" : "0");
    EXPECT_EQ(std::stod(history.At(best, "lens.min_edge_mm")) < 0, allowed);
  }
}

TEST(OptimizeCommand, FailsWhereNoDesignMeetsTheConstraintsAndKeepsTheLeastMiss) {
  TempFolder folder;
  WriteFile(folder / "sheet.txt", kLensSheet);
  const auto result = RunTool(
      "optimize sheet.txt --vary C20=14:30 --goal ratio --constraint 'ratio>=2' --evals 5 -o out",
      folder);
  EXPECT_EQ(result.status, 1);
  // The whole error text is compared, so any further line there fails the test. Although the
  // status is 1, the history, the summary and the best report must still be written.
  EXPECT_EQ(result.err, "illumtrace optimize: no design traced meets the constraints\n");
  const CsvTable history = ReadCsv(folder / "out/history.csv");
  // An empty history would pass the loop below without checking anything.
  ASSERT_FALSE(history.rows.empty());
  for (size_t row = 0; row < history.rows.size(); ++row)
    EXPECT_EQ(history.At(row, "feasible"), "no");
  EXPECT_NE(ReadFile(folder / "out/summary.txt").find("No design traced meets the constraints"),
            std::string::npos);
  EXPECT_TRUE(testing::fs::is_regular_file(folder / "out/best.OUT_M.XLS"));
}

// A second search into the folder of a first replaces its files only with
// --force, and never where the folder holds a file of another kind.
TEST(OptimizeCommand, KeepsTheResultsOfTwoSearchesApart) {
  TempFolder folder;
  WriteFile(folder / "sheet.txt", kLensSheet);
  const std::string search =
      "optimize sheet.txt --vary C20=14:30 --goal ratio --evals 2 --allow-crossing -o out "
      "--png out/fig";
  ASSERT_EQ(RunTool(search, folder).status, 0);
  const auto again = RunTool(search, folder);
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("out holds the files of an earlier optimisation (best.IN_FM.txt and 5 "
                           "more): give --force"),
            std::string::npos)
      << again.err;
  const auto forced = RunTool(search + " --force", folder);
  EXPECT_EQ(forced.status, 0) << forced.err;
  WriteFile(folder / "out/notes.txt", "mine");
  const auto foreign = RunTool(search + " --force", folder);
  EXPECT_EQ(foreign.status, 1);
  EXPECT_NE(foreign.err.find("out holds notes.txt, which no optimisation writes"),
            std::string::npos)
      << foreign.err;
  EXPECT_EQ(ReadFile(folder / "out/notes.txt"), "mine");
}

TEST(OptimizeCommand, RefusesBeforeTracingAnything) {
  TempFolder folder;
  WriteFile(folder / "sheet.txt", kLensSheet);
  struct Case {
    const char* arguments;
    int status;
    const char* message;
  };
  // Cases with 64 are wrong on the command line alone. Those with 1 are well formed but don't fit
  // this sheet: C9 holds a count, for example, and J21 lies beyond the index columns that NSET = 1
  // allows.
  const Case cases[] = {
      {"--goal ratio", 64, "missing --vary CELL=LO:HI"},
      {"--vary C20=10:30", 64, "missing --goal KEY"},
      {"--vary C20=10 --goal ratio", 64, "expected CELL=LO:HI"},
      {"--vary 20C=1:2 --goal ratio", 64, "'20C' is no cell name such as C23"},
      {"--vary C20=30:10 --goal ratio", 64, "LO must lie below HI"},
      {"--vary C20=10:10 --goal ratio", 64, "LO must lie below HI"},
      {"--vary C20=10:inf --goal ratio", 64, "LO and HI must be finite numbers"},
      {"--vary C20=10:30 --vary C20=1:2 --goal ratio", 64, "--vary C20 is given twice"},
      {"--vary C20=10:30 --goal brightness", 64, "unknown figure 'brightness'; choose one of"},
      {"--vary C20=10:30 --goal target.efficiency", 64, "needs --target WxH"},
      {"--vary C20=10:30 --goal ratio --constraint 'ixy.peak>0'", 64, "expected KEY>=V or KEY<=V"},
      {"--vary C20=10:30 --goal ratio --constraint 'ixy.peak>=x'", 64, "must be a finite number"},
      {"--vary C20=10:30 --goal ratio --constraint 'glow>=1'", 64, "unknown figure 'glow'"},
      {"--vary C20=10:30 --goal ratio --method newton", 64, "choose local or global"},
      {"--vary C20=10:30 --goal ratio --evals 0", 64, "--evals takes a whole number"},
      {"--vary C9=4:8 --goal ratio", 1,
       "C9 (SRC_NPHI) is read as a whole number (a count, a type code or a watched cell)"},
      {"--vary B16=1:20 --goal ratio", 1, "B16 (NSET) is read as a whole number"},
      {"--vary J21=1:2 --goal ratio", 1,
       "J21 is never read for this sheet: NSET = 1 ends the index columns at I"},
      {"--vary D3=1:2 --goal ratio", 1, "D3 is never read for this sheet: it is free for labels"},
      {"--vary C20=10:30 --goal ratio --force", 64, "--force needs -o DIR"},
  };
  for (const Case& c : cases) {
    // All but the last case write into out, were they not refused.
    const std::string output = std::string(c.arguments).ends_with("--force") ? "" : " -o out";
    const auto result = RunTool(std::string("optimize sheet.txt ") + c.arguments + output, folder);
    EXPECT_EQ(result.status, c.status) << c.arguments << "\n" << result.err;
    EXPECT_EQ(result.err.find("illumtrace optimize: "), 0u) << c.arguments << "\n" << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.arguments << "\n" << result.err;
    // A status 64 refusal prints two lines and a status 1 refusal just one.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), c.status == 64 ? 2 : 1)
        << result.err;
    EXPECT_EQ(result.out, "") << c.arguments;
    // The output folder must not even be created, which shows that the refusal comes before any
    // result is written.
    EXPECT_FALSE(testing::fs::exists(folder / "out")) << c.arguments;
  }
}

// The files of a search, by name.
std::map<std::string, std::string> FilesIn(const testing::fs::path& folder) {
  // The map sorts by name, so the order in which the directory lists its entries doesn't matter.
  // Comparing two maps compares both the names and the full contents.
  std::map<std::string, std::string> files;
  for (const auto& entry : testing::fs::directory_iterator(folder))
    files[entry.path().filename().string()] = ReadFile(entry.path());
  return files;
}

// Varies a second cell as well, I21, the lens's index of 1.5. The output paths are relative, so
// the same command can run in different folders.
const std::string kGlobalSearch = std::string(kSearch) +
                                  " --vary I21=1.4:1.6 --method global --evals 24 -o out "
                                  "--png out/fig --svg out/fig";

TEST(OptimizeCommand, GivesTheSameFilesEveryTime) {
  TempFolder first;
  TempFolder second;
  for (const TempFolder* folder : {&first, &second}) {
    WriteFile(*folder / "sheet.txt", kLensSheet);
    const auto result = RunTool(kGlobalSearch, *folder);
    ASSERT_EQ(result.status, 0) << result.err;
  }
  const auto files = FilesIn(first.path() / "out");
  EXPECT_EQ(files.size(), 8u);  // sheet, report, history, summary, two figures in two formats
  EXPECT_EQ(FilesIn(second.path() / "out"), files);
}

// Two ranks on this machine write what one process writes, byte for byte.
TEST(OptimizeCommand, SharesTheSearchAmongMpiRanks) {
  if (!testing::MpirunInstalled())
    GTEST_SKIP() << "mpirun is not installed (Debian: openmpi-bin)";
  TempFolder alone;
  TempFolder shared;
  for (const TempFolder* folder : {&alone, &shared}) WriteFile(*folder / "sheet.txt", kLensSheet);
  // mpirun has to come before the tool's path, so both commands are full shell lines given to
  // RunInFolder instead of RunTool.
  const std::string search = std::string("'") + ILLUMTRACE_CLI + "' " + kGlobalSearch;
  const auto one = RunInFolder(search, alone);
  ASSERT_EQ(one.status, 0) << one.err;
  const auto two = RunInFolder(testing::OnMpiRanks(2) + search, shared);
  ASSERT_EQ(two.status, 0) << two.err;
  EXPECT_EQ(FilesIn(shared.path() / "out"), FilesIn(alone.path() / "out"));
}

// A search whose first design, the sheet's own, traces no ray at all: FAN_TH1
// equals FAN_TH0, and a ring of 200 · sin 0.002 directions holds none. The
// next design, a tenth of the range further, traces for many minutes. Ctrl-C,
// SIGTERM and SIGHUP each stop it there.
TEST(OptimizeCommand, KeepsTheBestSoFarWhenInterruptedOrTerminated) {
  TempFolder folder;
  std::string sheet = kLensSheet;
  // Both angles become 0.002, which makes the first design trace nothing. The three counts are
  // raised so that the next design is slow: SRC_NPHI times SRC_NZ goes from 32 to 1,000,000. Each
  // text must occur in kLensSheet, or replace throws.
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"FAN_TH0\t\t0.1", "FAN_TH0\t\t0.002"},
        {"FAN_TH1\t\t0.5", "FAN_TH1\t\t0.002"},
        {"FAN_NTH\t\t20", "FAN_NTH\t\t100"},
        {"SRC_NPHI\t\t8", "SRC_NPHI\t\t100"},
        {"SRC_NZ\t\t4", "SRC_NZ\t\t10000"}})
    sheet.replace(sheet.find(from), from.size(), to);
  WriteFile(folder / "sheet.txt", sheet);
  WriteFile(folder / "best.txt", sheet);
  const std::string report = testing::ReportOfRunSimulation(folder / "best.txt", folder);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    // The signal's number names the output and scratch folders, so no round meets the files of
    // another.
    const std::string out = "out-" + std::to_string(signal);
    const std::string scratch = folder / ("scratch-" + std::to_string(signal));
    testing::fs::create_directory(scratch);
    const pid_t tool = testing::StartTool({"optimize", folder / "sheet.txt", "--vary",
                                           "C4=0.002:1.5", "--goal", "ratio", "-o", folder / out},
                                          folder / "summary.txt", {"TMPDIR=" + scratch});
    ASSERT_GT(tool, 0);
    // The tracer's sheet holds the second design once the first is done.
    const auto secondDesignStarted = [&] {
      for (const auto& tracer : testing::fs::directory_iterator(scratch)) {
        const std::string traced = ReadFile(tracer.path() / "IN_FM.txt");
        const size_t value = traced.find("FAN_TH1\t\t");
        const size_t end = traced.find("\r\n", value);
        // The line end must be there too: a sheet caught half written could show a cut-off value
        // and be taken for the second design. An empty scratch folder gives false, and the wait
        // goes on.
        if (value != std::string::npos && end != std::string::npos &&
            traced.substr(value, end - value) != "FAN_TH1\t\t0.002")
          return true;
      }
      return false;
    };
    // A signal sent before this point could arrive while there is still no finished design to
    // keep.
    ASSERT_TRUE(testing::WaitWhileRunning(tool, secondDesignStarted)) << signal;
    kill(tool, signal);
    int status = 0;
    ASSERT_EQ(waitpid(tool, &status, 0), tool);
    // The tool must exit by itself and not die of the signal. The status is 130 for all three, not
    // 128 plus the signal's number, which would be 143 for SIGTERM.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << signal << ": " << status;
    EXPECT_EQ(ReadFile(folder / (out + "/best.IN_FM.txt")), sheet) << signal;
    EXPECT_EQ(ReadFile(folder / (out + "/best.OUT_M.XLS")), report) << signal;
    const CsvTable history = ReadCsv(folder / (out + "/history.csv"));
    // Only the finished first design is recorded; the one cut short leaves no row.
    ASSERT_EQ(history.rows.size(), 1u) << signal;
    EXPECT_EQ(history.At(0, "C4"), "0.002");
    EXPECT_NE(ReadFile(folder / "summary.txt").find("Evaluations: 1 (interrupted)"),
              std::string::npos)
        << signal;
    EXPECT_TRUE(testing::fs::is_empty(scratch)) << "the tracer's folder is removed";
  }
}

}  // namespace
}  // namespace illumtrace::cli
