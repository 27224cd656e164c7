/*
 * Writes the pages that describe a design: its source and sampling, its parameter cells and its
 * surfaces. WriteDesignPages sends the sections to the page flow in reading order and takes the
 * surface table from SurfaceTable, which calls SurfaceRow for each surface. What a surface cell
 * means depends on the surface's type, so the row asks SurfaceCellMeaning and SurfaceCellUnit
 * where a value belongs instead of testing for types by name.
 */
#include "cli/presenting/review/design_pages.h"

#include <string>

#include "cli/presenting/sheets/sheet_description.h"
#include "cli/reading/sheets/cell_names.h"
#include "cli/reading/sheets/surface_cells.h"
#include "cli/reading/sheets/surface_names.h"
#include "cli/reading/sheets/surface_types.h"
#include "cli/shared/number_text.h"
#include "input/cell_map.h"

namespace illumtrace::cli {

namespace {

std::string Number(double value) {
  return ShortNumber(value, 6);
}

// The cell's value, '-' where the surface's type never reads it.
std::string CellText(const SimulationModel& m, int s, const char* column) {
  // A null meaning says that the type does not read the cell; its stored number is then hidden,
  // since it has no effect. The column must be a known name, as the lookup below is dereferenced
  // directly.
  if (SurfaceCellMeaning(m, s, column) == nullptr)
    return "-";
  return Number(SurfaceValue(m, *FindSurfaceColumn(column), s));
}

// The value with its unit, for a column whose heading names no unit.
std::string CellTextWithUnit(const SimulationModel& m, int s, const char* column) {
  const std::string unit = SurfaceCellUnit(m, s, column);
  return CellText(m, s, column) + (unit.empty() ? "" : " " + unit);
}

bool Reads(const SimulationModel& m, int s, const char* column) {
  return SurfaceCellMeaning(m, s, column) != nullptr;
}

// What a column means for the type, without its unit: "aperture radius about
// the z axis".
std::string MeaningWords(const SimulationModel& m, int s, const char* column) {
  // Call this only where Reads holds: a string cannot be made from the null that an unread cell
  // returns.
  std::string meaning = SurfaceCellMeaning(m, s, column);
  // Only the part after the last ", " is dropped, taken to be the unit, so earlier commas stay:
  // "radius, outer, mm" becomes "radius, outer". Text without a comma is kept whole.
  const size_t comma = meaning.rfind(", ");
  return comma == std::string::npos ? meaning : meaning.substr(0, comma);
}

// A pitch is recognised by the word in the column's meaning, so rewording that meaning moves the
// value between the pitch column and "Also reads".
bool IsPitch(const SimulationModel& m, int s, const char* column) {
  return Reads(m, s, column) &&
         std::string(SurfaceCellMeaning(m, s, column)).find("pitch") != std::string::npos;
}

// CURV counts as a curvature only when its unit is exactly "1/mm"; with another unit the type uses
// the cell for something else, and SurfaceRow lists it under "Also reads".
bool IsCurvature(const SimulationModel& m, int s) {
  return Reads(m, s, "CURV") && std::string(SurfaceCellUnit(m, s, "CURV")) == "1/mm";
}

// Builds ten cells in the order of SurfaceTable's headings. Each branch must add the same number
// of cells, with '-' for what does not apply, or the later values slip under the wrong heading.
std::vector<std::string> SurfaceRow(const SheetReading& sheet, int s) {
  const SimulationModel& m = *sheet.model;
  const std::string name = SurfaceName(*sheet.grid, s);
  std::vector<std::string> row{std::to_string(s), name.empty() ? "-" : name};
  // Surface 0 is the lamp, so its type is not looked up.
  row.push_back(s == 0 ? "lamp" : SurfaceTypeOf(m.STYPE[s]).name);
  if (IsCurvature(m, s)) {
    row.push_back(CellText(m, s, "CURV"));
    // The radius is the reciprocal of the curvature: 0.02 per mm gives 50 mm. A curvature of zero
    // is a plane and must not reach the division.
    row.push_back(m.CURV[s] == 0 ? "plane" : Number(1 / m.CURV[s]));
  } else {
    row.insert(row.end(), {"-", "-"});
  }
  row.push_back(CellText(m, s, "DIST"));
  // One decentre that is read is enough to show the pair; the other then appears as '-', as in
  // "0.5, -".
  const bool decentred = Reads(m, s, "DECX") || Reads(m, s, "DECY");
  row.push_back(decentred ? CellText(m, s, "DECX") + ", " + CellText(m, s, "DECY") : "-");
  std::string pitch;
  std::string other;
  // PAR1 and PAR2 each go to the pitch column, to "Also reads" or, when unread, nowhere. Two
  // pitches are joined as "1.2, 1.5", other values by semicolons.
  for (const char* column : {"PAR1", "PAR2"}) {
    if (IsPitch(m, s, column)) {
      pitch += (pitch.empty() ? "" : ", ") + CellText(m, s, column);
    } else if (Reads(m, s, column)) {
      other += (other.empty() ? "" : "; ") + MeaningWords(m, s, column) + " " +
               CellTextWithUnit(m, s, column);
    }
  }
  // A CURV that is no curvature goes in front of whatever PAR1 and PAR2 have left in `other`.
  if (Reads(m, s, "CURV") && !IsCurvature(m, s))
    other = MeaningWords(m, s, "CURV") + " " + CellTextWithUnit(m, s, "CURV") +
            (other.empty() ? "" : "; " + other);
  row.push_back(pitch.empty() ? "-" : pitch);
  row.push_back(other.empty() ? "-" : other);
  std::string indices;
  // One index per column of the sheet, in column order: with NSET 2 it reads like "1.5 / 1.6".
  // RIDX takes the index column first and the surface second.
  if (IndicesTakeEffect(m, s)) {
    for (int k = 0; k < m.NSET; ++k) indices += (k > 0 ? " / " : "") + Number(m.RIDX[k][s]);
  }
  row.push_back(indices.empty() ? "-" : indices);
  return row;
}

// The source and the sampling in a sentence.
std::string SourceWords(const SimulationModel& m) {
  return "The lamp is a cylinder of radius " + Number(m.SRC_R) + " mm and length " +
         Number(m.SRC_L) + " mm along the axis, sampled at " + std::to_string(m.SRC_NZ) +
         " launch points along it by " + std::to_string(m.SRC_NPHI) +
         " around it. Each launch point emits the fan of directions from " + Number(m.FAN_TH0) +
         " rad to " + Number(m.FAN_TH1) + " rad from +z, in " + std::to_string(m.FAN_NTH) +
         " polar steps whose rings hold " + Number(m.FAN_DENS) +
         " sin(theta) directions each; every refractive-index column of the " +
         std::to_string(m.NSET) + " makes a pass of its own.";
}

}  // namespace

TextTable SurfaceTable(const SheetReading& sheet) {
  TextTable table;
  table.rows.push_back({"#", "Name (column A)", "Type", "Curvature 1/mm", "Radius mm",
                        "Distance mm", "Decentre x, y mm", "Lenslet pitch x, y mm", "Also reads",
                        "Indices behind"});
  // One flag per heading, ten in all; a new column needs an entry here, in the headings and in
  // SurfaceRow.
  table.rightAligned = {true, false, false, true, true, true, true, true, false, false};
  // The lamp is row 0 and NSURF is included, so NSURF 4 gives five rows. The second bound keeps
  // the loop within the sheet's surface rows when NSURF is larger.
  for (int s = 0; s <= sheet.model->NSURF && s < kSurfaceRows; ++s)
    table.rows.push_back(SurfaceRow(sheet, s));
  return table;
}

void WriteDesignPages(PageFlow& flow, const SheetReading& sheet) {
  const SimulationModel& m = *sheet.model;
  flow.Section("The design");
  flow.Subsection("Source and sampling");
  flow.Paragraph(SourceWords(m));
  std::vector<std::string> runSize;
  // Lines that begin with two spaces continue the item before them. Dropping one of the spaces
  // leaves the other as the gap between words: "a" and "  b" become "a b". An indented first line
  // has nothing to join and becomes an item itself.
  for (const std::string& line : RunSizeLines(sheet)) {
    // A line that goes on from the one before it.
    if (line.starts_with("  ") && !runSize.empty())
      runSize.back() += line.substr(1);
    else
      runSize.push_back(line);
  }
  flow.Items(runSize);
  flow.Subsection("Parameters");
  TextTable parameters;
  parameters.rows.push_back({"Parameter", "Cell", "Value", "Meaning"});
  parameters.rightAligned = {false, false, true, false};
  for (const ParameterCell& cell : kParameterCells) {
    // Held as a string so that an empty unit can be tested; the value then stands alone, without a
    // trailing space.
    const std::string unit = cell.unit;
    parameters.rows.push_back({cell.name, CellName(cell.row, cell.column),
                               Number(ParameterValue(m, cell)) + (unit.empty() ? "" : " " + unit),
                               cell.meaning});
  }
  flow.Table(parameters);
  flow.Subsection("Surfaces");
  flow.Paragraph("NSURF " + std::to_string(m.NSURF) + ", NSET " + std::to_string(m.NSET) +
                 ". Distances run from each vertex to the next (after a mirror along the "
                 "reflected beam); indices are those of the medium behind the surface, one per "
                 "index column; '-' marks a cell the type never reads.");
  flow.Table(SurfaceTable(sheet));
}

}  // namespace illumtrace::cli
