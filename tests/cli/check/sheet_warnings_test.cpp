/*
 * Runs FindSheetWarnings over a table of small input sheets: a clean one, sheets with a deliberate
 * mistake and sheets with harmless oddities. Each case edits a fresh clean sheet, writes it to a
 * file and reads it back through ReadSheet, so parsing and checks are exercised together. The
 * result is judged by the number of warnings and by a piece of text that must appear among them.
 */
#include "cli/check/sheet_warnings.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "cli/cli_test_support.h"

namespace illumtrace::cli {
namespace {

using testing::Cell;

// One plane 10 mm from a small source, one pass; nothing to warn about.
std::map<Cell, std::string> CleanSheet() {
  // Cells are keyed {row, column} from 0, so {10, 2} is C11 and {20, 5}, the type code of surface
  // 1, is F21. A value changed here changes the starting point of every case in the table.
  return {
      {{0, 0}, "small sheet"}, {{2, 0}, "FAN_TH0"},  {{2, 2}, "0.3"},   {{3, 2}, "0.6"},
      {{4, 2}, "8"},           {{5, 2}, "1"},        {{6, 2}, "5"},     {{7, 2}, "0"},
      {{8, 2}, "4"},           {{9, 2}, "1"},        {{10, 2}, "0.5"},  {{10, 3}, "mm"},
      {{11, 2}, "0.1"},        {{12, 2}, "20"},      {{12, 3}, "20"},   {{14, 0}, "NSURF"},
      {{14, 1}, "1"},          {{15, 1}, "1"},       {{18, 1}, "CURV"}, {{18, 8}, "n 588 nm"},
      {{19, 0}, "0 source"},   {{19, 1}, "0"},       {{19, 2}, "10"},   {{19, 3}, "0"},
      {{19, 4}, "0"},          {{19, 5}, "0"},       {{19, 6}, "0"},    {{19, 7}, "0"},
      {{19, 8}, "1"},          {{20, 0}, "1 plane"}, {{20, 1}, "0"},    {{20, 2}, "0"},
      {{20, 3}, "0"},          {{20, 4}, "0"},       {{20, 5}, "1"},    {{20, 6}, "0"},
      {{20, 7}, "0"},          {{20, 8}, "1.5"},
  };
}

struct Case {
  const char* name;
  // Cells to overwrite or add, applied in order on top of the clean sheet.
  std::vector<std::pair<Cell, std::string>> edits;
  int warnings;  // expected number of warnings, -1 where only the text is checked
  const char* text;
};

// Edits must leave just the intended mistake. The lens array case sets the pitch in G21 to 2, so
// that only the 0 in H21 remains to warn about. The two ellipsoid cases differ in the sign of PAR1
// alone: 20 times -100 is negative and has no real square root for the semi-axis B, while 20 times
// 100 has one.
const Case kCases[] = {
    {"clean sheet", {}, 0, ""},
    {"IXY cell size 0", {{{10, 2}, "0"}}, 1, "BIN_XY (C11) is 0"},
    {"IUV cell size 0", {{{11, 2}, ""}}, 1, "BIN_UV (C12) is 0"},
    {"no polar step", {{{5, 2}, "0"}}, 1, "FAN_NTH (C6) is 0"},
    {"lenticular pitch 0", {{{20, 5}, "5"}}, 1, "lens pitch PAR1 0 in G21 is 0"},
    {"lens array pitch 0", {{{20, 5}, "7"}, {{20, 6}, "2"}}, 1, "PAR2 0 in H21"},
    {"flat tilted mirror", {{{20, 5}, "9"}, {{20, 6}, "0.1"}}, 1, "CURV in B21 is 0"},
    {"ellipsoid foci of opposite sign",
     {{{20, 5}, "8"}, {{20, 1}, "20"}, {{20, 6}, "-100"}},
     1,
     "opposite signs (CURV 20 in B21, PAR1 -100 in G21)"},
    {"ellipsoid foci of one sign", {{{20, 5}, "8"}, {{20, 1}, "20"}, {{20, 6}, "100"}}, 0, ""},
    {"surfaces above the cap", {{{14, 1}, "150"}}, -1, "NSURF (B15) is 150, above the cap of 100"},
    {"index columns above the cap", {{{15, 1}, "25"}}, 1, "NSET (B16) is 25, above the cap of 20"},
    {"fan above the cap", {{{4, 2}, "100000"}}, 1, "the fan reaches its cap of 10000 directions"},
    {"type code 12", {{{20, 5}, "12"}}, 1, "surface 1 (row 21, type 12"},
    {"type code missing", {{{20, 5}, ""}}, 1, "type code in F21 is not 1 to 9"},
    {"watched cell off the grid", {{{12, 3}, "41"}}, 1, "[20][41]"},
    {"NSURF one column off",
     {{{14, 1}, ""}, {{14, 2}, "1"}},
     2,
     "C15 holds '1', which the server never reads"},
    {"the row that NSURF leaves out", {{{14, 1}, "0"}}, 1, "row 21 holds numbers"},
    {"negative surface count", {{{14, 1}, "-1"}}, -1, "NSURF = -1 reads no surface row"},
    {"an index column past NSET",
     {{{19, 9}, "1"}, {{20, 9}, "1.6"}},
     1,
     "column J holds numbers in 2 surface rows"},
    {"no index column", {{{15, 1}, "0"}}, 2, "no ray will be traced"},
    {"number in quotes",
     {{{6, 2}, "\"5\""}},
     1,
     "SRC_R in C7: '\"5\"' reads 0: a number in quotes"},
    {"decimal comma", {{{6, 2}, "1,5"}}, 1, "'1,5' reads 1: the decimal point is the full stop"},
    {"text after the number", {{{7, 2}, "10mm"}}, 1, "the text 'mm' after the number is ignored"},
    {"decimals in a whole-number cell", {{{8, 2}, "4.5"}}, 1, "'4.5' reads 4"},
    {"whole number with zero decimals", {{{8, 2}, "4.0"}}, 0, ""},
    {"a unit that starts with a digit beside a value", {{{6, 3}, "1/mm"}}, 0, ""},
    {"text in cells without effect", {{{19, 1}, "lamp"}, {{20, 7}, "n/a"}}, 0, ""},
    {"text in a cell with effect",
     {{{20, 3}, "centred"}},
     1,
     "surface 1 DECX in D21: 'centred' reads 0: it does not start with a number"},
};

TEST(FindSheetWarnings, WarnsOneLineForEachMistake) {
  testing::TempFolder folder;
  for (const Case& c : kCases) {
    // Names the case in a failure message, as all cases share one test body.
    SCOPED_TRACE(c.name);
    // Built anew for each case, so that no edit carries over into the next.
    auto cells = CleanSheet();
    for (const auto& [cell, text] : c.edits) cells[cell] = text;
    const std::string path = folder / "IN_FM.txt";
    testing::WriteFile(path, testing::SheetText(cells));
    const std::vector<std::string> warnings = FindSheetWarnings(ReadSheet(path));
    // Joined into one string so that the expected text may stand in any of the warnings, whatever
    // their order, and a failure prints them all.
    std::string all;
    for (const std::string& warning : warnings) all += warning + "\n";
    // A case with -1 skips the count but still has its text checked below.
    if (c.warnings >= 0) {
      EXPECT_EQ(static_cast<int>(warnings.size()), c.warnings) << all;
    }
    EXPECT_NE(all.find(c.text), std::string::npos) << all;
  }
}

}  // namespace
}  // namespace illumtrace::cli
