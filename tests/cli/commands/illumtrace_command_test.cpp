// Runs the built illumtrace tool as a user does and checks its exit statuses,
// messages and files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/cli_test_support.h"

namespace illumtrace::cli {
namespace {

using testing::kSmallSheet;
using testing::ReadFile;
using testing::ReportOfRunSimulation;
using testing::RunTool;
using testing::StartTool;
using testing::TempFolder;
using testing::WriteFile;
using testing::fs::path;

// Returns the sheets lying directly in the fixtures folder, in whatever order the file system
// lists them. The caller must neither rely on that order nor take an empty list for a pass, since
// a loop over no sheets would check nothing.
std::vector<path> FixtureSheets() {
  std::vector<path> sheets;
  for (const auto& entry : testing::fs::directory_iterator(ILLUMTRACE_TEST_DATA "/fixtures")) {
    // The dot before IN_FM matters: a sheet needs a case name in front of it, and the fixture test
    // swaps this same ending to find the report kept beside the sheet.
    if (entry.path().string().ends_with(".IN_FM.txt"))
      sheets.push_back(entry.path());
  }
  return sheets;
}

// Runs a table of command lines in one shared folder and checks the status, the stream the text
// goes to and the number of error lines. The test puts no OUT_M.XLS there, so a case that names it
// and expects 64 shows that the command line is judged before the file is opened.
TEST(IllumtraceCommand, AnswersHelpAndWrongCommandLines) {
  TempFolder folder;
  WriteFile(folder / "IN_FM.txt", kSmallSheet);
  // The small sheet sampled finely enough along and around its lamp for check.
  std::string fine = kSmallSheet;
  // The length 11 is the 8 letters of the name, two tabs and the digit. If the small sheet no
  // longer holds this text, find gives npos and replace throws, so the edit cannot be silently
  // skipped.
  fine.replace(fine.find("SRC_NPHI\t\t4"), 11, "SRC_NPHI\t\t8");
  fine.replace(fine.find("SRC_NZ\t\t1"), 9, "SRC_NZ\t\t32");
  WriteFile(folder / "fine.txt", fine);
  WriteFile(folder / "broken.XLS", "not a report\r\n");
  struct Case {
    const char* arguments;
    int status;
    const char* output;  // expected in standard output, or in standard error when it fails
  };
  // Where a case has two things wrong, the expected text settles which one is reported. With
  // broken.XLS and IN_FM.txt given to compare, the first operand's error wins in either order.
  const Case cases[] = {
      {"--help", 0, "Usage: illumtrace COMMAND"},
      {"help", 0, "Usage: illumtrace COMMAND"},
      {"--version", 0, "illumtrace " ILLUMTRACE_VERSION "\n"},
      {"run --help", 0,
       "Usage: illumtrace run SHEET [--dir DIR] [--target WxH[@X,Y]] [--units WHICH]"},
      {"trace -h", 0, "Usage: illumtrace trace SHEET [-o REPORT] [--target WxH[@X,Y]]"},
      {"help figures", 0, "target.efficiency          ratio  higher"},
      {"help trace", 0, "[--threads N]"},
      {"compare --help", 0, "Exit status: 0 the reports are byte for byte the same; 3 they"},
      {"--help", 0, "3 compare found the reports differ"},
      {"view --help", 0, "Exit status:"},
      {"check --help", 0, "Usage: illumtrace check SHEET"},
      {"", 64, "illumtrace: missing COMMAND"},
      {"draw IN_FM.txt", 64, "illumtrace: unknown command 'draw'"},
      {"help draw", 64, "illumtrace help: unknown command 'draw'"},
      {"help view check", 64, "illumtrace help: unexpected operand 'check'"},
      {"view --colour OUT_M.XLS", 64, "illumtrace view: unknown option '--colour'\nTry"},
      {"view OUT_M.XLS --color=sometimes", 64, "--color takes auto, always or never, not"},
      {"check IN_FM.txt --color", 64, "option '--color' needs a value"},
      {"trace IN_FM.txt --png", 64, "option '--png' needs a value"},
      {"view OUT_M.XLS --log=yes", 64, "option '--log' takes no value"},
      {"view OUT_M.XLS --csv", 64, "option '--csv' needs a value"},
      {"trace IN_FM.txt --csv x", 64, "unknown option '--csv'"},
      {"compare broken.XLS", 64, "illumtrace compare: missing B"},
      {"compare", 64, "illumtrace compare: missing A and B"},
      {"compare a b c", 64, "unexpected operand 'c'"},
      {"compare broken.XLS broken.XLS", 1,
       "illumtrace compare: broken.XLS: line 1: expected the Shift-JIS label"},
      {"compare missing.XLS broken.XLS", 1, "cannot read the report missing.XLS"},
      {"trace IN_FM.txt --threads 0", 64, "--threads takes a whole number from 1 to"},
      {"trace IN_FM.txt --threads=2x", 64, "--threads takes a whole number from 1 to"},
      {"check", 64, "illumtrace check: missing SHEET"},
      {"check IN_FM.txt other.txt", 64, "unexpected operand 'other.txt'"},
      {"check missing.txt", 1, "illumtrace check: cannot read the sheet missing.txt: No such file"},
      {"view missing.XLS", 1, "cannot read the report missing.XLS"},
      {"view broken.XLS", 1, "illumtrace view: broken.XLS: line 1: expected the Shift-JIS label"},
      {"view IN_FM.txt", 1,
       "illumtrace view: IN_FM.txt is an input sheet, not a report: 'illumtrace check IN_FM.txt' "
       "shows what the server reads from it, and 'illumtrace trace IN_FM.txt' traces it"},
      {"compare broken.XLS IN_FM.txt", 1, "illumtrace compare: broken.XLS: line 1: expected"},
      {"compare IN_FM.txt broken.XLS", 1, "illumtrace compare: IN_FM.txt is an input sheet"},
      {"run missing.txt", 1, "cannot read the sheet missing.txt"},
      {"run IN_FM.txt --dir missing", 1, "--dir missing is not a folder"},
      {"trace IN_FM.txt -o missing/OUT_M.XLS", 1,
       "cannot write the report missing/OUT_M.XLS: No such file or directory"},
      {"trace IN_FM.txt -o .", 1, "cannot write the report .: Is a directory"},
      {"trace IN_FM.txt --png -", 1,
       "--png - names a device, FIFO or standard output, but the figures are files PREFIX-NAME"},
      {"trace IN_FM.txt --png missing/p", 1,
       "cannot write the figures of --png missing/p in missing: No such file or directory"},
      {"run IN_FM.txt --png IN_FM.txt/p", 1, "in IN_FM.txt: Not a directory"},
      {"view broken.XLS --csv missing/t", 1,
       "cannot write the tables of --csv missing/t in missing"},
      {"compare broken.XLS broken.XLS --svg missing/d", 1, "figures of --svg missing/d in missing"},
      {"view OUT_M.XLS --target 24", 64, "--target '24': expected WxH or WxH@X,Y in mm"},
      {"trace IN_FM.txt --target 0x18", 64, "the width and the height must be numbers above 0"},
      {"run IN_FM.txt --units lux", 64, "--units takes share, relative or report, not 'lux'"},
      {"compare broken.XLS broken.XLS --normalise target", 64,
       "--normalise target needs --target WxH"},
      {"compare broken.XLS broken.XLS --normalise peak", 64, "--normalise takes total or target"},
      {"check fine.txt", 0, "Nothing to warn about."},
      {"check fine.txt --color=always", 0, "Nothing to warn about."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const auto result = RunTool(c.arguments, folder);
    EXPECT_EQ(result.status, c.status) << result.err;
    // A failure must speak on standard error and a success on standard output, so text sent to the
    // wrong stream fails the case even if its words are right.
    const std::string& shown = c.status == 0 ? result.out : result.err;
    EXPECT_NE(shown.find(c.output), std::string::npos) << shown;
    // One line of message; a usage error adds the pointer to --help.
    if (c.status != 0) {
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), c.status == 64 ? 2 : 1)
          << result.err;
    }
  }
}

// Status 2 keeps a sheet that was read but has warnings apart from a clean one (0), an unreadable
// one (1) and a wrong command line (64).
TEST(IllumtraceCommand, CheckExitsWithTwoOnWarnings) {
  TempFolder folder;
  std::string sheet = kSmallSheet;
  sheet.replace(sheet.find("BIN_XY\t\t1"), 9, "BIN_XY\t\t0");
  WriteFile(folder / "IN_FM.txt", sheet);
  const auto result = RunTool("check IN_FM.txt", folder);
  EXPECT_EQ(result.status, 2);
  // The status alone would not tell which warning was raised, so the text is checked for the
  // parameter's name and its cell as well.
  EXPECT_NE(result.out.find("warning: BIN_XY (C11) is 0"), std::string::npos) << result.out;
}

// The example's condenser is thick enough for the rays of the run; 10 mm thick,
// as it once was, its surfaces cross 34.28 mm from the axis, below the rays.
// Its one warning is of its 8 launch points along the lamp.
TEST(IllumtraceCommand, CheckFindsNoLensEdgeInTheExampleButInItsThinnerCondenser) {
  TempFolder folder;
  const std::string example = ReadFile(ILLUMTRACE_TEST_DATA "/../examples/IN_FM.txt");
  WriteFile(folder / "IN_FM.txt", example);
  const auto clean = RunTool("check IN_FM.txt", folder);
  EXPECT_EQ(clean.status, 2);
  EXPECT_NE(clean.out.find("\nwarning: SRC_NZ (C10) is 8: the launch points stand 0.5 mm apart"),
            std::string::npos)
      << clean.out;
  // Starts one character past the start of the SRC_NZ warning, so that warning does not match
  // itself and only a later one can be found.
  EXPECT_EQ(clean.out.find("warning: ", clean.out.find("warning: SRC_NZ") + 1), std::string::npos)
      << clean.out;

  std::string thinner = example;
  // The start of the surface's row up to the tab before its thickness. It has to match the example
  // character for character, because the position of the edit is counted from its end.
  const std::string condenser = "6 Condenser front\t0.00833333\t";
  const size_t thickness = thinner.find(condenser) + condenser.size();
  // Replaces everything up to the next tab, however many digits the example's thickness has, so
  // the columns after it stay in place.
  thinner.replace(thickness, thinner.find('\t', thickness) - thickness, "10");
  WriteFile(folder / "IN_FM.txt", thinner);
  const auto warned = RunTool("check IN_FM.txt", folder);
  // The status is 2 for the thick condenser too, because of the SRC_NZ warning, so only the
  // message below tells the two sheets apart. Its rows follow from surface n standing in row 20 +
  // n: surface 6 in row 26, surface 7 in row 27.
  EXPECT_EQ(warned.status, 2);
  EXPECT_NE(warned.out.find("warning: surface 6 \"Condenser front\" (row 26) and surface 7 "
                            "\"Condenser back\" (row 27) cross 34.28 mm from the axis"),
            std::string::npos)
      << warned.out;
}

// trace and run write check's warnings to standard error before they trace the
// sheet as they would without them; --quiet leaves them out.
TEST(IllumtraceCommand, TraceAndRunWarnBeforeTracingUnlessQuiet) {
  TempFolder folder;
  std::string sheet = kSmallSheet;
  // Puts text behind the number without changing its value: the cell still reads 1, so the sheet
  // earns a warning and can be traced all the same.
  sheet.replace(sheet.find("SRC_L\t\t1"), 8, "SRC_L\t\t1mm");
  WriteFile(folder / "IN_FM.txt", sheet);
  const std::string warning =
      "warning: SRC_L in C8: '1mm' reads 1: the text 'mm' after the number is ignored\n";

  const auto warned = RunTool("trace IN_FM.txt -o warned.XLS", folder);
  ASSERT_EQ(warned.status, 0) << warned.err;
  // Compares the whole of standard error, so a second warning or any progress text there would
  // fail as well.
  EXPECT_EQ(warned.err, warning);
  const auto quiet = RunTool("trace IN_FM.txt -o quiet.XLS --quiet", folder);
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "");
  // Both traces are held against one reference made from the same sheet, which shows that neither
  // the warning nor --quiet changes a byte of the report.
  const std::string report = ReportOfRunSimulation(folder / "IN_FM.txt", folder);
  EXPECT_EQ(ReadFile(folder / "warned.XLS"), report);
  EXPECT_EQ(ReadFile(folder / "quiet.XLS"), report);

  // run warns before it looks at its folder.
  EXPECT_EQ(RunTool("run IN_FM.txt --dir missing", folder).err,
            warning + "illumtrace run: --dir missing is not a folder\n");
  EXPECT_EQ(RunTool("run IN_FM.txt --quiet --dir missing", folder).err,
            "illumtrace run: --dir missing is not a folder\n");
  EXPECT_NE(RunTool("trace IN_FM.txt --quiet=yes", folder).err.find("'--quiet' takes no value"),
            std::string::npos);
}

TEST(IllumtraceCommand, TraceWritesTheServersReportForEveryFixture) {
  const std::vector<path> sheets = FixtureSheets();
  ASSERT_FALSE(sheets.empty());
  for (const path& sheet : sheets) {
    SCOPED_TRACE(sheet.filename().string());
    // A new folder for each sheet, so that a report left by the sheet before cannot be taken for
    // this one's.
    TempFolder folder;
    // Two threads are asked for on purpose: the report must equal the reference byte for byte, so
    // dividing the work may not show in the sums.
    const auto result = RunTool("trace '" + sheet.string() + "' -o tool.XLS --threads 2", folder);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string report = ReadFile(folder / "tool.XLS");
    EXPECT_EQ(report, ReportOfRunSimulation(sheet.string(), folder));
    // Where the server's own report of the sheet is kept beside it, the same bytes.
    std::string serverReport = sheet.string();
    // Turns a.IN_FM.txt into a.OUT_M.XLS. Searching from the end leaves alone the same text in a
    // folder's name, and FixtureSheets lets through only paths with this ending, so the search
    // always succeeds.
    serverReport.replace(serverReport.rfind(".IN_FM.txt"), std::string::npos, ".OUT_M.XLS");
    // A sheet without a kept report is still checked against the simulation above; the kept one is
    // an additional check.
    if (testing::fs::exists(serverReport)) {
      EXPECT_EQ(report, ReadFile(serverReport));
    }
    EXPECT_NE(result.out.find("Total ray weight"), std::string::npos);
  }
}

TEST(IllumtraceCommand, ViewDrawsPlainMapsAndPicturesWithoutColour) {
  TempFolder folder;
  WriteFile(folder / "IN_FM.txt", kSmallSheet);
  // The report comes from the simulation and not from the trace command, so a fault in trace does
  // not fail this test of view.
  WriteFile(folder / "OUT_M.XLS", ReportOfRunSimulation(folder / "IN_FM.txt", folder));
  // The folder of a prefix is not created by the tool: the same prefix fails here and works once
  // the folder has been made.
  const auto result = RunTool("view OUT_M.XLS --png pictures/small", folder);
  ASSERT_NE(result.status, 0) << "the pictures folder does not exist yet";
  testing::fs::create_directory(folder / "pictures");
  const auto shown = RunTool(
      "view OUT_M.XLS --log --png pictures/small --svg pictures/small --pdf pictures/small "
      "--csv pictures/small",
      folder);
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out.find('\x1b'), std::string::npos) << "NO_COLOR leaves out colour";
  EXPECT_NE(shown.out.find("+------"), std::string::npos);
  // The maps of the small sheet have 41 x 41 cells, numbered 0 to 40, so [20][20] is the middle
  // one.
  EXPECT_NE(shown.out.find("| < watched cell [20][20]"), std::string::npos)
      << "the watched cell is marked";
  EXPECT_NE(shown.out.find("log scale: blank 0"), std::string::npos);
  // The figures of merit follow the totals, before the maps.
  const size_t merit = shown.out.find(
      "\nFigures of merit (keys as --figure and --json name them):"
      "\n  The lit field: edges where band means cross half");
  // The two comparisons also cover a missing heading: merit would then be npos, the largest value,
  // which passes this line but fails the next.
  EXPECT_GT(merit, shown.out.find("Transmitted ratio:"));
  EXPECT_LT(merit, shown.out.find("\nIXY: "));
  // Three maps in four formats make twelve files from one prefix, told apart by the map's name and
  // the extension.
  for (const char* name : {"IXY", "IUV", "IUV_P"}) {
    for (const char* extension : {".png", ".svg", ".pdf", ".csv"}) {
      const std::string file = std::string("pictures/small-") + name + extension;
      EXPECT_TRUE(testing::fs::is_regular_file(folder / file)) << file;
      EXPECT_NE(shown.out.find("Wrote " + file + "\n"), std::string::npos) << file;
    }
    EXPECT_NE(shown.out.find(std::string("\n") + name + ": "), std::string::npos);
  }
}

TEST(IllumtraceCommand, WritesJsonInPlaceOfTheText) {
  TempFolder folder;
  WriteFile(folder / "IN_FM.txt", kSmallSheet);
  // Without -o the report goes to OUT_M.XLS in the folder, and the view and compare runs below
  // read it, so this run has to come first.
  const auto traced = RunTool("trace IN_FM.txt --json --target 4x4 --png small", folder);
  ASSERT_EQ(traced.status, 0) << traced.err;
  // The parser throws on text before or after the object, so a stray "Wrote" line on standard
  // output would fail the test.
  const nlohmann::json json = nlohmann::json::parse(traced.out);  // nothing but the object
  EXPECT_EQ(json["report"], "OUT_M.XLS");
  EXPECT_TRUE(json["target"]["efficiency"].is_number());
  EXPECT_EQ(json["files"][0], "small-IXY.png");
  // view has only the report to work from, yet must arrive at the same ratio as trace.
  EXPECT_EQ(nlohmann::json::parse(RunTool("view OUT_M.XLS --json", folder).out)["ratio"],
            json["ratio"]);

  const auto compared =
      RunTool("compare OUT_M.XLS OUT_M.XLS --json --target 4x4 --normalise target", folder);
  ASSERT_EQ(compared.status, 0) << compared.err;
  const nlohmann::json both = nlohmann::json::parse(compared.out);
  EXPECT_EQ(both["same_bytes"], true);
  // A report less itself is exactly zero, so no tolerance is needed.
  EXPECT_EQ(both["difference"]["target"]["efficiency"], 0.0);
  EXPECT_EQ(both["normalise"], "target");

  // The target reaches 25 mm each way in x, while 41 cells of 1 mm reach only 41 / 2 = 20.5 mm.
  // Its height of 4 mm fits. Going beyond the map is a warning and leaves the status at 0.
  const auto beyond = RunTool("view OUT_M.XLS --target 50x4 --units relative", folder);
  EXPECT_EQ(beyond.status, 0);
  EXPECT_NE(beyond.err.find("warning: the target 50 x 4 mm at x 0, y 0 mm reaches beyond the 41 "
                            "x 41 cells of IXY (20.5 mm each way from the axis); no light is "
                            "counted there\n"),
            std::string::npos)
      << beyond.err;
  EXPECT_NE(beyond.out.find("values: irradiance / its mean on the target"), std::string::npos)
      << beyond.out;
}

TEST(IllumtraceCommand, CompareExitsWithThreeWhenTheReportsDiffer) {
  TempFolder folder;
  const std::string fixtures = ILLUMTRACE_TEST_DATA "/fixtures/";
  const std::string a = fixtures + "lamp-in-paraboloid.OUT_M.XLS";
  const std::string b = fixtures + "refracting-plane.OUT_M.XLS";
  // Makes a copy with the same values but LF line ends. Each step erases the CR and searches on
  // from the same position, where the LF now stands.
  std::string withLf = ReadFile(a);
  for (size_t at = withLf.find("\r\n"); at != std::string::npos; at = withLf.find("\r\n", at))
    withLf.erase(at, 1);
  WriteFile(folder / "lf.XLS", withLf);
  struct Case {
    std::string arguments;
    int status;
    const char* verdict;
  };
  const Case cases[] = {
      {"'" + a + "' '" + a + "'", 0, "The reports are the same, byte for byte.\n"},
      {"'" + a + "' '" + b + "' --png diff --svg diff", 3,
       "The reports differ, first on line 1.\n"},
      {"'" + a + "' lf.XLS", 3, "The reports differ, first on line 1.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const auto result = RunTool("compare " + c.arguments, folder);
    EXPECT_EQ(result.status, c.status) << result.err;
    // The verdict has to be the very last text, after the table, the maps and any lines about
    // written files.
    EXPECT_TRUE(result.out.ends_with(c.verdict)) << result.out;
    EXPECT_NE(result.out.find("\nixy.peak "), std::string::npos);
    EXPECT_NE(result.out.find("\nIXY: difference B - A; "), std::string::npos);
  }
  // Equality is judged on bytes but the table on values: this pair exits with 3 although its
  // difference column shows 0.
  const auto same = RunTool("compare '" + a + "' lf.XLS", folder);
  EXPECT_NE(same.out.find("\ntotal                             287.3137       287.3137"
                          "              0\n"),
            std::string::npos)
      << "the same values, only the line ends differ\n"
      << same.out;
  EXPECT_NE(same.out.find("empty: no difference in any cell"), std::string::npos);
  // These were written by the second case above, the only one with figures. The first "diff" is
  // the prefix given there, the last is part of the name the tool adds.
  for (const char* file : {"diff-IXY-diff.png", "diff-IUV-diff.svg", "diff-IUV_P-diff.png"})
    EXPECT_TRUE(testing::fs::is_regular_file(folder / file)) << file;
}

// The one slow test: the tool starts a real server in the folder, drives it
// through flag.txt, stops it with "Z" and leaves no process behind.
TEST(IllumtraceCommand, RunDrivesARealServerAndStopsIt) {
  TempFolder folder;
  // The server's folder is kept apart from the one holding the sheet, so an IN_FM.txt found in it
  // can only have been put there by the run.
  TempFolder work;
  WriteFile(folder / "sheet.txt", kSmallSheet);
  const auto result = RunTool("run sheet.txt --dir '" + work.path().string() + "'", folder);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Started illumtrace-server in " + work.path().string()),
            std::string::npos);
  EXPECT_EQ(ReadFile(work / "IN_FM.txt"), kSmallSheet);
  EXPECT_EQ(ReadFile(work / "flag.txt"), "Z");
  const std::string report = ReadFile(work / "OUT_M.XLS");
  EXPECT_EQ(report, ReportOfRunSimulation(folder / "sheet.txt", folder));
  // The total is the text between the first pair of tabs and the first CR. The tool must repeat it
  // character for character, so a number formatted anew would fail.
  const size_t total = report.find("\t\t") + 2;
  EXPECT_NE(result.out.find("Total ray weight (every traced ray):   " +
                            report.substr(total, report.find('\r') - total) + "\n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(testing::ProcessesWorkingIn(work.path()), std::vector<int>{})
      << "no process is left working in the folder";
}

// Ctrl-C or SIGTERM while the server traces a run of minutes: the tool ends the
// server it started and exits with 130, leaving a folder it was given and
// removing a scratch folder of its own.
TEST(IllumtraceCommand, RunEndsTheServerItStartedWhenInterrupted) {
  for (const bool scratch : {false, true}) {
    SCOPED_TRACE(scratch ? "scratch folder, SIGTERM" : "--dir, SIGINT");
    // Stays empty in the --dir round, where the tool is given a folder and should make none of its
    // own.
    TempFolder temporary;  // TMPDIR of the tool: where it makes its scratch folder
    TempFolder given;
    WriteFile(given / "sheet.txt", testing::EndlessSheet());
    std::vector<std::string> arguments = {"run", given / "sheet.txt"};
    if (!scratch)
      arguments.insert(arguments.end(), {"--dir", given.path().string()});
    // Started without waiting for its end, because the signal must reach the tool in the middle of
    // a run.
    const pid_t tool = StartTool(arguments, "/dev/null", {"TMPDIR=" + temporary.path().string()});
    ASSERT_GT(tool, 0);
    // The tool writes "1" once the server it started has announced itself with "0".
    path work;
    ASSERT_TRUE(testing::WaitWhileRunning(tool, [&] {
      const std::vector<std::string> made = testing::EntriesOf(temporary.path());
      // The scratch folder's name is the tool's choice, so it is taken from the first entry to
      // appear under TMPDIR; until then work is empty and the wait goes on.
      work = scratch ? (made.empty() ? path() : temporary.path() / made[0]) : given.path();
      return !work.empty() && ReadFile(work / "flag.txt") == "1";
    })) << "the tool ended before it asked for a run";
    // Has to be listed before the signal, while the server is still alive, because its process
    // number is needed afterwards to see whether it is gone.
    const std::vector<int> server = testing::ProcessesWorkingIn(work);
    EXPECT_EQ(server.size(), 1u);
    kill(tool, scratch ? SIGTERM : SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(tool, &status, 0), tool);
    // The tool must exit by itself and not die of the signal, which would make WIFEXITED false.
    // Both signals give 130, which is 128 + 2, the shell's number for SIGINT.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
    for (const int process : server) {
      // Signal 0 delivers nothing and only asks whether the process exists, so a result other than
      // 0 means it has gone. This holds only after waitpid has seen the tool end.
      EXPECT_NE(kill(process, 0), 0) << "the server outlived the tool";
      // Clears away a server that did survive, which would otherwise go on tracing long after the
      // test.
      kill(process, SIGKILL);
    }
    // Checked in both rounds: the scratch folder must be removed, and with --dir none may have
    // been made.
    EXPECT_EQ(testing::EntriesOf(temporary.path()), std::vector<std::string>{});
    EXPECT_EQ(ReadFile(given / "sheet.txt"), testing::EndlessSheet());
    if (!scratch) {
      EXPECT_EQ(ReadFile(given / "IN_FM.txt"), testing::EndlessSheet());
    }
  }
}

}  // namespace
}  // namespace illumtrace::cli
