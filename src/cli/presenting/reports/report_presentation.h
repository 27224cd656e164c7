#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/presenting/pictures/colour_scale.h"
#include "cli/presenting/pictures/terminal_heat_map.h"
#include "cli/presenting/reports/map_units.h"
#include "cli/reading/converge/sampling_error.h"
#include "cli/reading/merit/rectangle.h"
#include "cli/reading/reports/report_figures.h"
#include "cli/reading/reports/result_report.h"
#include "cli/shared/command_line.h"
#include "cli/shared/output_paths.h"

namespace illumtrace::cli {

// The option that colours maps and figures on a log scale; it stands alone.
inline constexpr std::string_view kLogOption = "--log";

// How a report is to be shown, as the command line asks: on a target, IXY in
// which units, on which colour scale, and as JSON in place of the text.
struct ReportView {
  std::optional<Rectangle> target;
  MapUnits units = MapUnits::kShare;
  ScaleKind kind = ScaleKind::kLinear;
  bool json = false;
};

// Reads --target, --units, --log and --json. Throws UsageError, so that a
// command finds a wrong option before it starts its work.
ReportView ReportViewOf(const CommandLine& line);

// The figures of merit, as the command prints them after the totals: on the
// target (with one), of the lit field, of IXY, IUV and IUV_P, each group
// under its heading, every figure with its key.
void WriteFiguresOfMerit(std::ostream& out, const ResultReport& report,
                         const ReportFigures& figures);

// Reads the report and shows it: the three totals, one line each, the figures
// of merit and the three heat maps in the given style; then writes the figures
// that --png, --svg and --pdf ask for and the CSV files that --csv asks for,
// and names them. With --json, one JSON object in place of all the text.
// A warning that the target reaches beyond IXY goes to `warnings`.
// `measures` holds what the command measured as it traced the sheet. With
// `errors` (--sampling-error), every figure's sampling error from one finer
// level follows the figures of merit, and stands under "sampling_error" in the
// JSON.
void PresentReport(std::ostream& out, std::ostream& warnings, const std::string& reportPath,
                   const CommandLine& line, TerminalStyle style,
                   const TracedMeasures& measures = {},
                   const SheetSamplingErrors* errors = nullptr);

}  // namespace illumtrace::cli
