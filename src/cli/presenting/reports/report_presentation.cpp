/*
 * Reads a report file and presents it as text with terminal maps or as a single JSON object,
 * writing the requested picture and CSV files on the way. PresentReport drives it all: it settles
 * the view from the command line, loads the report, derives the figures of merit and the IXY
 * scale, writes the files, and only then prints. The files come first because both forms of output
 * list their paths.
 */
#include "cli/presenting/reports/report_presentation.h"

#include <memory>

#include "cli/presenting/pictures/draw_heat_map.h"
#include "cli/presenting/pictures/heat_map.h"
#include "cli/presenting/pictures/heat_map_figure.h"
#include "cli/presenting/reports/histogram_csv.h"
#include "cli/presenting/reports/report_figure_text.h"
#include "cli/presenting/reports/report_json.h"
#include "cli/presenting/reports/report_maps.h"
#include "cli/presenting/reports/sampling_error_text.h"
#include "cli/reading/merit/target.h"
#include "cli/reading/sheets/sheet_warnings.h"

namespace illumtrace::cli {

namespace {

void WriteTotals(std::ostream& out, const ResultReport& report) {
  out << "Total ray weight (every traced ray):   " << TotalText(report.RAY_TOTAL) << "\n"
      << "Transmitted weight (landed in IXY):    " << TotalText(report.RAY_PASSED) << "\n"
      << "Transmitted ratio:                     " << TotalText(report.RAY_RATIO) << "\n";
}

}  // namespace

ReportView ReportViewOf(const CommandLine& line) {
  // The values fill ReportView by position, so their order must follow that of its members.
  return {TargetOf(line), MapUnitsOf(line),
          line.Has(kLogOption) ? ScaleKind::kLog : ScaleKind::kLinear, line.Has(kJsonOption)};
}

void WriteFiguresOfMerit(std::ostream& out, const ResultReport& report,
                         const ReportFigures& figures) {
  out << "Figures of merit (keys as --figure and --json name them):\n";
  const FigureSources sources = figures.Sources();
  for (const std::string_view group :
       {"target", "cone", "field", "lens", "array", "ixy", "iuv", "iuv_p"}) {
    // A group that needs a source the report lacks is skipped together with its heading; "field",
    // "ixy", "iuv" and "iuv_p" depend on no source and are printed in every case.
    if ((group == "target" && !sources.target) || (group == "cone" && !sources.cone) ||
        (group == "lens" && !sources.sheet) || (group == "array" && !sources.lensArray))
      continue;
    for (const std::string& line : FigureListLines(figures, report, group))
      out << "  " << line << "\n";
  }
}

void PresentReport(std::ostream& out, std::ostream& warnings, const std::string& reportPath,
                   const CommandLine& line, TerminalStyle style, const TracedMeasures& measures,
                   const SheetSamplingErrors* errors) {
  // The options are read before the file, so a wrong one throws before anything is read or
  // written.
  const ReportView view = ReportViewOf(line);
  const auto report = std::make_unique<ResultReport>();
  ReadReportFile(reportPath, *report);
  const ReportFigures figures = FiguresOfReport(*report, view.target, measures);
  if (view.target) {
    // An empty text means there is nothing to warn about. The warning goes to its own stream,
    // since with --json `out` is to carry one JSON object and nothing else.
    if (const std::string warning = TargetBeyondCellsWarning(*view.target, report->BIN_XY);
        !warning.empty())
      WriteWarnings(warnings, {warning});
  }
  const MapScale scale = IrradianceScale(*report, figures, view.units);
  // `written` collects the paths in the order of writing, pictures before tables.
  std::vector<std::string> written =
      WriteHeatMapFigures(line, HeatMapFiguresOf(*report, figures, reportPath, view.kind, scale));
  // HeatMapsOf is called without the scale here, so --units affects pictures and terminal maps but
  // not the CSV files.
  if (const std::optional<std::string> prefix = line.Value(kCsvOption)) {
    // The tables keep the report's own values.
    for (std::string& path : WriteHistogramCsvFiles(*prefix, HeatMapsOf(*report, view.kind)))
      written.push_back(path);
  }
  // The JSON already holds the figures, the sampling errors and the paths, so nothing below may
  // run after it.
  if (view.json) {
    out << ReportJson(reportPath, *report, figures, written, errors);
    return;
  }
  WriteTotals(out, *report);
  out << "\n";
  WriteFiguresOfMerit(out, *report, figures);
  if (errors)
    WriteSamplingErrors(out, *errors);
  if (!scale.note.empty())
    out << "\n" << scale.note << "\n";
  // The terminal maps take the same scale as the pictures, so both show IXY in the units the note
  // above names.
  for (const HeatMap& map : HeatMapsOf(*report, view.kind, scale)) {
    out << "\n";
    WriteTerminalHeatMap(out, map, style);
  }
  if (!written.empty())
    out << "\n";
  for (const std::string& path : written) out << "Wrote " << path << "\n";
}

}  // namespace illumtrace::cli
