/*
 * Collects, as sentences for a person, the settings and cells of a sheet that would spoil a run.
 * FindSheetWarnings builds a SheetWarnings over the sheet and calls Find, which runs the checks in
 * a fixed order that is also the order of the output: parameters, counts, surfaces, cell texts,
 * then numbers the server passes over. Some checks use the model's values and others the grid's
 * text, because a converted value no longer shows how its cell was written. A UTF-16 sheet gets
 * one warning and none of the other checks.
 */
#include "cli/reading/sheets/sheet_warnings.h"

#include "cli/reading/sheets/cell_names.h"
#include "cli/reading/sheets/cell_text.h"
#include "cli/reading/sheets/sheet_encoding.h"
#include "cli/reading/sheets/surface_cells.h"
#include "cli/reading/sheets/surface_types.h"
#include "cli/shared/number_text.h"
#include "cli/shared/shown_text.h"
#include "input/cell_map.h"
#include "input/sheet_numbers.h"

namespace illumtrace::cli {

namespace {

// Keeps references into the sheet, so the sheet must outlive it, and the sheet's grid and model
// must both be set. One object serves one call of Find, which moves the warnings out.
class SheetWarnings {
 public:
  explicit SheetWarnings(const SheetReading& sheet)
      : sheet_(sheet), grid_(*sheet.grid), m_(*sheet.model) {}

  std::vector<std::string> Find() {
    // Every cell of a UTF-16 sheet reads empty: the encoding is the one cause.
    if (sheet_.utf16) {
      Warn("the sheet is saved as " + *sheet_.utf16 +
           ", which the server reads one byte at a time: every cell ends at its first zero "
           "byte, so every value reads 0. Save it as tab-separated text with one byte per "
           "character (ASCII, or UTF-8 without a byte-order mark), not as Unicode (UTF-16) text");
      return std::move(warnings_);
    }
    WarnAboutParameters();
    WarnAboutCounts();
    for (int s = 1; s <= m_.NSURF; ++s) WarnAboutSurface(s);
    WarnAboutCellsWithEffect();
    WarnAboutUnreadNumbers();
    WarnAboutNumbersBeyondGrid();
    return std::move(warnings_);
  }

 private:
  // The text as the grid keeps it, so an overlong cell is already cut here. The subscripts are not
  // checked; a caller that may step off the grid has to test them first.
  const char* Text(int row, int column) const {
    return grid_.cell[row][column];
  }

  // The lookup's result is used unchecked, so the name must be one in the parameter table. The
  // same holds for the column names given to SurfaceCellName and SurfaceCell.
  std::string Named(const char* name) const {
    const ParameterCell& cell = *FindParameterCell(name);
    return std::string(name) + " (" + CellName(cell.row, cell.column) + ")";
  }

  // "type 7 two-dimensional lens array"
  std::string TypeOf(int s) const {
    return "type " + std::to_string(m_.STYPE[s]) + " " + SurfaceTypeOf(m_.STYPE[s]).name;
  }

  // Rows are shown counted from 1, hence the extra 1: surface 3 is in row 19 + 3 + 1 = 23.
  std::string Surface(int s) const {
    return "surface " + std::to_string(s) + " (row " + std::to_string(kSourceRow + s + 1) + ", " +
           TypeOf(s) + ")";
  }

  std::string SurfaceWithType(int s) const {
    return "surface " + std::to_string(s) + " (" + TypeOf(s) + ")";
  }

  // The spreadsheet name of the named column's cell in surface row s.
  std::string SurfaceCellName(int s, const char* column) const {
    return CellName(kSourceRow + s, FindSurfaceColumn(column)->column);
  }

  // A surface cell's value as read, with its column and cell: "PAR1 0 in G21".
  std::string SurfaceCell(int s, const char* column) const {
    return std::string(column) + " " +
           ShortNumber(SurfaceValue(m_, *FindSurfaceColumn(column), s), 10) + " in " +
           SurfaceCellName(s, column);
  }

  void Warn(std::string warning) {
    warnings_.push_back(std::move(warning));
  }

  void WarnAboutParameters() {
    if (m_.BIN_XY == 0)
      Warn(Named("BIN_XY") + " is 0: no ray falls in any cell, so IXY, IUV and IUV_P stay empty");
    if (m_.BIN_UV == 0)
      Warn(Named("BIN_UV") + " is 0: no ray falls in any cell, so IXY, IUV and IUV_P stay empty");
    if (m_.FAN_NTH == 0)
      Warn(Named("FAN_NTH") + " is 0: the one ring's polar angle is 0/0, so the fan is empty");
    if (m_.P_I < 0 || m_.P_I >= kCells || m_.P_J < 0 || m_.P_J >= kCells)
      Warn("the watched cell [" + std::to_string(m_.P_I) + "][" + std::to_string(m_.P_J) +
           "] from " + Named("P_I") + " and " + Named("P_J") +
           " lies outside cells 0 to 40: IUV_P stays empty");
  }

  void WarnAboutCounts() {
    const ParameterCell& surfaces = *FindParameterCell("NSURF");
    // The counts are converted again from the cells' text, so the comparison with the cap does not
    // depend on what the model keeps of them. An NSURF of 150 warns and one of 100 does not.
    const int32_t surfaceCount = ReadSheetInteger(Text(surfaces.row, surfaces.column));
    if (surfaceCount > kMaxSurfaces)
      Warn(Named("NSURF") + " is " + std::to_string(surfaceCount) +
           ", above the cap of 100: only surfaces 1 to 100 (rows 21 to 120) are traced");
    const ParameterCell& sets = *FindParameterCell("NSET");
    const int32_t setCount = ReadSheetInteger(Text(sets.row, sets.column));
    if (setCount > kMaxIndexColumns)
      Warn(Named("NSET") + " is " + std::to_string(setCount) +
           ", above the cap of 20: only the index columns I to AB are traced");
    // A fan of exactly 10000 directions looks the same as one that was cut, since the count stops
    // there; hence the "may" in the warning.
    if (sheet_.FanSaturated())
      Warn(
          "the fan reaches its cap of 10000 directions: any direction past the 10000th is "
          "written over entry 10000, so " +
          Named("FAN_DENS") + " and " + Named("FAN_NTH") + " may ask for more than is traced");
    // An empty fan caused by FAN_NTH = 0 already has its warning from WarnAboutParameters, so this
    // one is kept for other causes, such as an NSET below 1.
    if (sheet_.rays == 0 && m_.FAN_NTH != 0)
      Warn("no ray will be traced: " + std::to_string(sheet_.launchPoints) +
           " launch points (SRC_NZ x SRC_NPHI) x " + std::to_string(sheet_.passes) +
           " passes (NSET) x " + std::to_string(m_.FAN_N) + " fan directions");
  }

  // The tests form one chain, so a surface gets at most one warning here, and an unknown type code
  // is reported before any test that depends on the type. Exact comparison with 0 is meant: a tiny
  // pitch is no reason to warn. A negative aperture radius is reported by its size, so -2.5 is
  // said to pass rays closer than 2.5 mm.
  void WarnAboutSurface(int s) {
    const int32_t code = m_.STYPE[s];
    if (!IsKnownSurfaceType(code)) {
      Warn(Surface(s) + ": the type code in " + SurfaceCellName(s, "STYPE") +
           " is not 1 to 9, so it is traced as type 1");
    } else if (code == 5 && m_.PAR1[s] == 0) {
      Warn(Surface(s) + ": the lens pitch " + SurfaceCell(s, "PAR1") +
           " is 0, so every ray through it is lost");
    } else if (code == 7 && (m_.PAR1[s] == 0 || m_.PAR2[s] == 0)) {
      Warn(Surface(s) + ": a lenslet pitch is 0 (" + SurfaceCell(s, "PAR1") + ", " +
           SurfaceCell(s, "PAR2") + "), so every ray through it is lost");
    } else if (code == 6 && m_.PAR1[s] == 0) {
      Warn(Surface(s) + ": the aperture radius " + SurfaceCell(s, "PAR1") +
           " is 0, so the aperture blocks every ray");
    } else if (code == 6 && m_.PAR1[s] < 0) {
      Warn(Surface(s) + ": the aperture radius " + SurfaceCell(s, "PAR1") +
           " is negative; the aperture passes the rays closer to the axis than " +
           ShortNumber(-m_.PAR1[s], 10) + " mm");
    } else if (code == 9 && m_.CURV[s] == 0) {
      Warn(Surface(s) + ": CURV in " + SurfaceCellName(s, "CURV") +
           " is 0, which is no usable mirror: every ray through it is lost");
    } else if (code == 8 && m_.CURV[s] != 0 && !(m_.CURV[s] * m_.PAR1[s] > 0)) {
      // The product above is positive only when both focal distances have the same sign: 50 and 30
      // pass, while 50 and -30, or 50 and 0, arrive here. A CURV of 0 is left out by the condition
      // and gets no warning.
      const char* problem = m_.PAR1[s] == 0 ? "the second focal distance is 0"
                                            : "the focal distances have opposite signs";
      Warn(Surface(s) + ": " + problem + " (" + SurfaceCell(s, "CURV") + ", " +
           SurfaceCell(s, "PAR1") + "), so every ray through it is lost");
    }
  }

  void WarnIfMisread(int row, int column, const std::string& what, Conversion conversion) {
    if (const auto misreading = DescribeMisreading(Text(row, column), conversion))
      Warn(what + " in " + CellName(row, column) + ": " + *misreading);
  }

  // Looks up the record of a cell that was cut, which has the whole text that the grid no longer
  // holds; null when the cell fitted.
  const OverlongCell* FindOverlongCell(int row, int column) const {
    for (const OverlongCell& cell : sheet_.overflow.overlongCells) {
      if (cell.row == row && cell.column == column)
        return &cell;
    }
    return nullptr;
  }

  // A cell longer than the grid keeps, or one that starts with a byte-order
  // mark; false when it is neither.
  bool WarnIfCutOrMarked(int row, int column, const std::string& what, Conversion conversion) {
    const std::string cell = what + " in " + CellName(row, column);
    const std::string reads = ReadingText(Text(row, column), conversion);
    if (const OverlongCell* overlong = FindOverlongCell(row, column)) {
      // Both texts are converted to see whether the cut changed the value. A 1 followed by 79
      // zeros is 80 bytes long: the kept 79 bytes read 1e78 and the whole reads 1e79, so both are
      // shown. When the two agree, the length is still reported but the last clause is left out.
      const std::string whole = ReadingText(overlong->text.c_str(), conversion);
      Warn(cell + " holds " + std::to_string(overlong->bytes) + " bytes, more than the " +
           std::to_string(kCellBytes - 1) + " a cell keeps: the server reads its first " +
           std::to_string(kCellBytes - 1) + " bytes as " + reads +
           (whole != reads ? ", where the whole text would read " + whole : ""));
      return true;
    }
    // Tested after the length, so a cell that is both overlong and marked is reported as overlong
    // only.
    if (StartsWithUtf8ByteOrderMark(Text(row, column))) {
      Warn(cell +
           " starts with a UTF-8 byte-order mark (the bytes EF BB BF), which the server "
           "reads as text, so the cell reads " +
           reads + ": save the sheet without a byte-order mark");
      return true;
    }
    return false;
  }

  void WarnAboutCell(int row, int column, const std::string& what, Conversion conversion) {
    // A cut or a byte-order mark is the cause of whatever misreading follows from it, so the cell
    // gets that one warning and not a second about the symptom.
    if (!WarnIfCutOrMarked(row, column, what, conversion))
      WarnIfMisread(row, column, what, conversion);
  }

  // An index of 0 or below that a refracting surface reads; false for a positive one.
  bool WarnIfNoMedium(int s, int k, const std::vector<IndexReading>& readings,
                      const std::string& what) {
    // RIDX takes the pass k, counted from 0, before the surface row s.
    const double index = m_.RIDX[k][s];
    if (index > 0)
      return false;
    const int row = kSourceRow + s;
    const int column = kFirstIndexColumn + k;
    const char* text = Text(row, column);
    std::string warning =
        what + " in " + CellName(row, column) +
        (IsBlank(text) ? std::string(" is blank and reads 0")
                       : " holds '" + std::string(text) + "' and reads " + ShortNumber(index, 10));
    bool readBehind = false;
    // One row's index can serve two surfaces, and the sentence names each of them. With two
    // readings, surface 3 behind and surface 4 in front, it runs ", but surface 3 (...) reads it
    // as the index behind it and surface 4 (...) as the index in front of it".
    for (size_t i = 0; i < readings.size(); ++i) {
      warning += (i == 0 ? ", but " : " and ") + SurfaceWithType(readings[i].surface) +
                 (i == 0 ? " reads it" : "") + " as the index " +
                 (readings[i].inFront ? "in front of it" : "behind it");
      readBehind = readBehind || !readings[i].inFront;
    }
    // Only an exact 0 that some surface reads behind it gets this clause. A negative index, or a 0
    // read only in front, is reported without it.
    if (readBehind && index == 0)
      warning += "; an index of 0 behind a surface loses every ray through it";
    // Explains why a row that does not itself refract still needs an index: a neighbouring surface
    // reads it.
    if (s == 0)
      warning += "; the source row's index is the medium around the lamp";
    else if (!SurfaceTypeOf(m_.STYPE[s]).refracts)
      warning += "; a mirror reads no index, but its row's index is the medium behind the mirror";
    Warn(warning);
    return true;
  }

  // Cells whose value takes effect in the run; the rest may hold any text.
  void WarnAboutCellsWithEffect() {
    for (const ParameterCell& cell : kParameterCells)
      WarnAboutCell(cell.row, cell.column, cell.name, cell.conversion);
    // Starts at the source row, whose cells and index can take effect like those of a surface.
    for (int s = 0; s <= m_.NSURF; ++s) {
      const int row = kSourceRow + s;
      const std::string surface = s == 0 ? "source row " : "surface " + std::to_string(s) + " ";
      for (const SurfaceColumn& column : kSurfaceColumns) {
        // Null means that the surface makes no use of the column, so a note left in such a cell
        // raises no warning.
        if (SurfaceCellMeaning(m_, s, column.name) != nullptr)
          WarnAboutCell(row, column.column, surface + column.name, column.conversion);
      }
      const std::vector<IndexReading> readings = IndexReadings(m_, s);
      // Without a surface that reads this row's index, no pass is checked. An NSET of 0 or below
      // checks none either.
      for (int k = 0; k < m_.NSET && !readings.empty(); ++k) {
        const int column = kFirstIndexColumn + k;
        const std::string what = surface + "index " + std::to_string(k + 1);
        // The order decides which single warning a cell gets. A blank index has to be caught by
        // WarnIfNoMedium, since DescribeMisreading takes an empty cell's 0 as meant. A number in
        // quotes also reads 0 and is reported there, with its text, while "1,5" reads 1 and so
        // goes on to the misreading check.
        if (!WarnIfCutOrMarked(row, column, what, Conversion::kReal) &&
            !WarnIfNoMedium(s, k, readings, what))
          WarnIfMisread(row, column, what, Conversion::kReal);
      }
    }
  }

  bool HoldsUnreadNumber(int row, int column) const {
    // The bounds come first because callers step off the table on purpose: with NSURF = 100 the
    // row past the last surface is 19 + 100 + 1 = 120, one beyond the grid's last row, 119. The
    // conversion test leaves out neighbours that are read in their own right.
    return row >= 0 && row < kSheetRows && column >= 0 && column < kSheetColumns &&
           !CellConversion(m_, row, column).has_value() && HoldsNumber(Text(row, column));
  }

  // A value one column off: numbers beside the parameter cells, one column past
  // the last index column, or one row past the last surface row. Column 0 of
  // the surface rows is where surfaces are numbered, and is left alone.
  void WarnAboutUnreadNumbers() {
    for (const ParameterCell& cell : kParameterCells) {
      for (const int column : {cell.column - 1, cell.column + 1}) {
        if (HoldsUnreadNumber(cell.row, column))
          Warn(CellName(cell.row, column) + " holds '" + Text(cell.row, column) +
               "', which the server never reads; " + cell.name + " is read from " +
               CellName(cell.row, cell.column));
      }
    }
    // With NSET = 3 the last column read is 7 + 3 = 10 (K), so column 11 (L) is examined. The rows
    // are counted to give one warning for the whole column.
    const int pastColumn = sheet_.LastReadColumn() + 1;
    int rowsPastColumn = 0;
    for (int row = kSourceRow; row <= sheet_.LastSurfaceRow(); ++row)
      rowsPastColumn += HoldsUnreadNumber(row, pastColumn) ? 1 : 0;
    if (rowsPastColumn > 0)
      Warn("column " + ColumnLetters(pastColumn) + " holds numbers in " +
           std::to_string(rowsPastColumn) +
           " surface rows, which the server never reads: NSET = " + std::to_string(m_.NSET) +
           (m_.NSET > 0 ? " ends the index columns at " + ColumnLetters(pastColumn - 1)
                        : " reads no index column"));
    // Counted from 0, so this is also the last surface row's number counted from 1. With NSURF = 4
    // it is 24: the warning speaks of numbers in row 25 and of a table that ends at row 24.
    const int pastRow = sheet_.LastSurfaceRow() + 1;
    for (int column = 1; column <= sheet_.LastReadColumn(); ++column) {
      if (HoldsUnreadNumber(pastRow, column)) {
        Warn("row " + std::to_string(pastRow + 1) +
             " holds numbers in the surface columns, which the server never reads: NSURF = " +
             std::to_string(m_.NSURF) +
             (m_.NSURF >= 0 ? " ends the surface table at row " + std::to_string(pastRow)
                            : " reads no surface row"));
        // One number is enough to report the row; more would repeat the same warning.
        break;
      }
    }
  }

  void WarnAboutNumbersBeyond(const NumbersBeyondGrid& beyond, const std::string& where,
                              const std::string& kept) {
    // The first cell's place and text are filled in only once a number was counted, so there is
    // nothing to quote before that.
    if (beyond.cells == 0)
      return;
    Warn(std::to_string(beyond.cells) + (beyond.cells == 1 ? " cell " : " cells ") + where +
         (beyond.cells == 1 ? " holds a number" : " hold numbers") + " (the first: '" +
         beyond.text + "' in " +
         CellName(static_cast<int>(beyond.row), static_cast<int>(beyond.column)) +
         "), but the server keeps only " + kept);
  }

  // Numbers the reader's grid drops: past its last column or its last row.
  void WarnAboutNumbersBeyondGrid() {
    // ColumnLetters counts from 0, so the last of 30 columns is 29 (AD), while rows are shown from
    // 1 and the row count is itself the last row's number.
    const std::string lastColumn = ColumnLetters(kSheetColumns - 1);
    const std::string lastRow = std::to_string(kSheetRows);
    WarnAboutNumbersBeyond(sheet_.overflow.beyondLastColumn, "beyond column " + lastColumn,
                           "columns A to " + lastColumn + " and drops the rest of each row");
    WarnAboutNumbersBeyond(sheet_.overflow.beyondLastRow, "beyond row " + lastRow,
                           "rows 1 to " + lastRow + " and drops the rest of the sheet");
  }

  const SheetReading& sheet_;
  const InputGrid& grid_;
  const SimulationModel& m_;
  std::vector<std::string> warnings_;
};

}  // namespace

// The temporary lives until the end of the statement, so its references into the sheet stay valid
// throughout Find.
std::vector<std::string> FindSheetWarnings(const SheetReading& sheet) {
  return SheetWarnings(sheet).Find();
}

void WriteWarnings(std::ostream& out, const std::vector<std::string>& warnings) {
  // Warnings can quote a cell's text as the sheet holds it, so control characters are escaped
  // here, on output; the list from FindSheetWarnings is still unescaped.
  for (const std::string& warning : warnings)
    out << "warning: " << EscapeControlCharacters(warning) << "\n";
}

void WriteSheetWarnings(std::ostream& out, const std::string& sheetPath) {
  // The sheet is read and examined before anything is written, so a CommandError from ReadSheet
  // leaves no partial output.
  WriteWarnings(out, FindSheetWarnings(ReadSheet(sheetPath)));
}

}  // namespace illumtrace::cli
