/*
 * Each case edits a sheet that gives no warnings, writes it to a file, reads it back with
 * ReadSheet and passes the result to FindSheetWarnings. The table then states how many warnings
 * must come out and a piece of text they must contain. Cells are addressed by zero-based row and
 * column, while the expected messages use spreadsheet names, so {20, 6} in an edit is G21 in a
 * message. Most edits touch one cell, which ties the warning to that cell.
 */
#include "cli/reading/sheets/sheet_warnings.h"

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
  // Every case starts from these cells, so a change here shifts the expected counts and texts
  // below. {14, 1} and {15, 1} are NSURF and NSET, both 1: one surface row and one index column
  // are read. Row 19 is the source row and row 20 is surface 1, with its type code in column 5 and
  // its first index in column 8.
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

// The sheet's ASCII text as UTF-16, with or without a byte-order mark.
std::string Utf16(const std::string& text, bool littleEndian, bool byteOrderMark) {
  // Neither mark contains a zero byte, so both come through the conversion from a C string whole.
  std::string bytes = byteOrderMark ? (littleEndian ? "\xFF\xFE" : "\xFE\xFF") : "";
  // Each character becomes two bytes, one of them zero: 'A' is 41 00 in little-endian order and 00
  // 41 in big-endian order. This holds for ASCII text, whose upper byte is zero.
  for (const char c : text) {
    bytes += littleEndian ? c : '\0';
    bytes += littleEndian ? '\0' : c;
  }
  return bytes;
}
// Case::bytes is a plain function pointer that takes the text alone, so each choice of byte order
// and mark needs a function of its own.
std::string Utf16LittleEndianMarked(const std::string& text) {
  return Utf16(text, true, true);
}
std::string Utf16LittleEndian(const std::string& text) {
  return Utf16(text, true, false);
}
std::string Utf16BigEndianMarked(const std::string& text) {
  return Utf16(text, false, true);
}
std::string Utf16BigEndian(const std::string& text) {
  return Utf16(text, false, false);
}
// The mark goes before the first byte of the file and so becomes part of cell A1.
std::string Utf8Marked(const std::string& text) {
  return "\xEF\xBB\xBF" + text;
}

// Must stay above kCases: objects in one source file are initialized in the order they are
// defined, and the table copies this string while it is built. At 100 bytes it is longer than the
// 79 a cell keeps.
const std::string kLongNote(100, 'n');

// Two surfaces, the first of them a mirror of the given type code.
std::vector<std::pair<Cell, std::string>> MirrorThen(const char* nextType) {
  // NSURF becomes 2. Surface 1, in row 20, gets type 2 and a blank index; surface 2, in row 21,
  // gets nextType and index 1. Whether the blank index matters thus depends on nextType alone: "1"
  // reads it and brings a warning, "8" does not.
  return {{{14, 1}, "2"}, {{20, 5}, "2"}, {{20, 8}, ""}, {{21, 5}, nextType}, {{21, 8}, "1"}};
}

// The added edit goes last, and edits are applied in order, so it wins over an earlier one for the
// same cell. With(MirrorThen("1"), {{20, 5}, "1"}) turns the mirror in row 20 into type 1 and
// keeps the other edits.
std::vector<std::pair<Cell, std::string>> With(std::vector<std::pair<Cell, std::string>> edits,
                                               std::pair<Cell, std::string> edit) {
  edits.push_back(std::move(edit));
  return edits;
}

// The edits are laid over CleanSheet; text is a part of the joined warnings, not a whole message.
// With bytes left null, the text is written to the file as it is.
struct Case {
  const char* name;
  std::vector<std::pair<Cell, std::string>> edits;
  int warnings;  // expected number of warnings, -1 where only the text is checked
  const char* text;
  std::string (*bytes)(const std::string& text) = nullptr;  // the file's bytes from its text
};

// NSET 25 is capped at 20 columns, of which the clean sheet fills one; the other 19 are blank in
// the source row and in surface 1, hence one warning for the cap and 2 * 19 for blanks. The
// literal "\xEF\xBB\xBF" stands apart from "5" because 5 is a hex digit and would join the last
// escape. Beyond the last column, AO20 is the first number although its edit comes second, since
// row 19 precedes row 20. The lambda drops the last two bytes of the file, its final line end.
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
    {"index columns above the cap, 19 of them blank in both rows",
     {{{15, 1}, "25"}},
     1 + 2 * 19,
     "NSET (B16) is 25, above the cap of 20"},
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
    {"blank index behind a mirror that a refracting surface reads", MirrorThen("1"), 1,
     "surface 1 index 1 in I21 is blank and reads 0, but surface 2 (type 1 refracting sphere or "
     "plane) reads it as the index in front of it; a mirror reads no index, but its row's index "
     "is the medium behind the mirror"},
    {"blank index between two mirrors", MirrorThen("8"), 0, ""},
    {"blank index behind a refracting surface",
     {{{20, 8}, ""}},
     1,
     "surface 1 index 1 in I21 is blank and reads 0, but surface 1 (type 1 refracting sphere or "
     "plane) reads it as the index behind it; an index of 0 behind a surface loses every ray"},
    {"blank index read from both sides", With(MirrorThen("1"), {{20, 5}, "1"}), 1,
     "reads it as the index behind it and surface 2 (type 1 refracting sphere or plane) as the "
     "index in front of it"},
    {"negative index around the lamp",
     {{{19, 8}, "-1"}},
     1,
     "source row index 1 in I20 holds '-1' and reads -1, but surface 1 (type 1 refracting sphere "
     "or plane) reads it as the index in front of it; the source row's index is the medium around "
     "the lamp"},
    {"text index", {{{20, 8}, "n/a"}}, 1, "surface 1 index 1 in I21 holds 'n/a' and reads 0"},
    {"blank index of the second pass",
     {{{15, 1}, "2"}, {{19, 9}, "1"}, {{20, 9}, " "}},
     1,
     "surface 1 index 2 in J21 is blank"},
    {"UTF-16 little-endian with a byte-order mark",
     {},
     1,
     "the sheet is saved as UTF-16 (little-endian, with a byte-order mark)",
     Utf16LittleEndianMarked},
    {"UTF-16 little-endian", {}, 1, "UTF-16 (little-endian, without", Utf16LittleEndian},
    {"UTF-16 big-endian with a byte-order mark",
     {},
     1,
     "UTF-16 (big-endian, with a byte-order mark)",
     Utf16BigEndianMarked},
    {"UTF-16 big-endian", {}, 1, "UTF-16 (big-endian, without", Utf16BigEndian},
    {"UTF-8 byte-order mark in A1, which is never read", {}, 0, "", Utf8Marked},
    {"UTF-8 byte-order mark in a read cell",
     {{{6, 2},
       "\xEF\xBB\xBF"
       "5"}},
     1,
     "SRC_R in C7 starts with a UTF-8 byte-order mark (the bytes EF BB BF), which the server "
     "reads as text, so the cell reads 0"},
    {"long cell whose first 79 bytes read as the whole",
     {{{6, 2}, "5 " + kLongNote}},
     1,
     "SRC_R in C7 holds 102 bytes, more than the 79 a cell keeps: the server reads its first 79 "
     "bytes as 5\n"},
    {"long cell whose number lies past byte 79",
     {{{6, 2}, std::string(79, ' ') + "1.5"}},
     1,
     "SRC_R in C7 holds 82 bytes, more than the 79 a cell keeps: the server reads its first 79 "
     "bytes as 0, where the whole text would read 1.5"},
    {"long notes in cells without effect", {{{20, 7}, kLongNote}, {{20, 0}, kLongNote}}, 0, ""},
    {"aperture radius 0",
     {{{20, 5}, "6"}},
     1,
     "surface 1 (row 21, type 6 circular aperture, then refracting sphere): the aperture radius "
     "PAR1 0 in G21 is 0, so the aperture blocks every ray"},
    {"negative aperture radius",
     {{{20, 5}, "6"}, {{20, 6}, "-2.5"}},
     1,
     "PAR1 -2.5 in G21 is negative; the aperture passes the rays closer to the axis than 2.5 mm"},
    {"open aperture", {{{20, 5}, "6"}, {{20, 6}, "2.5"}}, 0, ""},
    {"numbers beyond the last column",
     {{{20, 31}, "1.5"}, {{19, 40}, "2"}, {{19, 35}, "label"}},
     1,
     "2 cells beyond column AD hold numbers (the first: '2' in AO20), but the server keeps only "
     "columns A to AD and drops the rest of each row"},
    {"number beyond the last row, in a last line without its end",
     {{{125, 1}, "0.1"}},
     1,
     "1 cell beyond row 120 holds a number (the first: '0.1' in B126), but the server keeps only "
     "rows 1 to 120",
     [](const std::string& text) { return text.substr(0, text.size() - 2); }},
    {"labels beyond the grid", {{{20, 30}, "note"}, {{130, 0}, "end"}}, 0, ""},
};

TEST(FindSheetWarnings, WarnsOneLineForEachMistake) {
  testing::TempFolder folder;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so no edit carries over to the next one.
    auto cells = CleanSheet();
    // Assignment replaces a cell that the clean sheet has and adds one that it lacks; an empty
    // text blanks the cell.
    for (const auto& [cell, text] : c.edits) cells[cell] = text;
    const std::string path = folder / "IN_FM.txt";
    const std::string text = testing::SheetText(cells);
    testing::WriteFile(path, c.bytes != nullptr ? c.bytes(text) : text);
    const std::vector<std::string> warnings = FindSheetWarnings(ReadSheet(path));
    // The newline after each warning lets an expected text pin the end of a message: "bytes as
    // 5\n" fails if anything follows the 5.
    std::string all;
    for (const std::string& warning : warnings) all += warning + "\n";
    // A count of -1 skips this check, for edits whose number of warnings the table does not fix.
    if (c.warnings >= 0) {
      EXPECT_EQ(static_cast<int>(warnings.size()), c.warnings) << all;
    }
    // An empty text is found in any string, so cases that expect no warnings rest on the count
    // alone.
    EXPECT_NE(all.find(c.text), std::string::npos) << all;
  }
}

}  // namespace
}  // namespace illumtrace::cli
