// Runs `illumtrace sweep` as a user does: the variants' reports against the
// library's run on sheets edited by hand, the grid, the refusals, an interrupted
// sweep, and the same sweep shared among two MPI ranks.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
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
using testing::fs::path;

// A lamp, a biconvex lens of index 1.5 (I21) and a screen; the source row's
// DIST (C20) moves the lens.
constexpr const char* kLensSheet =
    "lens sheet\r\n\r\n"
    "FAN_TH0\t\t0.1\r\nFAN_TH1\t\t0.5\r\nFAN_DENS\t\t40\r\nFAN_NTH\t\t4\r\n"
    "SRC_R\t\t1\r\nSRC_L\t\t2\r\nSRC_NPHI\t\t4\r\nSRC_NZ\t\t2\r\n"
    "BIN_XY\t\t1\r\nBIN_UV\t\t0.05\r\nP_I P_J\t\t20\t20\r\n\r\n"
    "NSURF\t3\r\nNSET\t1\r\n\r\n\r\n\r\n"
    "source\t0\t20\t0\t0\t0\t0\t0\t1\r\n"
    "lens\t0.05\t5\t0\t0\t1\t0\t0\t1.5\r\n"
    "back\t-0.05\t30\t0\t0\t1\t0\t0\t1\r\n"
    "screen\t0\t0\t0\t0\t1\t0\t0\t1\r\n";

// The library's report for the sheet's text.
std::string ReportOfSheet(const std::string& sheet, const TempFolder& folder) {
  // Each call writes its sheet over the same edited.txt, so a report has to be taken before the
  // next sheet is written. The tests' own sheet.txt keeps its text, which matters to a test that
  // reads it back later.
  WriteFile(folder / "edited.txt", sheet);
  return testing::ReportOfRunSimulation(folder / "edited.txt", folder);
}

// Splits the table into whole rows, heading first, so row v of the result is variant v. Fields are
// not parted: the tests compare the start of a row or search it for a column.
std::vector<std::string> CsvLines(const std::string& csv) {
  std::vector<std::string> lines;
  std::istringstream in(csv);
  // getline stops at the line feed and leaves the carriage return, and substr drops that last
  // character. A line ending in a bare line feed would lose a character of its own text. An empty
  // line stays empty, since size() - 1 wraps to npos.
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.size() - 1));
  return lines;
}

TEST(SweepCommand, GivesTheServersReportsOfTheEditedSheets) {
  TempFolder folder;
  WriteFile(folder / "sheet.txt", kLensSheet);
  // 10:30:3 counts values, not steps of a given width: both ends are included, so the variants
  // hold 10, 20 and 30. The middle one is the sheet's own distance, so its sheet must come out
  // unchanged.
  const auto result = RunTool("sweep sheet.txt --cell C20=10:30:3 -o out --png out/plot", folder);
  ASSERT_EQ(result.status, 0) << result.err;
  // Warnings go to this stream as well, so an empty one also shows that the sheet and the range
  // gave no cause for any.
  EXPECT_EQ(result.err, "");
  const char* distances[] = {"10", "20", "30"};
  const std::vector<std::string> table = CsvLines(ReadFile(folder / "out/sweep.csv"));
  // The heading and three variants.
  ASSERT_EQ(table.size(), 4u);
  for (int v = 0; v < 3; ++v) {
    // The row's label is part of the text searched for, because 20 alone also stands in the P_I
    // P_J row. The rest of the sheet, its CR LF line ends included, must come back byte for byte.
    const std::string sheet =
        Edited(kLensSheet, "source\t0\t20\t", std::string("source\t0\t") + distances[v] + "\t");
    const std::string stem = folder / ("out/variant-" + std::to_string(v + 1));
    EXPECT_EQ(ReadFile(stem + ".IN_FM.txt"), sheet) << distances[v];
    const std::string report = ReadFile(stem + ".OUT_M.XLS");
    EXPECT_EQ(report, ReportOfSheet(sheet, folder)) << distances[v];
    // The row: variant, value, then the totals as the report writes them.
    const size_t total = report.find("\t\t") + 2;
    // A result of 0 from find means the row starts with the text. The slice runs from the first
    // double tab to the first carriage return of the whole report, so it relies on that double tab
    // standing in the report's first line. For variant 2 the row must start with "2,20," and then
    // that text and a comma.
    EXPECT_EQ(table[v + 1].find(std::to_string(v + 1) + "," + distances[v] + "," +
                                report.substr(total, report.find('\r') - total) + ","),
              0u)
        << table[v + 1];
  }
  EXPECT_NE(result.out.find("C20  DIST of the source row (source) to surface 1: 10 to 30, 3 values"), std::string::npos)
      << result.out;
  EXPECT_TRUE(testing::fs::is_regular_file(folder / "out/plot-ratio.png"));
}

TEST(SweepCommand, SweepsAGridOfTwoCellsAndWarnsAsCheckDoes) {
  TempFolder folder;
  // A number beside FAN_TH0, which the server never reads: check warns about it.
  WriteFile(folder / "sheet.txt", Edited(kLensSheet, "FAN_TH0\t\t0.1", "FAN_TH0\t\t0.1\t7"));
  // A dotted figure key goes into the plot's file name as it is: prefix out/map and
  // field.uniformity.cv give out/map-field.uniformity.cv.svg.
  const auto result = RunTool(
      "sweep sheet.txt --cell C20=10:30:3 --cell I21=1.4:1.6:2 --figure field.uniformity.cv -o out "
      "--svg out/map",
      folder);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("warning: D3 holds '7', which the server never reads"),
            std::string::npos)
      << result.err;
  const std::vector<std::string> table = CsvLines(ReadFile(folder / "out/sweep.csv"));
  // The heading and 3 x 2 variants.
  ASSERT_EQ(table.size(), 7u);
  // The cell given first on the command line varies slowest. With i and j counted from 0 for C20
  // and I21, the variant is 2i + j + 1: C20 = 20 and I21 = 1.6 have i = 1 and j = 1, which makes
  // variant 4.
  const char* expectedStarts[] = {"1,10,1.4,", "2,10,1.6,", "3,20,1.4,",
                                  "4,20,1.6,", "5,30,1.4,", "6,30,1.6,"};
  for (int v = 0; v < 6; ++v) EXPECT_EQ(table[v + 1].find(expectedStarts[v]), 0u) << table[v + 1];
  // Variant 5 is C20 = 30 with I21 = 1.4. The edits start from the file and not from kLensSheet,
  // so the stray 7 in D3 must survive into the variant's sheet. The second edit finds the lens row
  // by its ending, as no other row ends in 1.5.
  const std::string sheet =
      Edited(Edited(ReadFile(folder / "sheet.txt"), "source\t0\t20\t", "source\t0\t30\t"),
             "\t0\t0\t1.5\r\n", "\t0\t0\t1.4\r\n");
  EXPECT_EQ(ReadFile(folder / "out/variant-5.IN_FM.txt"), sheet);
  EXPECT_EQ(ReadFile(folder / "out/variant-5.OUT_M.XLS"), ReportOfSheet(sheet, folder));
  EXPECT_NE(ReadFile(folder / "out/map-field.uniformity.cv.svg").find("<svg"), std::string::npos);
}

TEST(SweepCommand, OnATargetPlotsItsEfficiencyAndTabulatesEveryFigure) {
  TempFolder folder;
  WriteFile(folder / "sheet.txt", kLensSheet);
  // No --figure is given, so the printed columns and the plotted target.efficiency are what a
  // target brings by itself.
  const auto result =
      RunTool("sweep sheet.txt --cell C20=10:30:3 --target 6x6@0,1 -o out --png out/plot", folder);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("variant  C20     ratio  target.efficiency  target.nine_point.min_max"
                            "  target.cells.cv\n"),
            std::string::npos)
      << result.out;
  const std::vector<std::string> table = CsvLines(ReadFile(folder / "out/sweep.csv"));
  EXPECT_EQ(table[0].find("variant,C20,total,passed,ratio,target.efficiency,"), 0u) << table[0];
  EXPECT_NE(table[0].find(",field.uniformity.cv,"), std::string::npos);
  // Every figure on the target, and a column for each that may be only a bound.
  EXPECT_EQ(std::count(table[0].begin(), table[0].end(), ','), 37);
  EXPECT_NE(table[0].find(",field.width_mm,field.width_mm.bound,"), std::string::npos);
  EXPECT_TRUE(testing::fs::is_regular_file(folder / "out/plot-target.efficiency.png"));
  EXPECT_EQ(result.err, "");

  // A target 50 mm wide about x = 0 reaches 25 mm to either side. That is worth a warning but no
  // refusal, so the status stays 0. The command also shows that a sweep runs without -o.
  const auto wide = RunTool("sweep sheet.txt --cell C20=10:30:2 --target 50x2", folder);
  EXPECT_EQ(wide.status, 0) << wide.err;
  EXPECT_NE(wide.err.find("warning: the target 50 x 2 mm at x 0, y 0 mm reaches beyond the"),
            std::string::npos)
      << wide.err;
}

TEST(SweepCommand, RefusesBeforeTracingAnything) {
  TempFolder folder;
  WriteFile(folder / "sheet.txt", kLensSheet);
  struct Case {
    const char* arguments;
    int status;
    const char* message;
  };
  // Status 64 stands for a wrong command line, which can be told without opening a file; status 1
  // for what the sheet or the file system rules out. For C9=1:4:3 the spacing is (4 - 1) / (3 - 1)
  // = 1.5, so the second value is 2.5, which a whole-number cell cannot take.
  const Case cases[] = {
      {"sweep sheet.txt", 64, "missing --cell CELL=FROM:TO:STEPS"},
      {"sweep sheet.txt --cell C20=1:2", 64, "expected CELL=FROM:TO:STEPS"},
      {"sweep sheet.txt --cell 20C=1:2:2", 64, "'20C' is no cell name such as C23"},
      {"sweep sheet.txt --cell C20=1:2:2 --cell C20=3:4:2", 64, "--cell C20 is given twice"},
      {"sweep sheet.txt --cell C3=0:1:2 --cell C4=0:1:2 --cell C7=0:1:2", 64, "at most two"},
      {"sweep sheet.txt --cell C20=1:2:2 --figure brightness", 64, "unknown figure 'brightness'"},
      {"sweep sheet.txt --cell C20=1:2:2 --figure target.spill", 64,
       "the figure target.spill needs --target WxH"},
      {"sweep sheet.txt --cell C20=1:2:2 --target 6x", 64, "--target '6x': the width and"},
      {"sweep sheet.txt --cell J21=1:2:2", 1,
       "J21 is never read for this sheet: NSET = 1 ends the index columns at I"},
      {"sweep sheet.txt --cell B24=1:2:2", 1,
       "B24 is never read for this sheet: NSURF = 3 ends the surface table at row 23"},
      {"sweep sheet.txt --cell A21=1:2:2", 1, "A21 is never read for this sheet"},
      {"sweep sheet.txt --cell C9=1:4:3", 1,
       "C9 (SRC_NPHI) is read as a whole number, and 2.5 is none"},
      {"sweep missing.txt --cell C20=1:2:2", 1, "cannot read the sheet missing.txt"},
      {"sweep sheet.txt --cell C20=1:2:2 --png nowhere/plot", 1,
       "cannot write the figure nowhere/plot-ratio.png"},
  };
  for (const Case& c : cases) {
    // All cases share one folder and one out, so a case that left files there could change the
    // outcome of those after it.
    const auto result = RunTool(std::string(c.arguments) + " -o out", folder);
    EXPECT_EQ(result.status, c.status) << c.arguments << "\n" << result.err;
    EXPECT_EQ(result.err.find("illumtrace sweep: "), 0u) << c.arguments;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.arguments << "\n" << result.err;
    EXPECT_EQ(result.out, "") << c.arguments;
    // These ranges have two or three values, so the first report would be named variant-1, without
    // a leading zero.
    EXPECT_FALSE(testing::fs::exists(folder / "out/variant-1.OUT_M.XLS")) << c.arguments;
  }
}

// A sweep into the folder of an earlier one would mix their results: it is
// refused, or with --force the earlier sweep's files go first; a folder that
// holds anything else is refused even then. The variants' files are numbered
// from 1 with leading zeros to the width of the last, as the help says.
TEST(SweepCommand, KeepsTheResultsOfTwoSweepsApart) {
  TempFolder folder;
  WriteFile(folder / "sheet.txt", kLensSheet);
  // Eleven values are the fewest that need two digits, which brings in the leading zero.
  const std::string eleven = "sweep sheet.txt --cell C20=10:30:11 -o out --png out/plot";
  ASSERT_EQ(RunTool(eleven, folder).status, 0);
  std::vector<std::string> expected{"plot-ratio.png", "sweep.csv"};
  for (int v = 1; v <= 11; ++v) {
    const std::string stem = (v < 10 ? "variant-0" : "variant-") + std::to_string(v);
    expected.push_back(stem + ".IN_FM.txt");
    expected.push_back(stem + ".OUT_M.XLS");
  }
  // Vectors compare in order, so the names built by number have to be sorted as the folder's
  // listing is.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(testing::EntriesOf(folder / "out"), expected);
  EXPECT_NE(RunTool("sweep --help", folder).out.find("(variant-01 to variant-11)"),
            std::string::npos);

  // This sweep's names differ from those of the first: variant-1 for variant-01, and map-ratio.svg
  // for plot-ratio.png. Overwriting alone would therefore leave old files behind, and the exact
  // listing after --force would show them.
  const std::string three = "sweep sheet.txt --cell C20=10:30:3 -o out --svg out/map";
  const auto refused = RunTool(three, folder);
  EXPECT_EQ(refused.status, 1);
  // The first sweep left 2 x 11 variant files, the table and the plot, 24 in all: one is named and
  // 23 are counted.
  EXPECT_EQ(refused.err,
            "illumtrace sweep: out holds the files of an earlier sweep (plot-ratio.png and 23 "
            "more): give --force to remove them first, or name a new or empty folder\n");
  EXPECT_EQ(testing::EntriesOf(folder / "out"), expected) << "nothing is removed";

  const auto forced = RunTool(three + " --force", folder);
  ASSERT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(
      testing::EntriesOf(folder / "out"),
      (std::vector<std::string>{"map-ratio.svg", "sweep.csv", "variant-1.IN_FM.txt",
                                "variant-1.OUT_M.XLS", "variant-2.IN_FM.txt", "variant-2.OUT_M.XLS",
                                "variant-3.IN_FM.txt", "variant-3.OUT_M.XLS"}));

  // One foreign file is enough for a refusal, and the sweep's own files must still be there
  // afterwards, so the folder has to be judged before anything is removed.
  WriteFile(folder / "out/notes.txt", "my notes");
  const auto foreign = RunTool(three + " --force", folder);
  EXPECT_EQ(foreign.status, 1);
  EXPECT_EQ(foreign.err,
            "illumtrace sweep: out holds notes.txt, which no sweep writes: name a new or empty "
            "folder for the sweep\n");
  EXPECT_EQ(ReadFile(folder / "out/notes.txt"), "my notes");
  EXPECT_TRUE(testing::fs::exists(folder / "out/sweep.csv"));
  // Without -o there is no folder to clear, so --force alone is a wrong command line.
  EXPECT_EQ(RunTool("sweep sheet.txt --cell C20=10:30:3 --force", folder).status, 64);
}

// Ctrl-C in a sweep of 40 slow variants: the variants done are kept, and the
// table says it is partial.
TEST(SweepCommand, KeepsThePartialTableWhenInterrupted) {
  TempFolder folder;
  // The finer source and fan make each variant slow enough for the signal to arrive while later
  // ones are still to be traced.
  WriteFile(folder / "sheet.txt", Edited(Edited(kLensSheet, "SRC_NZ\t\t2", "SRC_NZ\t\t4000"),
                                         "FAN_DENS\t\t40", "FAN_DENS\t\t400"));
  // The test needs the process id to send a signal while the tool runs. What the tool prints is
  // read from table.txt once it has ended.
  const pid_t tool = testing::StartTool(
      {"sweep", folder / "sheet.txt", "--cell", "C20=10:30:40", "-o", folder / "out"},
      folder / "table.txt");
  ASSERT_GT(tool, 0);
  int status = 0;
  bool ended = false;
  // Waits for the first report, named variant-01 since 40 has two digits, for five minutes at
  // most. WNOHANG lets the loop notice a tool that ended early; that call also reaps it, so the
  // assertion on ended must come before the kill and the second waitpid.
  for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
       !testing::fs::exists(folder / "out/variant-01.OUT_M.XLS") && !ended &&
       std::chrono::steady_clock::now() < deadline;) {
    ended = waitpid(tool, &status, WNOHANG) == tool;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_FALSE(ended) << "the sweep ended before its first variant was done";
  kill(tool, SIGINT);
  ASSERT_EQ(waitpid(tool, &status, 0), tool);
  // 130 is 128 + 2, the number of SIGINT. WIFEXITED requires that the tool caught the signal and
  // exited by itself, as it must to write its partial table.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
  const std::vector<std::string> table = CsvLines(ReadFile(folder / "out/sweep.csv"));
  const size_t done = table.size() - 1;
  ASSERT_GE(done, 1u);
  EXPECT_LT(done, 40u);
  // The rows kept must be variants 1 to done without a gap, each with its report on disk.
  for (size_t v = 1; v <= done; ++v) {
    const std::string stem = (v < 10 ? "out/variant-0" : "out/variant-") + std::to_string(v);
    EXPECT_EQ(table[v].find(std::to_string(v) + ","), 0u);
    EXPECT_TRUE(testing::fs::is_regular_file(folder / (stem + ".OUT_M.XLS"))) << stem;
  }
  EXPECT_NE(ReadFile(folder / "table.txt")
                .find("Partial: interrupted with " + std::to_string(done) + " of 40 variants"),
            std::string::npos);
}

// Two ranks on this machine write what one process writes, byte for byte.
TEST(SweepCommand, SharesTheVariantsAmongMpiRanks) {
  if (!testing::MpirunInstalled())
    GTEST_SKIP() << "mpirun is not installed (Debian: openmpi-bin)";
  TempFolder alone;
  TempFolder shared;
  // The path is quoted for the shell, while the sheet and the output are relative names. Each run
  // therefore stays in its own folder and prints the same text, which lets the two outputs be
  // compared whole.
  const std::string sweep =
      std::string("'") + ILLUMTRACE_CLI +
      "' sweep sheet.txt --cell C20=10:30:3 --cell I21=1.4:1.6:2 -o out --png out/plot";
  for (const TempFolder* folder : {&alone, &shared}) WriteFile(*folder / "sheet.txt", kLensSheet);
  const auto one = RunInFolder(sweep, alone);
  ASSERT_EQ(one.status, 0) << one.err;
  const auto two = RunInFolder(testing::OnMpiRanks(2) + sweep, shared);
  ASSERT_EQ(two.status, 0) << two.err;
  EXPECT_EQ(two.out, one.out);
  std::vector<std::string> names;
  for (const auto& entry : testing::fs::directory_iterator(alone.path() / "out"))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names.size(), 14u);  // 6 sheets, 6 reports, the table and the plot
  // The plot is left out of the byte comparison; the line after the loop checks that the shared
  // run wrote it.
  for (const std::string& name : names) {
    if (!name.ends_with(".png")) {
      EXPECT_EQ(ReadFile(shared / ("out/" + name)), ReadFile(alone / ("out/" + name))) << name;
    }
  }
  EXPECT_TRUE(testing::fs::is_regular_file(shared / "out/plot-ratio.png"));
}

// A sweep of the back surface's distance to the screen (C22) keeps every ray on
// the back surface once per rank, and each variant traces on from there: its
// report is still the full run's. The progress line, which a rank always draws,
// says what is kept.
TEST(SweepCommand, VariantsTracedOnFromKeptRaysOnTwoMpiRanksGiveTheFullRunsReports) {
  if (!testing::MpirunInstalled())
    GTEST_SKIP() << "mpirun is not installed (Debian: openmpi-bin)";
  TempFolder folder;
  WriteFile(folder / "sheet.txt", kLensSheet);
  const auto result = RunInFolder(
      testing::OnMpiRanks(2) + "'" + ILLUMTRACE_CLI + "' sweep sheet.txt --cell C22=20:40:5 -o out",
      folder);
  ASSERT_EQ(result.status, 0) << result.err;
  // The source in row 20 is surface 0, so C22 belongs to surface 2, the back of the lens. Without
  // this check the test would also pass if each variant were traced in full.
  EXPECT_NE(result.err.find("rays kept on surface 2 ("), std::string::npos) << result.err;
  const char* distances[] = {"20", "25", "30", "35", "40"};
  for (int v = 0; v < 5; ++v) {
    const std::string sheet =
        Edited(kLensSheet, "back\t-0.05\t30\t", std::string("back\t-0.05\t") + distances[v] + "\t");
    EXPECT_EQ(ReadFile(folder / ("out/variant-" + std::to_string(v + 1) + ".OUT_M.XLS")),
              ReportOfSheet(sheet, folder))
        << distances[v];
  }
}

// A job that taskset keeps to one core, started with --bind-to none, is not
// bound by mpirun: its rank traces on that core without a warning.
TEST(SweepCommand, WarnsOfNoBindingWhereTasksetLimitsTheJob) {
  if (std::system("command -v mpirun >/dev/null 2>&1 && command -v taskset >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "mpirun or taskset is not installed (Debian: openmpi-bin, util-linux)";
  if (std::thread::hardware_concurrency() < 2)
    GTEST_SKIP() << "one hardware thread: every share is one core";
  TempFolder folder;
  WriteFile(folder / "sheet.txt", kLensSheet);
  // The caller's sanitizer options are kept and the leak setting is appended after a colon. An
  // unset variable counts as empty, because a null pointer must not reach std::string.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  // taskset limits mpirun and, by inheritance, the rank it starts. Open MPI refuses to run as root
  // unless told otherwise, hence the extra option for that user.
  const auto result = RunInFolder("ASAN_OPTIONS='" + std::string(sanitizer ? sanitizer : "") +
                                      ":detect_leaks=0' taskset -c 0 mpirun -n 1 --bind-to none " +
                                      (geteuid() == 0 ? "--allow-run-as-root '" : "'") +
                                      ILLUMTRACE_CLI + "' sweep sheet.txt --cell C20=10:30:2",
                                  folder);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err.find("bound"), std::string::npos) << result.err;
}

TEST(SweepCommand, RefusesARankWhoseMathematicsGivesOtherBits) {
  // An empty text means the second kind of mathematics can be had here; otherwise the text is the
  // reason shown for skipping.
  if (const std::string why = testing::WhyNoOtherMathematics(); !why.empty())
    GTEST_SKIP() << why;
  TempFolder folder;
  WriteFile(folder / "sheet.txt", kLensSheet);
  const std::string sweep =
      std::string("'") + ILLUMTRACE_CLI + "' sweep sheet.txt --cell C20=10:30:3 -o out";
  // The colon parts two programs of one MPI job. The ordinary command comes first and is rank 0,
  // the one with other mathematics is rank 1, and so the message must name rank 1.
  const auto refused = RunInFolder(
      testing::OnMpiRanks(1) + sweep + " : -n 1 " + testing::WithOtherMathematics(sweep), folder);
  EXPECT_EQ(refused.status, 1);
  // mpirun's own lines about the status may come first.
  EXPECT_NE(refused.err.find("illumtrace sweep: rank 1 ("), std::string::npos) << refused.err;
  EXPECT_FALSE(testing::fs::exists(folder / "out/variant-1.OUT_M.XLS"));
}

}  // namespace
}  // namespace illumtrace::cli
