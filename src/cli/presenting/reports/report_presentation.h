#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "cli/presenting/pictures/terminal_heat_map.h"
#include "cli/reading/reports/result_report.h"
#include "cli/shared/command_line.h"
#include "cli/shared/output_paths.h"

namespace illumtrace::cli {

// The option that colours maps and figures on a log scale; it stands alone.
inline constexpr std::string_view kLogOption = "--log";

// The figures of merit, as the command prints them after the totals: IXY in a
// few lines, IUV and IUV_P in one line each.
void WriteFiguresOfMerit(std::ostream& out, const ResultReport& report);

// Reads the report and shows it: the three totals, one line each, the figures
// of merit and the three heat maps in the given style (on a log scale with
// --log); then writes the figures that --png, --svg and --pdf ask for and the
// CSV files that --csv asks for, and names them.
void PresentReport(std::ostream& out, const std::string& reportPath, const CommandLine& line,
                   TerminalStyle style);

}  // namespace illumtrace::cli
