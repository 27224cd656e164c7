/*
 * Gathers what a figure of each histogram needs besides its cells: file name, titles, a totals
 * line, notes and, for IXY, two profile cuts through the watched cell. HeatMapFiguresOf first
 * fills the parts common to the figures, then adds notes by position in the array, so it depends
 * on HeatMapsOf returning IXY, IUV and IUV_P in that order. Both cuts share one path: a row or
 * column profile goes through CutOf, which adds its half-maximum width and label.
 */
#include "cli/pictures/heat_map_figure.h"

#include <cmath>

#include "cli/reports/report_figures.h"
#include "cli/text/number_text.h"

namespace illumtrace::cli {

namespace {

ProfileCut CutOf(const HeatMap& map, const Profile& profile, const std::string& place,
                 const std::string& index) {
  const HalfMaximumWidth fwhm = FullWidthAtHalfMaximum(profile);
  // A NaN width means that no half-maximum width was found; the label is then left empty rather
  // than formatted.
  const bool lit = !std::isnan(fwhm.width);
  return {profile, fwhm, place, index,
          lit ? "FWHM " + WidthText(fwhm, map.histogram.cellSize, map.unit) : ""};
}

std::string CutPlace(const HeatMap& map, const char* axis, int cell) {
  return std::string(axis) + " = " + ShortNumber(CellCentre(map.histogram.cellSize, cell), 6) +
         " " + map.unit;
}

}  // namespace

// A row holds b fixed, so its place is a value on the y-like axis and its index is P_J;
// ColumnCutOf swaps the two.
ProfileCut RowCutOf(const HeatMap& map, int b) {
  return CutOf(map, RowProfile(map.histogram, b), "row " + CutPlace(map, map.yAxis, b),
               "P_J = " + std::to_string(b));
}

ProfileCut ColumnCutOf(const HeatMap& map, int a) {
  return CutOf(map, ColumnProfile(map.histogram, a), "column " + CutPlace(map, map.xAxis, a),
               "P_I = " + std::to_string(a));
}

std::array<HeatMapFigure, 3> HeatMapFiguresOf(const ResultReport& report,
                                              const std::string& reportPath, ScaleKind kind) {
  const std::array<HeatMap, 3> maps = HeatMapsOf(report, kind);
  const ReportFigures merit = FiguresOfReport(report);
  std::array<HeatMapFigure, 3> figures;
  for (size_t index = 0; index < maps.size(); ++index) {
    HeatMapFigure& figure = figures[index];
    figure.map = maps[index];
    figure.fileName = figure.map.name;
    figure.title = figure.map.name + ": " + figure.map.caption;
    figure.source = "report " + reportPath;
    figure.header = {TotalsLine(report)};
  }
  HeatMapFigure& positions = figures[0];
  positions.notes = PositionFigureLines(merit.ixy, report.BIN_XY);
  // Cuts need both indices on the map, since these select a row and a column of the histogram;
  // otherwise a note names the cell instead.
  if (positions.map.marksWatchedCell) {
    positions.hasCuts = true;
    positions.row = RowCutOf(positions.map, report.P_J);
    positions.column = ColumnCutOf(positions.map, report.P_I);
  } else {
    positions.notes.push_back("no profile cuts: the watched cell " +
                              CellLabel(report.P_I, report.P_J) + " lies outside the map");
  }
  figures[1].notes = {DirectionFigureLine(merit.iuv, report.BIN_UV)};
  figures[2].notes = {DirectionFigureLine(merit.iuvP, report.BIN_UV)};
  return figures;
}

}  // namespace illumtrace::cli
