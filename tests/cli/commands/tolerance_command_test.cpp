// Runs `illumtrace tolerance` as a user does: the same files on 1, 2 and every
// thread and on two MPI ranks, trials and single-tolerance builds rebuilt by
// hand and traced alone (with the projection lens's cone too), the yield
// against the table of trials, figures that are only bounds, the nominal
// design's sampling errors (--verify), an interrupted analysis and the
// refusals.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_test_support.h"
#include "cli/reading/merit/target.h"
#include "cli/reading/reports/report_figures.h"
#include "cli/reading/reports/result_report.h"
#include "cli/reading/sheets/cell_names.h"
#include "cli/reading/variants/cell_edit.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {
namespace {

using testing::CsvTable;
using testing::ReadCsv;
using testing::ReadFile;
using testing::RunInFolder;
using testing::RunTool;
using testing::TempFolder;
using testing::WriteFile;

// A lamp, a biconvex lens of index 1.5 and a screen; the source row's DIST
// (C20) moves the lens, D21 and D22 decentre it, B21 is its front curvature,
// the back surface's DIST (C22) focuses it on the screen.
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

constexpr const char* kTolerances =
    "# the lens's tolerances\r\ncells\tlimits\tdistribution\r\n"
    "C20\t-1:+2\r\nD21,D22\t+-0.3\tuniform\t# decentred\r\nB21\t+-5%\tend\r\n";

constexpr const char* kAnalysis =
    "tolerance sheet.txt --tolerances tol.tsv --target 6x6 --figure target.nine_point.min_max "
    "--constraint 'target.efficiency>=0.18' --quiet";

// Every figure of the report of the sheet, as the library's run writes it,
// by key, in the shortest text that reads back exactly.
std::map<std::string, std::string> FiguresOfSheet(const std::string& sheet,
                                                  const TempFolder& folder) {
  WriteFile(folder / "alone.txt", sheet);
  const auto report = std::make_unique<ResultReport>();
  ParseReport(testing::ReportOfRunSimulation(folder / "alone.txt", folder), *report);
  const ReportFigures figures = FiguresOfReport(*report, ParseTarget("6x6"));
  std::map<std::string, std::string> byKey;
  for (const MeritFigure* figure : MeritFiguresFor(true))
    byKey[figure->key] = ExactNumber(figure->of(figures));
  return byKey;
}

// The sheet with each named cell's text replaced.
std::string Rebuilt(const std::map<std::string, std::string>& texts) {
  std::string sheet = kLensSheet;
  for (const auto& [name, text] : texts) {
    const std::optional<CellPlace> place = ParseCellName(name);
    sheet = ReplaceCellText(sheet, place->row, place->column, text);
  }
  return sheet;
}

std::vector<std::string> FilesOf(const TempFolder& folder, const std::string& under) {
  std::vector<std::string> names;
  for (const auto& entry : testing::fs::directory_iterator(folder.path() / under))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The output but for its line of time.
std::string WithoutTime(const std::string& out) {
  const size_t at = out.find("\nTime: ");
  return at == std::string::npos ? out : out.substr(0, at) + out.substr(out.find('\n', at + 1));
}

// The same command, with compensators and inverse sensitivity, with and
// without the cone, writes the same files on one thread, two, every one and
// two MPI ranks.
TEST(ToleranceCommand, WritesTheSameFilesOnAnyNumberOfThreadsOrRanks) {
  std::vector<std::string> launchers{""};
  if (std::system("command -v taskset >/dev/null 2>&1") == 0)
    launchers.insert(launchers.end(), {"taskset -c 0 ", "taskset -c 0,1 "});
  if (testing::MpirunInstalled())
    launchers.push_back(testing::OnMpiRanks(2));
  for (const char* options :
       {" --trials 5 --seed 9 --compensate C22=25:35 --inverse 'target.efficiency>=0.16'",
        " --trials 3 --cone-deg 5 --constraint 'target.cone_efficiency>=0.02' --figure "
        "cone.efficiency --compensate C22=25:35 --inverse 'cone.efficiency>=0.3'"}) {
    const std::string command =
        std::string("'") + ILLUMTRACE_CLI + "' " + kAnalysis + options + " -o out";
    TempFolder first;
    for (const std::string& launcher : launchers) {
      TempFolder other;
      const TempFolder& folder = launcher.empty() ? first : other;
      WriteFile(folder / "sheet.txt", kLensSheet);
      WriteFile(folder / "tol.tsv", kTolerances);
      const auto result = RunInFolder(launcher + command, folder);
      ASSERT_EQ(result.status, 0) << launcher << options << "\n" << result.err;
      if (launcher.empty()) {
        EXPECT_EQ(FilesOf(folder, "out"),
                  (std::vector<std::string>{"sensitivity.csv", "summary.txt", "tolerance.json",
                                            "trials.csv", "worst.IN_FM.txt", "worst.OUT_M.XLS"}));
        EXPECT_NE(result.out.find("Inverse sensitivity"), std::string::npos) << result.out;
        WriteFile(folder / "first.out", WithoutTime(result.out));
        continue;
      }
      EXPECT_EQ(WithoutTime(result.out), ReadFile(first / "first.out")) << launcher << options;
      for (const std::string& name : FilesOf(first, "out"))
        EXPECT_EQ(ReadFile(folder / ("out/" + name)), ReadFile(first / ("out/" + name)))
            << launcher << options << name;
    }
  }
}

// The figures of the cone of the sheet traced alone by 'illumtrace trace', by
// key.
std::map<std::string, double> ConeFiguresOfSheet(const std::string& sheet, const std::string& cone,
                                                 const TempFolder& folder) {
  WriteFile(folder / "alone.txt", sheet);
  const auto traced = RunTool("trace alone.txt --target 6x6 " + cone + " --json --quiet", folder);
  const auto json = nlohmann::json::parse(traced.out);
  return {{"target.cone_efficiency", json["target"]["cone_efficiency"]},
          {"target.cone_share", json["target"]["cone_share"]},
          {"cone.efficiency", json["cone"]["efficiency"]}};
}

// Each trial's row, rebuilt into the sheet and traced alone (with the cone
// where the analysis has one), gives the row's figures; the worst trial's
// files are its row's; the yield is the share of rows that meet the
// constraints, each row's verdict its figures'.
TEST(ToleranceCommand, RebuildsEveryTrialFromItsRow) {
  struct Case {
    const char* options;
    std::string cone;
    std::map<std::string, double> atLeast;  // the constraints: key >= bound
  };
  const Case cases[] = {
      {"--compensate C22=25:35", "", {{"target.efficiency", 0.18}}},
      {"--cone-deg 5 --constraint 'target.cone_efficiency>=0.02' --compensate C22=25:35",
       "--cone-deg 5",
       {{"target.efficiency", 0.18}, {"target.cone_efficiency", 0.02}}},
      {"--cone f/4 --constraint 'cone.efficiency>=0.3'",
       "--cone f/4",
       {{"target.efficiency", 0.18}, {"cone.efficiency", 0.3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    TempFolder folder;
    WriteFile(folder / "sheet.txt", kLensSheet);
    WriteFile(folder / "tol.tsv", kTolerances);
    const auto result =
        RunTool(std::string(kAnalysis) + " " + c.options + " --trials 8 -o out", folder);
    ASSERT_EQ(result.status, 0) << result.err;
    const CsvTable trials = ReadCsv(folder / "out/trials.csv");
    ASSERT_EQ(trials.rows.size(), 8u);
    std::vector<std::string> cells{"C20", "D21", "D22", "B21", "C22"};
    if (std::string(c.options).find("--compensate") == std::string::npos)
      cells.pop_back();
    EXPECT_EQ(std::vector<std::string>(trials.heading.begin() + 1,
                                       trials.heading.begin() + 1 + cells.size()),
              cells);
    const auto json = nlohmann::json::parse(ReadFile(folder / "out/tolerance.json"));
    const int worst = json["monte_carlo"]["worst"]["trial"];
    int met = 0;
    for (size_t row = 0; row < trials.rows.size(); ++row) {
      EXPECT_EQ(trials.At(row, "trial"), std::to_string(row + 1));
      EXPECT_EQ(trials.At(row, "D21"), trials.At(row, "D22")) << "a group moves together";
      bool meets = true;
      for (const auto& [key, bound] : c.atLeast)
        meets = meets && std::stod(trials.At(row, key)) >= bound;
      EXPECT_EQ(trials.At(row, "met"), meets ? "yes" : "no") << row;
      met += trials.At(row, "met") == "yes" ? 1 : 0;
      const std::string b21 = trials.At(row, "B21");
      EXPECT_TRUE(b21 == "0.0475" || b21 == "0.0525") << "the ends of 5 % of 0.05: " << b21;
      std::map<std::string, std::string> texts;
      for (const std::string& cell : cells) texts[cell] = trials.At(row, cell);
      const std::string sheet = Rebuilt(texts);
      if (static_cast<int>(row) + 1 == worst) {
        EXPECT_EQ(ReadFile(folder / "out/worst.IN_FM.txt"), sheet);
      }
      if (row % 3 != 0)
        continue;  // a sample of the trials is traced again
      for (const auto& [key, value] : FiguresOfSheet(sheet, folder))
        EXPECT_EQ(trials.At(row, key), value) << "trial " << row + 1 << " " << key;
      if (c.cone.empty())
        continue;
      for (const auto& [key, value] : ConeFiguresOfSheet(sheet, c.cone, folder))
        EXPECT_EQ(std::stod(trials.At(row, key)), value) << "trial " << row + 1 << " " << key;
    }
    EXPECT_EQ(json["monte_carlo"]["yield"]["met"], met);
    EXPECT_DOUBLE_EQ(json["monte_carlo"]["yield"]["share"].get<double>(), met / 8.0);
    EXPECT_EQ(json["monte_carlo"]["done"], 8);
    EXPECT_EQ(json["cone"].is_null(), c.cone.empty());
  }
}

// Each entry of the sensitivity table is the figure of the sheet with that
// one tolerance at its limit, edited by hand; the table is sorted by the
// largest change of the constraint's figure.
TEST(ToleranceCommand, GivesTheSensitivityOfSheetsEditedByHand) {
  TempFolder folder;
  WriteFile(folder / "sheet.txt", kLensSheet);
  WriteFile(folder / "tol.tsv", kTolerances);
  const auto result = RunTool(std::string(kAnalysis) + " --trials 0 -o out", folder);
  ASSERT_EQ(result.status, 0) << result.err;
  const CsvTable table = ReadCsv(folder / "out/sensitivity.csv");
  const std::map<std::string, std::string> edits{
      {"C20 low", "source\t0\t19\t"},       {"C20 high", "source\t0\t22\t"},
      {"B21 low", "lens\t0.0475\t"},        {"B21 high", "lens\t0.0525\t"},
      {"D21 low", "lens\t0.05\t5\t-0.3"},   {"D21 high", "lens\t0.05\t5\t0.3"},
      {"D22 low", "back\t-0.05\t30\t-0.3"}, {"D22 high", "back\t-0.05\t30\t0.3"}};
  const std::map<std::string, std::string> nominal = FiguresOfSheet(kLensSheet, folder);
  ASSERT_EQ(table.rows.size(), 1u + 2 * 3);  // nominal, then a group's rows split by its comma
  EXPECT_EQ(table.At(0, "target.efficiency"), nominal.at("target.efficiency"));
  double largest = HUGE_VAL;
  for (size_t row = 1; row < table.rows.size(); ++row) {
    std::string name = table.At(row, "tolerance");
    const bool group = name.starts_with('"');
    const std::string limit = group ? table.rows[row][2] : table.At(row, "limit");
    std::string sheet = kLensSheet;
    for (const char* cell :
         group ? std::vector<const char*>{"D21", "D22"} : std::vector<const char*>{name.c_str()}) {
      const std::string& from = cell[0] == 'C'   ? std::string("source\t0\t20\t")
                                : cell[0] == 'B' ? std::string("lens\t0.05\t")
                                : cell[2] == '1' ? std::string("lens\t0.05\t5\t0")
                                                 : std::string("back\t-0.05\t30\t0");
      sheet.replace(sheet.find(from), from.size(), edits.at(std::string(cell) + " " + limit));
    }
    // A group's quoted name takes two fields: its figures stand one further on.
    const size_t shift = group ? 1 : 0;
    const std::map<std::string, std::string> alone = FiguresOfSheet(sheet, folder);
    EXPECT_EQ(table.rows[row][3 + shift], alone.at("target.nine_point.min_max")) << row;
    EXPECT_EQ(table.rows[row][5 + shift], alone.at("target.efficiency")) << row;
    if (row % 2 == 0) {
      const double change = std::max(std::fabs(std::stod(table.rows[row - 1][6 + shift])),
                                     std::fabs(std::stod(table.rows[row][6 + shift])));
      EXPECT_LE(change, largest) << "sorted by the largest change of the constraint's figure";
      largest = change;
    }
  }
  EXPECT_FALSE(testing::fs::exists(folder / "out/trials.csv"));
}

// The inverse limit keeps the constraint at both of its ends, and the next
// limit the deviation can be written at (a ten-thousandth of a mm for C20's
// reach of 8 mm) does not.
TEST(ToleranceCommand, FindsTheLargestLimitThatKeepsTheConstraint) {
  TempFolder folder;
  WriteFile(folder / "sheet.txt", kLensSheet);
  const auto result = RunTool(
      "tolerance sheet.txt --tol C20=+-1 --target 6x6 --trials 0 --quiet "
      "--inverse 'target.efficiency>=0.15' -o out",
      folder);
  ASSERT_EQ(result.status, 0) << result.err;
  const auto json = nlohmann::json::parse(ReadFile(folder / "out/tolerance.json"));
  ASSERT_EQ(json["inverse"].size(), 1u);
  EXPECT_EQ(json["inverse"][0]["constraint"], "target.efficiency>=0.15");
  EXPECT_EQ(json["inverse"][0]["beyond_reach"], false);
  const double limit = json["inverse"][0]["limit"];
  ASSERT_GT(limit, 0);
  const auto meets = [&](double deviation) {
    const std::map<std::string, std::string> figures =
        FiguresOfSheet(Rebuilt({{"C20", DecimalNumber(20 + deviation, 1e-4)}}), folder);
    return std::stod(figures.at("target.efficiency")) >= 0.15;
  };
  EXPECT_TRUE(meets(-limit) && meets(limit)) << limit;
  EXPECT_FALSE(meets(-limit - 1e-4) && meets(limit + 1e-4)) << limit;
}

// A figure that is only a lower bound (the example's field, lit beyond a map
// of 41 half-millimetre cells) never meets an upper bound and meets a lower
// bound below it, in the verdicts, the yield and the inverse limits alike; it
// is shown as "≥ V" and marked in the CSVs' column KEY.bound.
TEST(ToleranceCommand, JudgesAFigureThatIsOnlyABound) {
  struct Case {
    const char* constraint;
    const char* met;
    bool beyondReach;
  };
  const Case cases[] = {
      {"field.width_mm<=100", "no", false},
      {"field.width_mm>=20", "yes", true},
  };
  std::string sheet = ReadFile(ILLUMTRACE_TEST_DATA "/../examples/IN_FM.txt");
  sheet.replace(sheet.find("IXY\t1.0\t"), 9, "IXY\t0.5\t");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.constraint);
    TempFolder folder;
    WriteFile(folder / "sheet.txt", sheet);
    const auto result = RunTool(std::string("tolerance sheet.txt --tol C20=+-0.2 --trials 2 ") +
                                    "--quiet -o out --constraint '" + c.constraint +
                                    "' --inverse '" + c.constraint + "'",
                                folder);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(std::string(kAtLeastSign) + "20.5"), std::string::npos) << result.out;
    const CsvTable trials = ReadCsv(folder / "out/trials.csv");
    for (size_t row = 0; row < trials.rows.size(); ++row) {
      EXPECT_EQ(trials.At(row, "field.width_mm.bound"), kAtLeastWord) << row;
      EXPECT_EQ(trials.At(row, "met"), c.met) << row;
    }
    EXPECT_EQ(ReadCsv(folder / "out/sensitivity.csv").At(0, "field.width_mm.bound"), kAtLeastWord);
    const auto json = nlohmann::json::parse(ReadFile(folder / "out/tolerance.json"));
    EXPECT_EQ(json["monte_carlo"]["yield"]["met"], std::string(c.met) == "yes" ? 2 : 0);
    EXPECT_EQ(json["inverse"][0]["beyond_reach"], c.beyondReach);
    EXPECT_EQ(json["inverse"][0]["limit"], c.beyondReach ? 1.6 : 0.0);
  }
}

// --verify shows each figure and constraint at nominal with the sampling error
// 'illumtrace trace --sampling-error' gives the sheet, and flags a constraint
// that holds by less than its error (efficiency 0.186079, error -0.0171;
// nine-point min/max 0.113615, error -0.776) but not one held by more, nor one
// missed; it adds to the summary, summary.txt and tolerance.json, every other
// byte as without it.
TEST(ToleranceCommand, VerifiesTheNominalDesignOneLevelFiner) {
  struct Case {
    const char* constraint;
    const char* row;
    const char* figure;
    bool flagged;
  };
  const Case cases[] = {
      {"target.efficiency>=0.18", "target.efficiency >= 0.18", "target.efficiency", true},
      {"target.efficiency>=0.16", "target.efficiency >= 0.16", "target.efficiency", false},
      {"target.efficiency<=0.18", "target.efficiency <= 0.18", "target.efficiency", false},
      {"target.nine_point.min_max<=0.5", "target.nine_point.min_max <= 0.5",
       "target.nine_point.min_max", true},
  };
  TempFolder folder;
  WriteFile(folder / "sheet.txt", kLensSheet);
  std::string command = "tolerance sheet.txt --tol C20=+-1 --target 6x6 --trials 2 --quiet";
  for (const Case& c : cases) {
    command += " --constraint '";
    command += c.constraint;
    command += "'";
  }
  const auto plain = RunTool(command + " -o plain", folder);
  ASSERT_EQ(plain.status, 0) << plain.err;
  const auto verified = RunTool(command + " --verify -o verified", folder);
  ASSERT_EQ(verified.status, 0) << verified.err;
  EXPECT_EQ(plain.out.find("Sampling error"), std::string::npos) << plain.out;

  const auto traced = RunTool("trace sheet.txt --target 6x6 --sampling-error --json --quiet", folder);
  ASSERT_EQ(traced.status, 0) << traced.err;
  const auto sheetErrors = nlohmann::json::parse(traced.out)["sampling_error"];
  auto json = nlohmann::json::parse(ReadFile(folder / "verified/tolerance.json"));
  const auto errors = json["sampling_error"];
  ASSERT_EQ(errors.size(), json["figures"].size()) << errors;
  for (const std::string key : json["figures"]) {
    std::string pointer = "/" + key;
    std::replace(pointer.begin(), pointer.end(), '.', '/');
    const auto& expected = sheetErrors.at(nlohmann::json::json_pointer(pointer));
    EXPECT_EQ(errors[key]["value"], json["nominal"][key]) << key;
    EXPECT_EQ(errors[key]["finer"], expected["finer"]) << key;
    EXPECT_EQ(errors[key]["error"], expected["error"]) << key;
  }
  json.erase("sampling_error");
  EXPECT_EQ(json, nlohmann::json::parse(ReadFile(folder / "plain/tolerance.json")));

  const std::string summary = ReadFile(folder / "verified/summary.txt");
  EXPECT_TRUE(verified.out.starts_with(summary)) << verified.out;
  const std::string plainSummary = ReadFile(folder / "plain/summary.txt");
  ASSERT_TRUE(summary.starts_with(plainSummary));
  const std::string table = summary.substr(plainSummary.size());
  EXPECT_TRUE(table.starts_with("\nSampling error of the nominal design, from one finer level "
                                "(SRC_NZ 4, SRC_NPHI 8, 116 directions):\n"))
      << table;
  for (const Case& c : cases) {
    const size_t at = table.find("\n  " + std::string(c.row) + " ");
    ASSERT_NE(at, std::string::npos) << c.row << "\n" << table;
    const std::string line = table.substr(at + 1, table.find('\n', at + 1) - at - 1);
    EXPECT_NE(line.find(" " + ShortNumber(errors[c.figure]["error"], 3)), std::string::npos)
        << line;
    EXPECT_EQ(line.ends_with("  holds only within its error"), c.flagged) << line;
    EXPECT_EQ(table.find("\nFlagged: " + std::string(c.row) + " holds only within its sampling "
                         "error; a finer sampling may miss it.\n") != std::string::npos,
              c.flagged)
        << c.row;
  }
  for (const char* name : {"sensitivity.csv", "trials.csv", "worst.IN_FM.txt", "worst.OUT_M.XLS"})
    EXPECT_EQ(ReadFile(folder / ("verified/" + std::string(name))),
              ReadFile(folder / ("plain/" + std::string(name))))
        << name;
}

// Ctrl-C keeps the trials done and says how many, and --verify then traces
// no finer level.
TEST(ToleranceCommand, KeepsTheTrialsDoneWhenInterrupted) {
  TempFolder folder;
  std::string sheet = kLensSheet;
  sheet.replace(sheet.find("SRC_NZ\t\t2"), 9, "SRC_NZ\t\t400");
  WriteFile(folder / "sheet.txt", sheet);
  const pid_t tool = testing::StartTool({"tolerance", folder / "sheet.txt", "--tol", "C20=+-1",
                                         "--trials", "100000", "--verify", "-o", folder / "out"},
                                        folder / "out.txt");
  ASSERT_GT(tool, 0);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  kill(tool, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(tool, &status, 0), tool);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  const std::string out = ReadFile(folder / "out.txt");
  if (!testing::fs::exists(folder / "out/trials.csv")) {
    // A slow machine: stopped before the first trial was done.
    EXPECT_TRUE(out.find("Interrupted: before the trials") != std::string::npos ||
                out.find("Interrupted before the sensitivity was complete") != std::string::npos)
        << out;
    return;
  }
  const size_t done = ReadCsv(folder / "out/trials.csv").rows.size();
  EXPECT_GT(done, 0u);
  EXPECT_EQ(out.find("Sampling error"), std::string::npos) << out;
  EXPECT_NE(out.find("Interrupted: " + std::to_string(done) + " of 100000 trials done."),
            std::string::npos)
      << out;
}

TEST(ToleranceCommand, RefusesInOneLineBeforeTracing) {
  struct Case {
    const char* options;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"", 64, "missing --tolerances FILE or --tol CELLS=LIMITS"},
      {"--tol A1=+-1", 1, "A1 is never read for this sheet: it is free for labels"},
      {"--tol C9=+-1", 1, "C9 (SRC_NPHI) is read as a whole number"},
      {"--tol E21=+-1%", 1, "E21 (DECY of surface 1) is 0 in the sheet: +-1% of it holds no"},
      {"--tol C20=+-inf", 64, "the limits must be finite numbers"},
      {"--tol C20=0:0", 64, "the limits hold no deviation"},
      {"--tol C20=+-1 --tol D21,C20=+-1", 1, "C20 lies in two tolerances"},
      {"--tol C20=+-1 --compensate C20=10:30", 1, "C20 is both a compensator and in"},
      {"--tol C20=+-1 --compensate F21=0:2", 1,
       "F21 (STYPE of surface 1 (lens)) is read as a whole"},
      {"--tolerances none.tsv", 1, "none.tsv"},
      {"--tolerances bad.tsv", 1, "bad.tsv line 3: '9Z' is no cell name"},
      {"--tol C20=+-1 --constraint 'target.efficiency>=0.5'", 64, "needs --target"},
      {"--tol C20=+-1 --inverse 'cone.efficiency>=0.5'", 64, "needs --cone F# or --cone-deg"},
      {"--tol C20=+-1 --trials -1", 64, "--trials"},
      {"--tol C20=+-1 -o full", 1, "full holds other.txt, which no tolerance analysis writes"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    WriteFile(folder / "sheet.txt", kLensSheet);
    WriteFile(folder / "bad.tsv", "cells\tlimits\n\n9Z\t+-1\n");
    testing::fs::create_directory(folder.path() / "full");
    WriteFile(folder / "full/other.txt", "");
    const auto result = RunTool(std::string("tolerance sheet.txt ") + c.options, folder);
    EXPECT_EQ(result.status, c.status) << c.options << "\n" << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.options << "\n" << result.err;
    // A wrong command line adds where to find the help.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), c.status == 64 ? 2 : 1)
        << result.err;
    EXPECT_EQ(result.out, "") << c.options;
  }
}

}  // namespace
}  // namespace illumtrace::cli
