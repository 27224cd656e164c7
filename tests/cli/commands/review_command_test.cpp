// Runs illumtrace review as a user does, and reads the document back as a
// reader's tools do: its text (pdftotext), its fonts (pdffonts) and its pages
// as pictures (pdftoppm).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_test_support.h"
#include "cli/pdf_test_support.h"

namespace illumtrace::cli {
namespace {

using testing::InkOfPages;
using testing::Page;
using testing::PagesOf;
using testing::ReadFile;
using testing::RunInFolder;
using testing::RunTool;
using testing::TempFolder;
using testing::Text;
using testing::WriteFile;

// Sets what trace prints against the text of the review PDF, so that the document has to show the
// same figures as the command line. The fixture gives each test a folder with a shortened sheet
// and a stored tolerance analysis; two parsers turn trace's columns into keys and values, and
// HasRow looks for them in the text. The other tests compare the bytes of two runs, read a folder
// that tolerance has just written, and try options and folders that must be refused.
const std::string kExample = ILLUMTRACE_TEST_DATA "/../examples/IN_FM.txt";
const std::string kTolerance = ILLUMTRACE_TEST_DATA "/fixtures/review/tolerance.json";

// The example's train with a few launch points and a thin fan: a trace of a
// fraction of a second.
std::string SmallExample() {
  // The tabs around each number make it match a whole cell, so 12 is not found inside 112. Only
  // the first match of each is changed.
  std::string sheet = ReadFile(kExample);
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"\t12\t-", "\t4\t-"},
                                 {"\t8\t-", "\t2\t-"},
                                 {"\t100\t-", "\t30\t-"}}) {
    const size_t at = sheet.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    sheet.replace(at, from.size(), to);
  }
  return sheet;
}

// The names in column A of the example's surface rows, as a review shows them.
const char* const kSurfaceNames[] = {
    "Lamp",         "Reflector",       "Array 1 front",  "Array 1 back", "Array 2 front",
    "Array 2 back", "Condenser front", "Condenser back", "Target"};

// Each figure's key and value as trace prints them, in its columns.
std::vector<std::pair<std::string, std::string>> PrintedFigures(const std::string& out) {
  std::vector<std::pair<std::string, std::string>> figures;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    // A figure's line has four spaces, the key from column 4 in 27 columns and the value from
    // column 31 in 15. A line indented further or shorter than 48 characters is passed over, which
    // also keeps both substr calls in range.
    if (line.size() < 48 || line.compare(0, 4, "    ") != 0 || line[4] == ' ')
      continue;
    const auto trimmed = [](std::string text) {
      // For a text of spaces only, find_last_not_of gives npos, and npos + 1 wraps to 0, so
      // everything is erased and the key comes out empty.
      text.erase(text.find_last_not_of(' ') + 1);
      return text;
    };
    const std::string key = trimmed(line.substr(4, 27));
    // The empty key is tested separately because all_of is true for an empty range. Capitals,
    // digits or spaces inside the key mark the line as something other than a figure.
    if (!key.empty() && std::all_of(key.begin(), key.end(), [](char k) {
          return (k >= 'a' && k <= 'z') || k == '_' || k == '.';
        }))
      figures.emplace_back(key, trimmed(line.substr(31, 15)));
  }
  return figures;
}

// Each converging figure's sampling error as trace --sampling-error prints it
// under its heading: "  KEY  VALUE  FINER  ERROR".
std::map<std::string, std::string> PrintedSamplingErrors(const std::string& out) {
  std::map<std::string, std::string> errors;
  // The newline in the search ties the heading to the start of a line. Without the heading the
  // stream is empty and so is the map.
  const size_t start = out.find("\nSampling error");
  std::istringstream lines(start == std::string::npos ? "" : out.substr(start + 1));
  std::string line;
  // Drops the heading itself; the rows then run up to the first empty line.
  std::getline(lines, line);
  for (; std::getline(lines, line) && !line.empty();) {
    std::istringstream words(line);
    std::string key, value, finer, error;
    // A row with fewer than four words is left out, and words after the fourth are ignored.
    if (words >> key >> value >> finer >> error)
      errors[key] = error;
  }
  return errors;
}

// Whether a line of the text holds the cells in order from its start, parted
// by one space or more, the last followed by a space.
bool HasRow(const std::string& text, const std::vector<std::string>& cells) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    size_t at = 0;
    bool matches = true;
    for (size_t c = 0; c < cells.size() && matches; ++c) {
      if (c > 0) {
        const size_t gap = line.find_first_not_of(' ', at);
        // A gap equal to at means that no space parts the cells, so the cells 1 and 2 do not match
        // the text 12. Once matches is false the comparison below is not evaluated, so npos never
        // reaches it.
        matches = gap != std::string::npos && gap > at;
        at = gap;
      }
      matches = matches && line.compare(at, cells[c].size(), cells[c]) == 0;
      at += cells[c].size();
    }
    // The space after the last cell keeps 0.5 from matching the start of 0.51. A line that ends
    // right at the last cell does not count.
    if (matches && at < line.size() && line[at] == ' ')
      return true;
  }
  return false;
}

// GoogleTest makes a new fixture for each test, so each one starts with its own lamp.txt and tol
// and sees no output of another.
class ReviewCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(folder_ / "lamp.txt", SmallExample());
    testing::fs::create_directory(folder_ / "tol");
    testing::fs::copy_file(kTolerance, folder_ / "tol/tolerance.json");
  }
  TempFolder folder_;
};

TEST_F(ReviewCommand, HoldsTheDesignItsFiguresAndTheYieldInEmbeddedFontsOnPagesThatHoldTheirText) {
  // The sweep and the search run first because the review reads the folders they write.
  const auto sweep =
      RunTool("sweep lamp.txt --cell C23=20:30:3 --target 24x18 -o sweep --quiet", folder_);
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const auto search = RunTool(
      "optimize lamp.txt --vary C23=20:30 --goal target.efficiency --target 24x18 "
      "--constraint 'target.nine_point.min_max>=0.5' --evals 4 -o best --quiet",
      folder_);
  ASSERT_EQ(search.status, 0) << search.err;
  const std::string options =
      "lamp.txt --target 24x18 --cone f/2.4 --tolerance tol --sweep sweep --optimize best "
      "--title 'Lamp A'";
  const auto review = RunTool("review " + options + " -o review.pdf", folder_);
  ASSERT_EQ(review.status, 0) << review.err;
  const std::string text = Text("review.pdf", folder_);

  for (const char* name : kSurfaceNames) EXPECT_NE(text.find(name), std::string::npos) << name;
  // The target and the cone have to be the same as in the review's options, or the figures would
  // differ for that reason alone.
  const auto traced = RunTool(
      "trace lamp.txt --target 24x18 --cone f/2.4 --sampling-error -o lamp.XLS --quiet", folder_);
  const auto figures = PrintedFigures(traced.out);
  const auto errors = PrintedSamplingErrors(traced.out);
  // These lower bounds fail the test if the parsers find too little, where the loop below would
  // pass with nothing to compare.
  ASSERT_GE(figures.size(), 25u) << traced.out;
  ASSERT_GE(errors.size(), 20u) << traced.out;
  for (const auto& [key, value] : figures) {
    // The key, then its value and its sampling error, in a row of the table of figures.
    const auto error = errors.find(key);
    // A figure for which trace prints no sampling error has a dash in that column.
    EXPECT_TRUE(HasRow(text, {key, value, error == errors.end() ? "-" : error->second}))
        << key << " " << value;
  }
  for (const char* part :
       {"Contents", "SHA-256", "Check", "Layout", "Results", "Optimisation", "Sweep",
        "Tolerance analysis", "Yield 0.862 (95 % interval 0.829 to 0.891)", "D26,D27",
        "The worst trial: trial 17", "Appendix",
        "illumtrace review lamp.txt --target 24x18 --cone f/2.4",
        "Cone of the projection lens f/2.4", "The light on surface 2 (Array 1 front)",
        "The light on surface 5 (Array 2 back)", "illumtrace trace lamp.txt --surface 5",
        "What illumtrace check warns about in the sheet:"})
    EXPECT_NE(text.find(part), std::string::npos) << part;

  // The first two lines of pdffonts are its column names and a rule, so they are read and dropped.
  // In each row the first yes stands for embedded and the second for subset.
  const std::string fonts = RunInFolder("pdffonts review.pdf", folder_).out;
  std::istringstream rows(fonts);
  std::string row;
  std::getline(rows, row);
  std::getline(rows, row);
  int listed = 0;
  for (; std::getline(rows, row); ++listed)
    EXPECT_NE(row.find(" yes yes "), std::string::npos) << "not embedded: " << row;
  EXPECT_GT(listed, 0) << fonts;
  // A creation date would make the bytes depend on when the command ran, and the next test needs
  // them equal.
  EXPECT_EQ(RunInFolder("pdfinfo review.pdf", folder_).out.find("CreationDate"), std::string::npos);

  const std::vector<Page> pages = PagesOf("review.pdf", folder_);
  const std::vector<double> ink = InkOfPages("review.pdf", folder_);
  ASSERT_GT(pages.size(), 8u);
  // The loop indexes ink by page number, so the two lists must be equally long.
  ASSERT_EQ(ink.size(), pages.size());
  for (size_t p = 0; p < pages.size(); ++p) {
    EXPECT_TRUE(pages[p].wordsOff.empty())
        << "page " << p + 1 << ": " << ::testing::PrintToString(pages[p].wordsOff);
    EXPECT_GT(ink[p], 0) << "page " << p + 1 << " is blank";
  }
  // The footers count the pages the document has.
  const std::string last = std::to_string(pages.size());
  // The newline ends the count, so that a total of 1 would not match the start of 12.
  EXPECT_NE(text.find("page 1 of " + last + "\n"), std::string::npos);
  EXPECT_NE(text.find("page " + last + " of " + last + "\n"), std::string::npos);
}

TEST_F(ReviewCommand, SameCommandGivesTheSameBytesAndLetterPaperItsOwnSizeAndCheckItsWarnings) {
  // The same relative command runs in two folders, so a path of the folder that got into the
  // document would show as a difference.
  TempFolder other;
  WriteFile(other / "lamp.txt", SmallExample());
  for (const TempFolder* folder : {&folder_, &other}) {
    const auto review = RunTool("review lamp.txt --target 24x18 -o review.pdf", *folder);
    ASSERT_EQ(review.status, 0) << review.err;
    EXPECT_EQ(review.out, "Review: review.pdf\n");
  }
  EXPECT_EQ(ReadFile(folder_ / "review.pdf"), ReadFile(other / "review.pdf"));
  // A number one column beyond the index columns, which check warns about.
  std::string warned = SmallExample();
  // Replacing zero characters inserts: 7 takes the cell that held Lamp centre, which moves one
  // column to the right. This is the column L in the warning expected below.
  warned.replace(warned.find("\tLamp centre"), 0, "\t7");
  // Its name and the title in bytes that are not UTF-8, with a control character.
  WriteFile(folder_ / "warned\xff.txt", warned);
  // The shell's printf turns the octal escapes into the raw bytes 0xff and 0x01, in the file's
  // name and in the title.
  const auto letter = RunTool(
      "review \"$(printf 'warned\\377.txt')\" --paper letter -o letter.pdf "
      "--title \"$(printf 'Lamp \\377\\001 B')\"",
      folder_);
  ASSERT_EQ(letter.status, 0) << letter.err;
  // Letter paper is 8.5 by 11 inches, which at 72 points to the inch is 612 by 792.
  EXPECT_NE(RunInFolder("pdfinfo letter.pdf", folder_).out.find("612 x 792 pts"),
            std::string::npos);
  const std::string text = Text("letter.pdf", folder_);
  // This review was given neither --target nor --tolerance, so neither the target's figures nor
  // that section may appear.
  EXPECT_EQ(text.find("target.efficiency"), std::string::npos);
  EXPECT_EQ(text.find("Tolerance analysis"), std::string::npos);
  EXPECT_NE(text.find("column L holds numbers"), std::string::npos) << text;
  // The byte that is not UTF-8 is shown as a question mark, and the control character as the four
  // characters of its escape.
  EXPECT_NE(text.find("Lamp ?\\x01 B \u00b7 warned?.txt \u00b7 SHA-256"), std::string::npos)
      << text;
}

// The folder that the tolerance command writes, as it writes it today.
TEST_F(ReviewCommand, ReadsTheToleranceCommandsOwnFolder) {
  const auto analysis = RunTool(
      "tolerance lamp.txt --tol C23=+-0.1 --tol D22,D23=+-0.05:uniform --target 24x18 "
      "--constraint 'target.efficiency>=0.4' --trials 6 -o analysis --quiet",
      folder_);
  ASSERT_EQ(analysis.status, 0) << analysis.err;
  const auto review =
      RunTool("review lamp.txt --target 24x18 --tolerance analysis -o review.pdf", folder_);
  ASSERT_EQ(review.status, 0) << review.err;
  const std::string text = Text("review.pdf", folder_);
  // The yield and its interval are matched only by the words around them, so the test does not
  // depend on the values that six trials give.
  for (const char* part : {"Yield ", " (95 % interval ", " of 6 trials done meet the constraints",
                           "D22,D23", "uniform", "target.efficiency>=0.4", "The worst trial"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
}

TEST_F(ReviewCommand, RefusesWrongOptionsAndFoldersBeforeWritingAnything) {
  WriteFile(folder_ / "bad/tolerance.json", "");
  testing::fs::create_directories(folder_ / "bad");
  // The JSON breaks off inside an array, so the file exists but cannot be parsed.
  WriteFile(folder_ / "bad/tolerance.json", "{\"figures\": [");
  testing::fs::create_directories(folder_ / "notsweep");
  // The first heading is evaluation where the review wants variant.
  WriteFile(folder_ / "notsweep/sweep.csv", "evaluation,C23\r\n");
  // A wrong command line gives 64, the usual EX_USAGE, while a file or folder that cannot be used
  // gives 1.
  const struct {
    const char* options;
    int status;
    const char* message;
  } kCases[] = {
      {"lamp.txt", 64, "missing -o REVIEW.pdf"},
      {"lamp.txt -o r.pdf --paper a3", 64, "--paper takes a4 or letter"},
      {"lamp.txt -o r.pdf --target 24", 64, "--target"},
      {"missing.txt -o r.pdf", 1, "missing.txt"},
      {"lamp.txt -o r.pdf --tolerance nowhere", 1, "nowhere/tolerance.json"},
      {"lamp.txt -o r.pdf --tolerance bad", 1, "cannot read the tolerance analysis"},
      {"lamp.txt -o r.pdf --sweep notsweep", 1, "does not start with the heading 'variant'"},
      {"lamp.txt -o r.pdf --optimize tol", 1, "tol/summary.txt"},
      {"lamp.txt -o no/such/folder/r.pdf", 1, "no/such/folder"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.options);
    const auto result = RunTool(std::string("review ") + c.options, folder_);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // The cases share one folder and nothing removes r.pdf between them, so a file written by one
    // case would fail the later ones as well.
    EXPECT_FALSE(testing::fs::exists(folder_ / "r.pdf"));
  }
}

}  // namespace
}  // namespace illumtrace::cli
