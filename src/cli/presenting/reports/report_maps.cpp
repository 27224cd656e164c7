#include "cli/presenting/reports/report_maps.h"

#include "cli/presenting/reports/report_figure_text.h"
#include "cli/reading/reports/report_figures.h"

namespace illumtrace::cli {

namespace {

bool IsOnMap(int cell) {
  return cell >= 0 && cell < kCells;
}

}  // namespace

std::array<HeatMap, 3> HeatMapsOf(const ResultReport& report, ScaleKind kind) {
  const std::string watched = CellLabel(report.P_I, report.P_J);
  HeatMap positions{.name = "IXY",
                    .caption = "illuminance on the last surface, by landing position",
                    .histogram = {report.IXY, report.BIN_XY},
                    .unit = "mm",
                    .xAxis = "x",
                    .yAxis = "y"};
  positions.marksWatchedCell = IsOnMap(report.P_I) && IsOnMap(report.P_J);
  positions.watchedA = report.P_I;
  positions.watchedB = report.P_J;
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
  std::array<HeatMap, 3> maps{positions, directions, watchedDirections};
  for (HeatMap& map : maps) map.scale = ColourScaleOf(map.histogram, kind);
  return maps;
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
