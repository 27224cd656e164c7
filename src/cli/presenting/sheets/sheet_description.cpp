/*
 * Turns a sheet's reading into plain text in aligned columns, for a person to check against the
 * spreadsheet. WriteSheetDescription runs the writers one after the other on a single stream;
 * those after the parameters begin with their own blank line, so a new section should do the same.
 * They read the model through sheet.model, which is dereferenced untested and so must be set.
 * RunSizeLines hands its lines back unindented, for use without the rest, and WriteRunSize indents
 * them.
 */
#include "cli/presenting/sheets/sheet_description.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "cli/reading/merit/figures_of_merit.h"
#include "cli/reading/sheets/cell_names.h"
#include "cli/reading/sheets/surface_cells.h"
#include "cli/reading/sheets/surface_types.h"
#include "cli/shared/number_text.h"
#include "input/cell_map.h"

namespace illumtrace::cli {

namespace {

// Pads on the right: "C3" at width 6 gets four spaces. Text that fills the width or exceeds it
// gets one space instead, so it cannot run into the next column, though the row then grows wider.
// The test also keeps the unsigned subtraction from wrapping round.
std::string Column(const std::string& text, size_t width) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

// The mirror of Column: the padding, or the single separating space for long text, goes in front.
std::string RightAligned(const std::string& text, size_t width) {
  return text.size() >= width ? " " + text : std::string(width - text.size(), ' ') + text;
}

// An empty unit adds nothing, not even the space. The unit's first character is read directly, so
// it must be a string and not null.
std::string ParameterText(const SimulationModel& m, const ParameterCell& cell) {
  std::string text = ShortNumber(ParameterValue(m, cell), 10);
  if (cell.unit[0] != '\0')
    text += std::string(" ") + cell.unit;
  return text;
}

void WriteParameters(std::ostream& out, const SimulationModel& m) {
  out << "Parameters\n";
  for (const ParameterCell& cell : kParameterCells) {
    out << "  " << Column(cell.name, 10) << Column(CellName(cell.row, cell.column), 6)
        << Column(ParameterText(m, cell), 14) << cell.meaning << "\n";
  }
}

std::string Range(double cellSize, const char* unit) {
  const double edge = (kCentreCell + 0.5) * cellSize;
  return "from " + ShortNumber(0.0 - edge, 6) + " to " + ShortNumber(edge, 6) + " " + unit +
         " (41 cells of " + ShortNumber(cellSize, 6) + " " + unit + ", cell 20 centred on 0)";
}

void WriteRunSize(std::ostream& out, const SheetReading& sheet) {
  out << "\nWhat a run traces\n";
  for (const std::string& line : RunSizeLines(sheet)) out << "  " << line << "\n";
}

// A null meaning says that the cell has no effect on this surface; the test comes first, so the
// number typed into such a cell is not shown.
std::string CellValue(const SimulationModel& m, int s, const SurfaceColumn& column) {
  if (SurfaceCellMeaning(m, s, column.name) == nullptr)
    return "-";
  if (column.conversion == Conversion::kInteger)
    return std::to_string(static_cast<int32_t>(SurfaceValue(m, column, s)));
  return ShortNumber(SurfaceValue(m, column, s), 6);
}

void WriteSurfaceTable(std::ostream& out, const SheetReading& sheet) {
  const SimulationModel& m = *sheet.model;
  out << "\nSurface table: NSURF " << m.NSURF << ", NSET " << m.NSET;
  // The reader counts rows from 0 and the text from 1, hence the + 1 on both ends. The parenthesis
  // opened here is closed further down under the same test of NSURF.
  if (m.NSURF >= 0)
    out << " (rows " << kSourceRow + 1 << " to " << sheet.LastSurfaceRow() + 1;
  if (m.NSURF >= 0 && m.NSET > 0)
    out << ", index columns " << ColumnLetters(kFirstIndexColumn) << " to "
        << ColumnLetters(sheet.LastReadColumn());
  out << (m.NSURF >= 0 ? ")" : "") << "; - marks a cell without effect\n";
  // A negative count leaves not even the source row to show. With NSURF 0 the table goes on and
  // holds the source alone.
  if (m.NSURF < 0) {
    out << "  no surface row is read\n";
    return;
  }
  // Indexed by surface number with the source at 0, so names[s] belongs to row s: NSURF 2 gives
  // three entries.
  std::vector<std::string> names{"source"};
  for (int s = 1; s <= m.NSURF; ++s)
    names.push_back(std::to_string(m.STYPE[s]) + " " + SurfaceTypeOf(m.STYPE[s]).name);
  size_t nameWidth = 0;
  // The 2 added here keeps two spaces after the longest name.
  for (const std::string& name : names) nameWidth = std::max(nameWidth, name.size() + 2);
  constexpr size_t kValueWidth = 12;
  out << "    s  row  " << Column("type", nameWidth);
  // Integer columns are skipped here and again in the rows below; the two tests must stay alike,
  // or the values slide away from their headings.
  for (const SurfaceColumn& column : kSurfaceColumns) {
    if (column.conversion != Conversion::kInteger)
      out << RightAligned(column.name, kValueWidth);
  }
  out << "   indices\n";
  for (int s = 0; s <= m.NSURF; ++s) {
    // Two numbers of width 5 and two spaces make 12 characters, as many as the heading has before
    // "type". Surface s stands s rows below the source, and the + 1 counts from 1.
    out << RightAligned(std::to_string(s), 5) << RightAligned(std::to_string(kSourceRow + s + 1), 5)
        << "  " << Column(names[s], nameWidth);
    for (const SurfaceColumn& column : kSurfaceColumns) {
      if (column.conversion != Conversion::kInteger)
        out << RightAligned(CellValue(m, s, column), kValueWidth);
    }
    // These two spaces and the one before each index put the first index under the start of
    // "indices".
    out << "  ";
    // Asked once for the whole row: its indices are shown together or are all "-".
    const bool indicesUsed = IndicesTakeEffect(m, s);
    for (int k = 0; k < m.NSET; ++k)
      out << " " << (indicesUsed ? ShortNumber(m.RIDX[k][s], 6) : "-");
    out << "\n";
  }
}

void WriteColumnMeanings(std::ostream& out, const SimulationModel& m) {
  // The set names a type once however many surfaces have it, in ascending order: codes 3, 1, 3
  // give 1 and 3. The loop starts at 1 as the source has no surface type.
  std::set<int32_t> codes;
  for (int s = 1; s <= m.NSURF; ++s) codes.insert(m.STYPE[s]);
  out << "\nColumns by type (DIST: distance to the next vertex, mm, along the beam after a "
         "mirror; indices: the medium behind the surface)\n";
  for (const int32_t code : codes) {
    const SurfaceType& type = SurfaceTypeOf(code);
    out << "  type " << code << ": " << type.name;
    // An unknown code still gets an entry, under its own number, with a note of how it is traced.
    if (!IsKnownSurfaceType(code))
      out << " (traced as type 1)";
    out << (type.refracts ? ", refracts\n" : ", reflects\n");
    const std::pair<const char*, const char*> columns[] = {{"CURV", type.curv},
                                                           {"DECX", type.decx},
                                                           {"DECY", type.decy},
                                                           {"PAR1", type.par1},
                                                           {"PAR2", type.par2}};
    // Gathers the columns whose meaning is null for this type, to be named together on one line
    // after those that have a meaning.
    std::string unused;
    for (const auto& [name, meaning] : columns) {
      if (meaning != nullptr) {
        out << "      " << Column(name, 6) << meaning << "\n";
      } else {
        unused += unused.empty() ? name : std::string(", ") + name;
      }
    }
    if (!unused.empty())
      out << "      no effect: " << unused << "\n";
    out << (type.refracts
                ? "      indices: the row before it is the medium in front, its own row the medium "
                  "behind\n"
                : "      indices: none read; its row's index is the medium behind the mirror,\n"
                  "        which a refracting surface right after it reads as the index in "
                  "front\n");
  }
}

}  // namespace

std::vector<std::string> RunSizeLines(const SheetReading& sheet) {
  const SimulationModel& m = *sheet.model;
  // Negative source counts are shown as 0, while the products come ready from the sheet and are
  // not worked out again here. The angle window takes the absolute cell size because it is written
  // with "+-": a BIN_UV of -0.01 still gives 0.205 rad.
  return {
      "fan: " + std::to_string(m.FAN_N) + " directions" +
          (sheet.FanSaturated() ? " (saturated at the cap of 10000)" : " (below the cap of 10000)"),
      "launch points: " + std::to_string(std::max(m.SRC_NZ, 0)) + " along the source x " +
          std::to_string(std::max(m.SRC_NPHI, 0)) +
          " around it = " + std::to_string(sheet.launchPoints),
      "passes: " + std::to_string(sheet.passes) + " (one per refractive-index column)",
      "rays: " + std::to_string(sheet.launchPoints) + " launch points x " +
          std::to_string(sheet.passes) + " passes x " + std::to_string(m.FAN_N) +
          " directions = " + ShortNumber(sheet.rays, 15),
      "IXY covers x and y " + Range(m.BIN_XY, "mm"),
      "IUV and IUV_P cover u and v " + Range(m.BIN_UV, "rad"),
      "angle window: a ray whose final u or v lies outside +-" +
          ShortNumber((kCentreCell + 0.5) * std::abs(m.BIN_UV), 6) + " rad (20.5 cells of BIN_UV)",
      "  counts neither in IUV nor in IXY, so BIN_UV also sets the transmitted weight",
      "IUV_P watches IXY cell [" + std::to_string(m.P_I) + "][" + std::to_string(m.P_J) +
          "], centred on x " + ShortNumber(CellCentre(m.BIN_XY, m.P_I), 6) + " mm, y " +
          ShortNumber(CellCentre(m.BIN_XY, m.P_J), 6) + " mm",
  };
}

void WriteSheetDescription(std::ostream& out, const SheetReading& sheet) {
  out << "Cells are named as in a spreadsheet, rows counted from 1: C3 is the reader's row 2,\n"
         "column 2, counted from 0.\n\n";
  WriteParameters(out, *sheet.model);
  WriteRunSize(out, sheet);
  WriteSurfaceTable(out, sheet);
  // With no surface after the source there are no types to explain, and the section would be a
  // bare heading.
  if (sheet.model->NSURF > 0)
    WriteColumnMeanings(out, *sheet.model);
}

}  // namespace illumtrace::cli
