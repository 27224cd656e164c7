/*
 * Turns a report's three histograms into heat maps, and those maps into figures with titles, notes
 * and overlays. HeatMapFiguresOf builds on HeatMapsOf and relies on its fixed order: index 0 is
 * IXY, 1 is IUV and 2 is IUV_P. The scale for IXY changes only that map and its cuts; the two
 * direction maps keep the report's values.
 */
#include "cli/presenting/reports/report_maps.h"

#include "cli/presenting/reports/report_figure_text.h"
#include "cli/reading/merit/cone.h"

namespace illumtrace::cli {

namespace {

bool IsOnMap(int cell) {
  return cell >= 0 && cell < kCells;
}

}  // namespace

std::array<HeatMap, 3> HeatMapsOf(const ResultReport& report, ScaleKind kind,
                                  const MapScale& ixyScale) {
  const std::string watched = CellLabel(report.P_I, report.P_J);
  HeatMap positions{.name = "IXY",
                    .caption = "illuminance on the last surface, by landing position",
                    .histogram = {report.IXY, report.BIN_XY},
                    .unit = "mm",
                    .xAxis = "x",
                    .yAxis = "y"};
  // Both indices must lie in 0 to kCells - 1 for the cell to be marked; they are copied below even
  // when it is not.
  positions.marksWatchedCell = IsOnMap(report.P_I) && IsOnMap(report.P_J);
  positions.watchedA = report.P_I;
  positions.watchedB = report.P_J;
  positions.valueName = ixyScale.valueName;
  ShowCellsTimes(positions, ixyScale.factor);
  HeatMap directions{.name = "IUV",
                     .caption = "all rays, by final direction angle",
                     .histogram = {report.IUV, report.BIN_UV},
                     .unit = "rad",
                     .xAxis = "u",
                     .yAxis = "v"};
  HeatMap watchedDirections{.name = "IUV_P",
                            .caption = "rays landing in IXY cell " + watched + ", by direction",
                            .histogram = {report.IUV_P, report.BIN_UV},
                            .unit = "rad",
                            .xAxis = "u",
                            .yAxis = "v"};
  // The array holds copies, so the three maps must be filled in before this point.
  std::array<HeatMap, 3> maps{positions, directions, watchedDirections};
  // Each map gets a colour scale from its own histogram, so the same colour can mean different
  // values on two maps.
  for (HeatMap& map : maps) map.scale = ColourScaleOf(map.histogram, kind);
  return maps;
}

std::array<HeatMapFigure, 3> HeatMapFiguresOf(const ResultReport& report,
                                              const ReportFigures& merit,
                                              const std::string& reportPath, ScaleKind kind,
                                              const MapScale& ixyScale) {
  const std::array<HeatMap, 3> maps = HeatMapsOf(report, kind, ixyScale);
  std::array<HeatMapFigure, 3> figures;
  for (size_t index = 0; index < maps.size(); ++index) {
    HeatMapFigure& figure = figures[index];
    figure.map = maps[index];
    // The map's name serves as the file name too, so the names must differ among the three.
    figure.fileName = figure.map.name;
    figure.title = figure.map.name + ": " + figure.map.caption;
    figure.source = "report " + reportPath;
    figure.header = {TotalsLine(report)};
  }
  HeatMapFigure& positions = figures[0];
  positions.target = merit.target;
  // The order here is the order of the notes: with a target and a lens array it is target, field,
  // ixy, array.
  std::vector<std::string_view> groups{"field", "ixy"};
  if (merit.target)
    groups.insert(groups.begin(), "target");
  if (merit.array)
    groups.push_back("array");
  positions.notes = FigureNoteLines(merit, report, groups);
  if (!ixyScale.note.empty())
    positions.notes.push_back(ixyScale.note);
  // The cuts run through the lit field, so there are none when no field was found. They take the
  // same factor as the map's cells, which keeps curves and cells in one unit.
  if (merit.field.found) {
    positions.hasCuts = true;
    positions.row = RowCutOf(positions.map, merit.field.alongX, ixyScale.factor);
    positions.column = ColumnCutOf(positions.map, merit.field.alongY, ixyScale.factor);
  }
  if (merit.array)
    positions.lenslets = merit.array->grid;
  figures[1].notes = FigureNoteLines(merit, report, {"iuv"});
  figures[2].notes = FigureNoteLines(merit, report, {"iuv_p"});
  // The cone's note is appended after the notes of both direction figures were assigned above;
  // added earlier, it would be overwritten.
  if (merit.cone) {
    // The loop goes over pointers so that it changes the figures themselves and not copies.
    for (HeatMapFigure* directions : {&figures[1], &figures[2]}) {
      directions->coneHalfAngle = merit.cone->halfAngle;
      directions->notes.push_back("the ring: the projection lens's cone, " +
                                  ConeText(*merit.cone));
    }
  }
  return figures;
}

}  // namespace illumtrace::cli
