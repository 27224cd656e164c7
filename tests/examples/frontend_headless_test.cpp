// The reference front end in examples/frontend/, a LibreOffice Calc document,
// run headless against the real server in English and in German (where the
// office writes numbers with decimal commas): its Run saves the Input sheet
// so that the server reads the example sheet, and loads the report as
// numbers, with the figures of merit of the target from illumtrace view, which
// its printed Results sheet shows in full. Skipped where LibreOffice is not
// installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_test_support.h"
#include "cli/reading/variants/cell_edit.h"

namespace illumtrace {
namespace {

using cli::testing::ReadFile;
using cli::testing::RunProgram;
using cli::testing::TempFolder;
using cli::testing::WriteFile;
namespace fs = cli::testing::fs;

const std::string kFrontend = ILLUMTRACE_TEST_DATA "/../examples/frontend";
const std::string kExample = ILLUMTRACE_TEST_DATA "/../examples/IN_FM.txt";

bool OfficeInstalled() {
  return std::system("command -v soffice > /dev/null 2>&1") == 0;
}

std::string Quoted(const std::string& word) {
  return "'" + word + "'";
}

// The third field of the report's first three lines, one a line.
std::string TotalsOf(const std::string& report) {
  std::istringstream lines(report);
  std::string line, totals;
  for (int i = 0; i < 3 && std::getline(lines, line); ++i) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    totals += line.substr(line.rfind('\t') + 1) + "\n";
  }
  return totals;
}

bool PdfToolsInstalled() {
  return std::system(
             "command -v pdftotext > /dev/null 2>&1 && command -v pdfinfo > /dev/null 2>&1") == 0;
}

// The words of a PDF's text, as pdftotext gives it.
std::set<std::string> PrintedWords(const std::string& pdf, const TempFolder& scratch) {
  std::istringstream text(RunProgram("pdftotext", Quoted(pdf) + " -", scratch).out);
  return {std::istream_iterator<std::string>(text), std::istream_iterator<std::string>()};
}

int PdfPages(const std::string& pdf, const TempFolder& scratch) {
  const std::string info = RunProgram("pdfinfo", Quoted(pdf), scratch).out;
  const size_t pages = info.find("Pages:");
  return pages == std::string::npos ? -1 : std::atoi(info.c_str() + pages + 6);
}

// Every figure of merit of the report on the example's target, by the key the
// figures registry names it with, and its value as the sheet shows it: six
// decimals, with the locale's decimal sign.
std::vector<std::pair<std::string, std::string>> Figures(const std::string& report,
                                                         const std::string& decimalSign,
                                                         const TempFolder& scratch) {
  const auto json = nlohmann::json::parse(
      cli::testing::RunTool("view " + Quoted(report) + " --target 24x18 --json", scratch).out);
  std::istringstream table(cli::testing::RunTool("help figures", scratch).out);
  std::vector<std::pair<std::string, std::string>> figures;
  bool started = false;
  for (std::string line; std::getline(table, line);) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (started && !key.empty()) {
      std::string path = "/" + key;
      std::replace(path.begin(), path.end(), '.', '/');
      const auto pointer = nlohmann::json::json_pointer(path);
      if (json.contains(pointer) && json[pointer].is_number()) {
        char text[64];
        std::snprintf(text, sizeof text, "%.6f", json[pointer].get<double>());
        std::string shown = text;
        shown.replace(shown.find('.'), 1, decimalSign);
        figures.emplace_back(key, shown);
      }
    }
    started = started || key == "KEY";
  }
  return figures;
}

struct LocaleCase {
  const char* locale;
  const char* decimalSign;
};

void PrintTo(const LocaleCase& locale, std::ostream* out) {
  *out << locale.locale;
}

class HeadlessRun : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(HeadlessRun, SavesTheExampleSheetAndLoadsTheReportAsNumbers) {
  if (!OfficeInstalled())
    GTEST_SKIP() << "LibreOffice is not installed";
  TempFolder scratch;
  const std::string folder = scratch / "run";
  const std::string pdf = scratch / "pdf";
  fs::create_directory(pdf);
  const std::string programs = fs::path(ILLUMTRACE_SERVER).parent_path().string();
  const auto result = RunProgram(kFrontend + "/run-headless.sh",
                                 "--programs " + Quoted(programs) + " --folder " + Quoted(folder) +
                                     " --pdf " + Quoted(pdf) + " " + GetParam().locale,
                                 scratch);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find(std::string("decimal sign ") + GetParam().decimalSign),
            std::string::npos)
      << "the office did not run in " << GetParam().locale << ": " << result.err;
  const std::string report = ReadFile(folder + "/OUT_M.XLS");
  EXPECT_EQ(report, cli::testing::ReportOfRunSimulation(kExample, scratch))
      << "the saved IN_FM.txt reads other than the example sheet:\n"
      << ReadFile(folder + "/IN_FM.txt");
  EXPECT_EQ(result.out, TotalsOf(report));
  EXPECT_NE(result.err.find(" figures of merit on the target 24x18"), std::string::npos)
      << "the Results sheet lists no figures of merit: " << result.err;
  EXPECT_TRUE(cli::testing::WaitUntil([&] {
    return cli::testing::ProcessesWorkingIn(fs::path(folder)).empty();
  })) << "the server the document started is still running";

  // Printed: Input on one page; Results a page for each map and one for the
  // figures, each figure's key and value in full.
  if (!PdfToolsInstalled())
    GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  EXPECT_EQ(PdfPages(pdf + "/Input.pdf", scratch), 1);
  EXPECT_EQ(PdfPages(pdf + "/Results.pdf", scratch), 4);
  const auto printed = PrintedWords(pdf + "/Results.pdf", scratch);
  const auto figures = Figures(folder + "/OUT_M.XLS", GetParam().decimalSign, scratch);
  EXPECT_GT(figures.size(), 30u);
  for (const auto& [key, value] : figures) {
    EXPECT_EQ(printed.count(key), 1u) << key << " is not printed in full";
    EXPECT_EQ(printed.count(value), 1u) << key << ": " << value << " is not printed";
  }
  EXPECT_EQ(
      printed.count(
          "\xe3\x83\x88\xe3\x83\xbc\xe3\x82\xbf\xe3\x83\xab\xe5\x85\x89\xe7\xb7\x9a\xe6\x95\xb0"),
      1u)
      << "the report's Japanese label is not printed";
}

INSTANTIATE_TEST_SUITE_P(Locales, HeadlessRun,
                         ::testing::Values(LocaleCase{"en_US.UTF-8", "."},
                                           LocaleCase{"de_DE.UTF-8", ","}),
                         [](const auto& info) {
                           return std::string(info.param.locale).substr(0, 5);
                         });

TEST(HeadlessRunWithoutServer, SaysSoAndFails) {
  if (!OfficeInstalled())
    GTEST_SKIP() << "LibreOffice is not installed";
  TempFolder scratch;
  fs::create_directory(scratch / "no-programs");
  const auto result = RunProgram(kFrontend + "/run-headless.sh",
                                 "--programs " + Quoted(scratch / "no-programs") + " --folder " +
                                     Quoted(scratch / "run") + " en_US.UTF-8",
                                 scratch);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("No illumtrace-server in " + (scratch / "no-programs")),
            std::string::npos)
      << result.err;
  EXPECT_FALSE(fs::exists(scratch / "run/OUT_M.XLS"));
}

// A second Run, of the example with half its ring density, shows each total
// beside the first run's, with the change.
TEST(HeadlessRunTwice, ShowsThePreviousRunBesideTheCurrentWithTheChange) {
  if (!OfficeInstalled() || !PdfToolsInstalled())
    GTEST_SKIP() << "LibreOffice or pdftotext (poppler-utils) is not installed";
  TempFolder scratch;
  const std::string folder = scratch / "run";
  const std::string pdf = scratch / "pdf";
  fs::create_directory(pdf);
  const std::string programs = fs::path(ILLUMTRACE_SERVER).parent_path().string();
  const auto result = RunProgram(kFrontend + "/run-headless.sh",
                                 "--programs " + Quoted(programs) + " --folder " + Quoted(folder) +
                                     " --pdf " + Quoted(pdf) + " --again C5=50 en_US.UTF-8",
                                 scratch);
  ASSERT_EQ(result.status, 0) << result.err;
  WriteFile(scratch / "sparser.txt", cli::ReplaceCellText(ReadFile(kExample), 4, 2, "50"));
  const std::string second = cli::testing::ReportOfRunSimulation(scratch / "sparser.txt", scratch);
  ASSERT_EQ(ReadFile(folder + "/OUT_M.XLS"), second);
  std::istringstream firstTotals(TotalsOf(cli::testing::ReportOfRunSimulation(kExample, scratch)));
  std::istringstream secondTotals(TotalsOf(second));
  const auto printed = PrintedWords(pdf + "/Results.pdf", scratch);
  for (const char* total : {"total", "passed", "ratio"}) {
    double before = 0, after = 0;
    ASSERT_TRUE(firstTotals >> before && secondTotals >> after);
    char texts[3][64];
    std::snprintf(texts[0], sizeof texts[0], "%.6f", after);
    std::snprintf(texts[1], sizeof texts[1], "%.6f", before);
    std::snprintf(texts[2], sizeof texts[2], "%.6f", after - before);
    for (const char* text : texts) EXPECT_GE(printed.count(text), 1u) << total << ": no " << text;
  }
}

// Servers that fail the front end, each a shell script in the place of
// illumtrace-server: Run says in one line which way, a server that ended as
// soon as it has ended, and one that keeps silent once the time-out for the
// example sheet's 1201248 rays (those illumtrace check counts) through its 8
// surfaces has passed, 1 s and a microsecond a ray and surface.
TEST(HeadlessRunWithFailingServer, SaysWhichWayItFailed) {
  if (!OfficeInstalled())
    GTEST_SKIP() << "LibreOffice is not installed";
  // Each answers "3" with "0" until the "1", and ends on "Z".
  const std::string untilRun =
      "#!/bin/sh\nwhile :; do\n  case $(head -c 1 flag.txt 2>/dev/null) in\n"
      "    3) printf 0 > flag.txt ;;\n    1) break ;;\n    Z) exit 0 ;;\n  esac\n"
      "  sleep 0.05\ndone\n";
  struct Case {
    const char* name;
    std::string script;
    const char* state;
  } cases[] = {
      {"cannot start", "#!/bin/sh\nexit 3\n", "ended with exit status 3 before it answered"},
      {"ends during the run", untilRun + "exit 7\n",
       "ended with exit status 7 during the run, without answering: no report"},
      {"never answers the run",
       untilRun + "while [ \"$(head -c 1 flag.txt)\" != Z ]; do sleep 0.05; done\n",
       "No answer from the server within the time-out of 10.6 s for 1201248 rays through 8 surfaces"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder scratch;
    fs::create_directory(scratch / "programs");
    const std::string server = scratch / "programs/illumtrace-server";
    WriteFile(server, c.script);
    fs::permissions(server, fs::perms::owner_all);
    const auto result = RunProgram(kFrontend + "/run-headless.sh",
                                   "--programs " + Quoted(scratch / "programs") + " --folder " +
                                       Quoted(scratch / "run") + " --time-out 1 en_US.UTF-8",
                                   scratch);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(c.state), std::string::npos) << result.err;
    EXPECT_TRUE(cli::testing::WaitUntil([&] {
      return cli::testing::ProcessesWorkingIn(fs::path(scratch / "run")).empty();
    })) << "the server is still running";
  }
}

// The document's Numbers module, which writes the sheet's numbers, run over
// doubles of every size in a document of its own: each text reads back as
// exactly its double, with as few digits as std::to_chars needs (where two
// texts are as near, either may be written), and the totals' six decimals are
// printf's "%.6f".
const char* const kNumberHarness = R"(Option Explicit
Sub WriteTexts(inputPath As String, outputPath As String)
	Dim source As Integer, target As Integer, entry As String, parts As Variant, x As Double, i As Long, k As Long
	source = FreeFile
	Open inputPath For Input As #source
	target = FreeFile
	Open outputPath For Output As #target
	Do While Not EOF(source)
		Line Input #source, entry
		If entry <> "" Then
			parts = Split(entry, " ")
			x = CDbl(parts(0))
			For i = 1 To 27
				x = x * 2
			Next i
			x = x + CDbl(parts(1))
			k = CLng(parts(2))
			For i = 1 To k
				x = x * 2
			Next i
			For i = 1 To -k
				x = x / 2
			Next i
			If parts(3) = "-" Then x = -x
			Print #target, NumberText(x) & " " & FixedText(x, 6)
		End If
	Loop
	Close #source
	Close #target
	ThisComponent.close(True)
	StarDesktop.terminate()
End Sub
)";

std::string NumbersModule() {
  const std::string document = ReadFile(kFrontend + "/illumtrace.fods");
  const size_t module = document.find("<ooo:module ooo:name=\"Numbers\">");
  const size_t begin = document.find("<![CDATA[", module) + 9;
  return document.substr(begin, document.find("]]>", begin) - begin);
}

std::string HarnessDocument() {
  auto module = [](const char* name, const std::string& code) {
    return std::string("<ooo:module ooo:name=\"") + name + "\"><ooo:source-code><![CDATA[" + code +
           "]]></ooo:source-code></ooo:module>";
  };
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:script="urn:oasis:names:tc:opendocument:xmlns:script:1.0" xmlns:ooo="http://openoffice.org/2004/office" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:scripts><office:script script:language="ooo:Basic"><ooo:libraries><ooo:library-embedded ooo:name="Standard">)" +
         module("Numbers", NumbersModule()) + module("Harness", kNumberHarness) +
         R"(</ooo:library-embedded></ooo:libraries></office:script></office:scripts>
<office:body><office:spreadsheet><table:table table:name="Sheet"><table:table-row><table:table-cell/></table:table-row></table:table></office:spreadsheet></office:body></office:document>)";
}

// The significant digits of a number's text, without leading or trailing zeros.
std::string SignificantDigits(const std::string& text) {
  std::string digits;
  for (char c : text.substr(0, text.find_first_of("eE"))) {
    if (c >= '0' && c <= '9')
      digits += c;
  }
  digits.erase(0, digits.find_first_not_of('0'));
  digits.erase(digits.find_last_not_of('0') + 1);
  return digits;
}

TEST(FrontendNumbers, AreTheShortestTextThatReadsBackExactly) {
  if (!OfficeInstalled())
    GTEST_SKIP() << "LibreOffice is not installed";
  // x = (high * 2^27 + low) * 2^k, built in Basic by exact doublings and halvings.
  std::vector<std::pair<uint64_t, int>> cases = {
      {1, -1074},                 // the least subnormal number
      {(1ull << 52) - 1, -1074},  // the greatest subnormal number
      {1ull << 52, -1074},        // the least normal number
      {(1ull << 53) - 1, 971},    // the greatest double
      {1ull << 52, -52},          // 1: a power of two, whose neighbour below is nearer
      {1ull << 52, 24},           // 2^76
      {5960464477539062ull, 24},  // 1e23 lies on the midpoint above it
      {(1ull << 53) - 1, 0},      // whole, beyond a Long
      {3, -1},                    // 1.5
      {1ull << 52, -59},          // 2^-7 = 0.0078125: "%.6f" ties to even, 0.007812
      {3ull << 51, -58},          // 0.0234375: ties to even, 0.023438
  };
  std::mt19937_64 random(20240601);
  for (int i = 0; i < 150; ++i) {
    // Decimals as people type them, with up to 15 digits.
    std::uniform_int_distribution<int> digits(1, 15), exponent(-12, 12);
    const double x =
        std::stod(std::to_string(random() % static_cast<uint64_t>(std::pow(10.0, digits(random)))) +
                  "e" + std::to_string(exponent(random)));
    if (x == 0)
      continue;
    int binaryExponent = 0;
    const double fraction = std::frexp(x, &binaryExponent);
    cases.emplace_back(static_cast<uint64_t>(std::ldexp(fraction, 53)), binaryExponent - 53);
  }
  for (int i = 0; i < 150; ++i) {
    std::uniform_int_distribution<int> exponent(i < 145 ? -200 : -1074, i < 145 ? 100 : 971);
    cases.emplace_back((1ull << 52) | (random() >> 12), exponent(random));
  }
  std::string input;
  std::vector<double> values;
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto [mantissa, k] = cases[i];
    const bool negative = i % 5 == 4;
    input += std::to_string(mantissa >> 27) + " " + std::to_string(mantissa & ((1u << 27) - 1)) +
             " " + std::to_string(k) + (negative ? " -" : " +") + "\n";
    values.push_back((negative ? -1 : 1) * std::ldexp(static_cast<double>(mantissa), k));
  }
  TempFolder folder;
  WriteFile(folder / "numbers.txt", input);
  WriteFile(folder / "harness.fods", HarnessDocument());
  const auto office =
      RunProgram(kFrontend + "/headless-office.sh",
                 "en_US.UTF-8 " + Quoted(folder.path().string()) + " " +
                     Quoted(folder / "harness.fods") + " " +
                     Quoted("Standard.Harness.WriteTexts(\"" + folder / "numbers.txt" + "\",\"" +
                            folder / "texts.txt" + "\")"),
                 folder);
  ASSERT_EQ(office.status, 0) << office.err;
  std::istringstream texts(ReadFile(folder / "texts.txt"));
  for (double x : values) {
    std::string text, fixed;
    ASSERT_TRUE(texts >> text >> fixed) << "no text for " << x;
    char shortest[64], printed[512];
    *std::to_chars(shortest, shortest + sizeof shortest, x, std::chars_format::scientific).ptr =
        '\0';
    std::snprintf(printed, sizeof printed, "%.6f", x);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), x) << text << " for " << shortest;
    EXPECT_EQ(SignificantDigits(text).size(), SignificantDigits(shortest).size())
        << text << " for " << shortest;
    EXPECT_EQ(fixed, printed) << "for " << shortest;
  }
}

}  // namespace
}  // namespace illumtrace
