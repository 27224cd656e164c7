#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/pictures/terminal_heat_map.h"
#include "cli/reports/result_report.h"

namespace illumtrace::cli {

// Reads the report and shows it: the three totals, one line each and the three heat maps in the
// given style, then, with a PNG prefix, writes the three pictures and names them.
void PresentReport(std::ostream& out, const std::string& reportPath,
                   const std::optional<std::string>& pngPrefix, TerminalStyle style);

}  // namespace illumtrace::cli
