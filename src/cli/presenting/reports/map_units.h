#pragma once

// The units IXY is shown in, on the terminal and in the figures: irradiance
// that compares across cell sizes and launch counts, or the report's own cell
// values.

#include <string>
#include <string_view>

#include "cli/reading/reports/report_figures.h"
#include "cli/reading/reports/result_report.h"
#include "cli/shared/command_line.h"

namespace illumtrace::cli {

inline constexpr std::string_view kUnitsOption = "--units";

enum class MapUnits {
  kShare,     // cell / (BIN_XY² · RAY_TOTAL): the share of the launched weight per mm²
  kRelative,  // cell / the mean cell on the target, or on the lit field without one
  kReport,    // the report's cell values, ray weight per cell
};

// The units --units asks for: share (the default), relative or report. Throws
// UsageError for any other word.
MapUnits MapUnitsOf(const CommandLine& line);

// How IXY's cells become the shown values: times `factor`, named `valueName`
// on the colour bar and the cuts. Where the units cannot be had (no launched
// weight, no light on the target), the report's values, with `note` saying why.
struct MapScale {
  double factor = 1;
  std::string valueName = "ray weight per cell";
  std::string note;  // empty when the units asked for are shown
};

MapScale IrradianceScale(const ResultReport& report, const ReportFigures& figures, MapUnits units);

}  // namespace illumtrace::cli
