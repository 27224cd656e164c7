/*
 * Checks the sheet reader on real files: a small builder lays out cells, the text goes into a
 * temporary folder, is read back, and is compared as raw cell text or as converted model fields.
 * Mostly distinct numbers stand in the cells, so a value taken from the wrong place shows as a
 * wrong number. Fields the reader must leave alone are recognised by what the model held before, 0
 * or -1. The later tests feed oversized or damaged sheets, where the grid's bounds and the caps
 * must hold.
 */
#include "input/read_input_sheet.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "input/sheet_numbers.h"
#include "input/sheet_tokens.h"

namespace illumtrace {
namespace {

// Cells by (row, column), written out as tab-separated lines.
class Sheet {
 public:
  // Cells can be set in any order; gaps become empty cells, and setting a cell again replaces its
  // text, which NamedSheet relies on.
  Sheet& Set(size_t row, size_t column, std::string text) {
    if (rows_.size() <= row)
      rows_.resize(row + 1);
    if (rows_[row].size() <= column)
      rows_[row].resize(column + 1);
    rows_[row][column] = std::move(text);
    return *this;
  }

  // Row r becomes line r, since a row without cells still gives a bare line end. Set(14, 2, "5")
  // alone yields 14 bare line ends, then two tabs, the 5 and a line end.
  std::string Text(const std::string& lineEnd = "\n") const {
    std::string text;
    for (const std::vector<std::string>& cells : rows_) {
      for (size_t column = 0; column < cells.size(); ++column) {
        if (column > 0)
          text += '\t';
        text += cells[column];
      }
      text += lineEnd;
    }
    return text;
  }

 private:
  std::vector<std::vector<std::string>> rows_;
};

// The parameter cells: where each stands, a text for it and what the model must hold.
// Integer cells get text whose real reading differs ("40.9e1" is 40 as an integer, 409
// as a real), so a cell read with the wrong conversion shows.
struct ParameterCell {
  int row;
  int column;
  const char* text;
  double expected;
  double (*field)(const SimulationModel&);
};

const ParameterCell kParameterCells[] = {
    {2, 2, "0.125", 0.125, [](const SimulationModel& m) -> double { return m.FAN_TH0; }},
    {3, 2, "1.25", 1.25, [](const SimulationModel& m) -> double { return m.FAN_TH1; }},
    {4, 2, "40.9e1", 40, [](const SimulationModel& m) -> double { return m.FAN_DENS; }},
    {5, 2, "12.5e1", 12, [](const SimulationModel& m) -> double { return m.FAN_NTH; }},
    {6, 2, "1.5", 1.5, [](const SimulationModel& m) -> double { return m.SRC_R; }},
    {7, 2, "6.5", 6.5, [](const SimulationModel& m) -> double { return m.SRC_L; }},
    {8, 2, "16.7e1", 16, [](const SimulationModel& m) -> double { return m.SRC_NPHI; }},
    {9, 2, "5.1e1", 5, [](const SimulationModel& m) -> double { return m.SRC_NZ; }},
    {10, 2, "0.5", 0.5, [](const SimulationModel& m) -> double { return m.BIN_XY; }},
    {11, 2, "2.5e-2", 0.025, [](const SimulationModel& m) -> double { return m.BIN_UV; }},
    {12, 2, "20.5e1", 20, [](const SimulationModel& m) -> double { return m.P_I; }},
    {12, 3, "21.5e1", 21, [](const SimulationModel& m) -> double { return m.P_J; }},
    {14, 1, "3.9e1", 3, [](const SimulationModel& m) -> double { return m.NSURF; }},
    {15, 1, "2.9e1", 2, [](const SimulationModel& m) -> double { return m.NSET; }},
};
// Must match what the NSURF and NSET cells above read as: "3.9e1" is 3 and "2.9e1" is 2. Surface 0
// comes on top, so 3 means the four rows 0 to 3.
constexpr int kNamedSurfaces = 3;
constexpr int kNamedIndexColumns = 2;

// Surface table cell of sheet column 1 to 27 for surface s.
double SurfaceCell(const SimulationModel& m, int s, int column) {
  switch (column) {
    case 1:
      return m.CURV[s];
    case 2:
      return m.DIST[s];
    case 3:
      return m.DECX[s];
    case 4:
      return m.DECY[s];
    case 5:
      return m.STYPE[s];
    case 6:
      return m.PAR1[s];
    case 7:
      return m.PAR2[s];
    default:
      // Index columns begin at sheet column 8, so column 8 is RIDX[0] and column 27 is RIDX[19].
      return m.RIDX[column - 8][s];
  }
}

// Fills the surface table and the per-pass index row that follows it in the record.
void FillSurfaceTable(SimulationModel& m, double value) {
  for (int s = 0; s < kSurfaceRows; ++s) {
    m.CURV[s] = m.DIST[s] = m.DECX[s] = m.DECY[s] = m.PAR1[s] = m.PAR2[s] = m.NCUR[s] = value;
    m.STYPE[s] = static_cast<int32_t>(value);
    for (int k = 0; k < kMaxIndexColumns; ++k) m.RIDX[k][s] = value;
  }
}

// A distinct value for every surface cell; column 5, the type code, reads as an
// integer and so stops before the exponent.
std::string SurfaceText(int s, int column) {
  // Surface 2, column 3 gives "203.25"; column 5 gives "205e1", which is 205 as an integer but
  // 2050 as a real. Columns stay below 100, so no two cells share a number.
  return std::to_string(s * 100 + column) + (column == 5 ? "e1" : ".25");
}
double SurfaceValue(int s, int column) {
  return s * 100 + column + (column == 5 ? 0.0 : 0.25);
}

// Every parameter cell and 3 surface rows with 2 index columns, and the number 999
// in every cell around them that the reader must not convert: column 0, the free
// cells of rows 0 to 18, the columns behind the last index column and the rows
// behind the last surface row.
Sheet NamedSheet() {
  Sheet sheet;
  // The 999s must go in first, since the named cells then overwrite them. Surface rows end at row
  // 22 and index columns at column 9, which leaves rows 23 to 25 and columns 10 to 12 as bait.
  for (int row = 0; row < 26; ++row) {
    for (int column = 0; column < 13; ++column) sheet.Set(row, column, "999");
  }
  for (const ParameterCell& cell : kParameterCells) sheet.Set(cell.row, cell.column, cell.text);
  for (int s = 0; s <= kNamedSurfaces; ++s) {
    for (int column = 1; column < 8 + kNamedIndexColumns; ++column)
      sheet.Set(19 + s, column, SurfaceText(s, column));
  }
  return sheet;
}

// The loops follow the counts of the expected model, so leftovers outside them are not compared.
// The counts themselves are compared among the parameter cells.
void ExpectNamedFieldsEqual(const SimulationModel& actual, const SimulationModel& expected) {
  for (const ParameterCell& cell : kParameterCells) {
    EXPECT_EQ(cell.field(actual), cell.field(expected))
        << "cell " << cell.row << "," << cell.column;
  }
  for (int s = 0; s <= expected.NSURF; ++s) {
    for (int column = 1; column < 8 + expected.NSET; ++column)
      EXPECT_EQ(SurfaceCell(actual, s, column), SurfaceCell(expected, s, column))
          << "surface " << s << ", column " << column;
  }
}

// Without a zero byte within its own kCellBytes, a cell's text would run on into the next cell. A
// failed assertion leaves this helper only; the calling test goes on.
void ExpectEveryCellEnded(const InputGrid& grid) {
  for (int row = 0; row < kSheetRows; ++row) {
    for (int column = 0; column < kSheetColumns; ++column)
      ASSERT_NE(std::memchr(grid.cell[row][column], '\0', kCellBytes), nullptr)
          << "cell " << row << "," << column;
  }
}

class ReadInputSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "illumtrace-sheet-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }

  void TearDown() override {
    std::filesystem::remove_all(folder_);
  }

  std::string WriteSheet(const std::string& text, const char* name = "IN_FM.txt") {
    const std::string path = (folder_ / name).string();
    // Binary mode keeps CR and NUL bytes as given. The unnamed stream closes at the end of this
    // statement, so the file is complete before a reader opens it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  static std::unique_ptr<SimulationModel> Read(const std::string& path) {
    auto m = std::make_unique<SimulationModel>();
    ReadInputSheet(*m, path.c_str());
    return m;
  }

  static std::unique_ptr<InputGrid> ReadGrid(const std::string& path) {
    auto grid = std::make_unique<InputGrid>();
    ReadSheetGrid(path.c_str(), *grid);
    return grid;
  }

  std::filesystem::path folder_;
};

TEST_F(ReadInputSheetTest, ConvertsEveryNamedCellAndNoOther) {
  const auto m = Read(WriteSheet(NamedSheet().Text()));
  for (const ParameterCell& cell : kParameterCells) {
    EXPECT_EQ(cell.field(*m), cell.expected) << "cell " << cell.row << "," << cell.column;
  }
  for (int s = 0; s < kSurfaceRows; ++s) {
    for (int column = 1; column < 8 + kMaxIndexColumns; ++column) {
      // The 999 in sheet row 23, column 1 would land in CURV[4], and the one in row 19, column 10
      // in RIDX[2][0]; both must still be 0.
      const bool named = s <= kNamedSurfaces && column < 8 + kNamedIndexColumns;
      EXPECT_EQ(SurfaceCell(*m, s, column), named ? SurfaceValue(s, column) : 0.0)
          << "surface " << s << ", column " << column;
    }
  }
}

TEST_F(ReadInputSheetTest, CountOneColumnOffIsIgnored) {
  const auto m = Read(WriteSheet(Sheet().Set(14, 2, "5").Set(15, 2, "3").Text()));
  EXPECT_EQ(m->NSURF, 0);
  EXPECT_EQ(m->NSET, 0);
}

TEST_F(ReadInputSheetTest, CrLfLineEndsReadLikeLf) {
  const std::string lfPath = WriteSheet(NamedSheet().Text("\n"), "lf.txt");
  const std::string crLfPath = WriteSheet(NamedSheet().Text("\r\n"), "crlf.txt");
  // Compares whole records, including the bytes behind each text's end, so a stray CR would show
  // even where the number reads the same.
  EXPECT_EQ(std::memcmp(ReadGrid(lfPath).get(), ReadGrid(crLfPath).get(), sizeof(InputGrid)), 0);
  EXPECT_EQ(std::memcmp(Read(lfPath).get(), Read(crLfPath).get(), sizeof(SimulationModel)), 0);
}

// Surface rows and index columns that the counts select, whole-sheet cases: every
// cell of rows 19 to 119 and columns 1 to 29 holds a value, and the model starts
// with -1 everywhere in its surface table and in NCUR.
struct CountCase {
  const char* nsurfText;
  const char* nsetText;
  int32_t nsurf;
  int32_t nset;
};

TEST_F(ReadInputSheetTest, CountsSelectTheSurfaceRowsAndIndexColumnsRead) {
  const CountCase cases[] = {
      {"150", "25", 100, 20}, {"100", "20", 100, 20}, {"7", "25", 7, 20}, {"0", "1", 0, 1},
      {"7", "0", 7, 0},       {"-3", "5", -3, 5},     {"3", "-2", 3, -2},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(std::string("NSURF ") + c.nsurfText + ", NSET " + c.nsetText);
    Sheet sheet;
    sheet.Set(14, 1, c.nsurfText).Set(15, 1, c.nsetText);
    for (int s = 0; s <= kMaxSurfaces; ++s) {
      sheet.Set(19 + s, 0, "999");
      for (int column = 1; column < kSheetColumns; ++column)
        sheet.Set(19 + s, column, SurfaceText(s, column));
    }
    auto m = std::make_unique<SimulationModel>();
    // Surface values in this sheet start at 1.25, so -1 means the field was not written. The Read
    // helper would not do here, as it starts from a new model.
    FillSurfaceTable(*m, -1);
    ReadInputSheet(*m, WriteSheet(sheet.Text()).c_str());

    EXPECT_EQ(m->NSURF, c.nsurf);
    EXPECT_EQ(m->NSET, c.nset);
    for (int s = 0; s < kSurfaceRows; ++s) {
      for (int column = 1; column < 8 + kMaxIndexColumns; ++column) {
        // Surface 0 counts as a row, so NSURF 0 still reads one row and a negative count none.
        // NSURF 0 with NSET 1 reads columns 1 to 8 of surface 0; NSET 0 ends the read at column 7.
        const bool read = s <= c.nsurf && (column < 8 || column - 8 < c.nset);
        ASSERT_EQ(SurfaceCell(*m, s, column), read ? SurfaceValue(s, column) : -1)
            << "surface " << s << ", column " << column;
      }
      // The sheet also fills columns 28 and 29; taking column 28 as index column 20 would run past
      // RIDX into this row.
      ASSERT_EQ(m->NCUR[s], -1) << "surface " << s;
    }
  }
}

TEST_F(ReadInputSheetTest, SecondReadTakesTheNamedFieldsFromTheNewSheet) {
  Sheet large;
  large.Set(2, 2, "0.75").Set(4, 2, "77").Set(14, 1, "100").Set(15, 1, "20");
  for (int s = 0; s <= kMaxSurfaces; ++s) {
    for (int column = 1; column < 8 + kMaxIndexColumns; ++column)
      large.Set(19 + s, column, SurfaceText(s, column));
  }
  auto m = std::make_unique<SimulationModel>();
  ReadInputSheet(*m, WriteSheet(large.Text(), "large.txt").c_str());
  const std::string smallPath = WriteSheet(NamedSheet().Text(), "small.txt");
  ReadInputSheet(*m, smallPath.c_str());

  // Nothing of the large sheet, such as its FAN_DENS of 77, may remain in a named field. Surface 4
  // lies outside the new count and keeps 401.25, although the small sheet has 999 there.
  ExpectNamedFieldsEqual(*m, *Read(smallPath));
  // Rows behind the new last surface are not part of this run and are left alone.
  EXPECT_EQ(m->CURV[kNamedSurfaces + 1], SurfaceValue(kNamedSurfaces + 1, 1));
}

TEST_F(ReadInputSheetTest, MissingSheetReadsEveryNamedFieldAsZero) {
  // This first read fills the fields with other numbers, so a zero after the second shows that the
  // reader wrote it.
  const auto m = Read(WriteSheet(NamedSheet().Text()));
  ReadInputSheet(*m, (folder_ / "absent.txt").c_str());
  for (const ParameterCell& cell : kParameterCells) {
    EXPECT_EQ(cell.field(*m), 0.0) << "cell " << cell.row << "," << cell.column;
  }
  // With NSURF 0, surface 0 is still read, from empty cells; with NSET 0 no index column is, so
  // the check ends at column 7.
  for (int column = 1; column < 8; ++column) EXPECT_EQ(SurfaceCell(*m, 0, column), 0.0);
}

TEST_F(ReadInputSheetTest, LastCellWithoutLineEndReadsToEndOfFile) {
  std::string text = Sheet().Set(14, 1, "0").Set(15, 1, "1").Set(19, 8, "1.75").Text();
  // Takes off the final line end, so the file stops right after 1.75. That cell is index column 0
  // of surface 0 and is converted because NSET is 1.
  text.pop_back();
  const auto m = Read(WriteSheet(text));
  EXPECT_EQ(m->RIDX[0][0], 1.75);
}

TEST_F(ReadInputSheetTest, OverlongCellKeepsItsFirst79Bytes) {
  // Kept whole, these 10000 digits would overflow to infinity; cut to 79 they give a finite
  // number. The neighbours 2.5 and 3.5 show that dropped bytes do not spill into the next cell or
  // row.
  const std::string digits = "1" + std::string(9999, '2');
  const std::string path = WriteSheet(
      Sheet().Set(14, 1, "0").Set(19, 1, digits).Set(19, 2, "2.5").Set(20, 1, "3.5").Text());

  const auto grid = ReadGrid(path);
  ExpectEveryCellEnded(*grid);
  EXPECT_EQ(std::string(grid->cell[19][1]), digits.substr(0, kCellBytes - 1));
  EXPECT_STREQ(grid->cell[19][2], "2.5");
  EXPECT_STREQ(grid->cell[20][1], "3.5");

  const auto m = Read(path);
  EXPECT_EQ(m->CURV[0], ReadSheetReal(digits.substr(0, kCellBytes - 1).c_str()));
  EXPECT_EQ(m->DIST[0], 2.5);
}

TEST_F(ReadInputSheetTest, ColumnsBeyondTheGridAreDropped) {
  Sheet sheet;
  // Column c holds 1000 + c, so the last column kept, 29, must hold 1029. The empty first cell of
  // row 3 shows that the surplus did not run on into the next row.
  for (int column = 0; column < 500; ++column) sheet.Set(2, column, std::to_string(1000 + column));
  sheet.Set(2, 2, "0.75").Set(3, 2, "0.5");
  const std::string path = WriteSheet(sheet.Text());

  const auto grid = ReadGrid(path);
  ExpectEveryCellEnded(*grid);
  EXPECT_STREQ(grid->cell[2][kSheetColumns - 1], "1029");
  EXPECT_STREQ(grid->cell[3][0], "");
  const auto m = Read(path);
  EXPECT_EQ(m->FAN_TH0, 0.75);
  EXPECT_EQ(m->FAN_TH1, 0.5);
}

TEST_F(ReadInputSheetTest, RowsBeyondTheGridAreDropped) {
  Sheet sheet;
  for (int row = 0; row < 10000; ++row) {
    // Column 1 holds its own row number: NSURF in row 14 becomes 14, and CURV[14], in row 19 + 14,
    // becomes 33.
    sheet.Set(row, 0, std::to_string(1000 + row)).Set(row, 1, std::to_string(row));
  }
  const std::string path = WriteSheet(sheet.Text());

  const auto grid = ReadGrid(path);
  ExpectEveryCellEnded(*grid);
  EXPECT_STREQ(grid->cell[kSheetRows - 1][0], "1119");
  EXPECT_STREQ(grid->cell[kSheetRows - 1][1], "119");
  const auto m = Read(path);
  EXPECT_EQ(m->NSURF, 14);
  EXPECT_EQ(m->CURV[14], 33);
}

// A sheet of 10000 rows is read up to the line end of row 119 and no further, so a
// sheet that goes on for ever costs no more than one of 120 rows.
TEST_F(ReadInputSheetTest, ReadingStopsAtTheLineEndOfTheLastRow) {
  Sheet sheet;
  for (int row = 0; row < 10000; ++row) sheet.Set(row, 1, std::to_string(row));
  const std::string text = sheet.Text("\r\n");
  size_t lastRowEnd = 0;
  // After 120 rounds this is the offset just behind the line feed of row 119, where row 120
  // begins.
  for (int row = 0; row < kSheetRows; ++row) lastRowEnd = text.find('\n', lastRowEnd) + 1;

  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  auto grid = std::make_unique<InputGrid>();
  // The tokeniser is driven directly, since ReadSheetGrid takes a path and would not show how far
  // the file was read. ftell counts the bytes taken, not those buffered ahead.
  SheetGridFiller filler{*grid};
  TokeniseSheet(file, filler, kSheetRows);
  EXPECT_EQ(std::ftell(file), static_cast<long>(lastRowEnd));
  std::fclose(file);
  EXPECT_STREQ(grid->cell[kSheetRows - 1][1], "119");
}

// Only a regular file is read: a FIFO without a writer would hold the reader in
// open for ever, a device such as /dev/zero would feed it for ever.
TEST_F(ReadInputSheetTest, SheetThatIsNoRegularFileReadsAsMissing) {
  const std::filesystem::path fifo = folder_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path zero = folder_ / "zero";
  // The path is a link, so the reader has to judge the device it leads to.
  std::filesystem::create_symlink("/dev/zero", zero);
  const std::filesystem::path folder = folder_ / "folder";
  std::filesystem::create_directory(folder);
  for (const std::filesystem::path& path : {fifo, zero, folder}) {
    SCOPED_TRACE(path.filename().string());
    const auto m = Read(path.string());
    EXPECT_EQ(m->NSURF, 0);
    const auto grid = ReadGrid(path.string());
    const auto empty = std::make_unique<InputGrid>();
    EXPECT_EQ(std::memcmp(grid.get(), empty.get(), sizeof(InputGrid)), 0);
  }
}

TEST_F(ReadInputSheetTest, NulByteEndsTheTextOfItsCell) {
  // Built by length, because a literal "\0" would convert to an empty string.
  const std::string nul(1, '\0');
  const std::string path = WriteSheet(Sheet()
                                          .Set(2, 2, "2.5" + nul + "7")
                                          .Set(4, 2, "1" + nul + "9")
                                          .Set(12, 2, nul + "5")
                                          .Set(12, 3, "6")
                                          .Text());
  const auto grid = ReadGrid(path);
  EXPECT_STREQ(grid->cell[2][2], "2.5");
  // Dropping the NUL instead would give 2.57, 19 and 5. The 6 in the next cell shows that a NUL
  // ends its cell's text but not the row.
  const auto m = Read(path);
  EXPECT_EQ(m->FAN_TH0, 2.5);
  EXPECT_EQ(m->FAN_DENS, 1);
  EXPECT_EQ(m->P_I, 0);
  EXPECT_EQ(m->P_J, 6);
}

TEST_F(ReadInputSheetTest, RandomBytesReadWithinTheGridAndCaps) {
  // The fixed seed gives the same bytes on every run. About one byte in 256 is a line feed, some
  // 780 in all, so the sheet has far more rows than the grid.
  std::mt19937 random(20240601);
  std::string bytes(200000, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  const std::string path = WriteSheet(bytes);

  ExpectEveryCellEnded(*ReadGrid(path));
  const auto m = Read(path);
  EXPECT_LE(m->NSURF, kMaxSurfaces);
  EXPECT_LE(m->NSET, kMaxIndexColumns);
}

}  // namespace
}  // namespace illumtrace
