#include "cli/presenting/reports/report_presentation.h"

#include <memory>

#include "cli/presenting/pictures/draw_heat_map.h"
#include "cli/presenting/pictures/heat_map.h"
#include "cli/presenting/pictures/heat_map_figure.h"
#include "cli/presenting/reports/histogram_csv.h"
#include "cli/presenting/reports/report_figure_text.h"
#include "cli/presenting/reports/report_maps.h"

namespace illumtrace::cli {

namespace {

void WriteTotals(std::ostream& out, const ResultReport& report) {
  out << "Total ray weight (every traced ray):   " << TotalText(report.RAY_TOTAL) << "\n"
      << "Transmitted weight (landed in IXY):    " << TotalText(report.RAY_PASSED) << "\n"
      << "Transmitted ratio:                     " << TotalText(report.RAY_RATIO) << "\n";
}

void WriteNamedLines(std::ostream& out, const char* name, const std::vector<std::string>& lines) {
  const std::string gutter =
      "  " + std::string(name) + std::string(7 - std::string(name).size(), ' ');
  for (size_t index = 0; index < lines.size(); ++index)
    out << (index == 0 ? gutter : std::string(gutter.size(), ' ')) << lines[index] << "\n";
}

}  // namespace

void WriteFiguresOfMerit(std::ostream& out, const ResultReport& report) {
  const ReportFigures figures = FiguresOfReport(report);
  out << "Figures of merit:\n";
  WriteNamedLines(out, "IXY", PositionFigureLines(figures.ixy, report.BIN_XY));
  WriteNamedLines(out, "IUV", {DirectionFigureLine(figures.iuv, report.BIN_UV)});
  WriteNamedLines(out, "IUV_P", {DirectionFigureLine(figures.iuvP, report.BIN_UV)});
}

void PresentReport(std::ostream& out, const std::string& reportPath, const CommandLine& line,
                   TerminalStyle style) {
  const auto report = std::make_unique<ResultReport>();
  ReadReportFile(reportPath, *report);
  const ScaleKind kind = line.Has(kLogOption) ? ScaleKind::kLog : ScaleKind::kLinear;
  WriteTotals(out, *report);
  out << "\n";
  WriteFiguresOfMerit(out, *report);
  const std::array<HeatMap, 3> maps = HeatMapsOf(*report, kind);
  for (const HeatMap& map : maps) {
    out << "\n";
    WriteTerminalHeatMap(out, map, style);
  }
  std::vector<std::string> written =
      WriteHeatMapFigures(line, HeatMapFiguresOf(*report, reportPath, kind));
  if (const std::optional<std::string> prefix = line.Value(kCsvOption)) {
    for (std::string& path : WriteHistogramCsvFiles(*prefix, maps)) written.push_back(path);
  }
  if (!written.empty())
    out << "\n";
  for (const std::string& path : written) out << "Wrote " << path << "\n";
}

}  // namespace illumtrace::cli
