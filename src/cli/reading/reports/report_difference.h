#pragma once

// Two reports as numbers: the difference B - A of their totals and cells, and
// the first line where their bytes differ.

#include <optional>
#include <string>

#include "cli/reading/reports/report_figures.h"
#include "cli/reading/reports/result_report.h"

namespace illumtrace::cli {

// B - A: the totals and every cell of the three histograms. The cell sizes and
// the watched cell are A's, and B's where A's are not finite.
void SubtractReports(const ResultReport& a, const ResultReport& b, ResultReport& difference);

// How two reports are made alike before their cells are subtracted: not at all,
// relative to each one's launched weight, or IXY relative to each one's mean on
// the target (IUV and IUV_P, which have no target, to its launched weight).
enum class Normalisation { kNone, kTotal, kTarget };

// Divides the report's histograms as the normalisation asks: every cell by
// RAY_TOTAL (kTotal), or IXY's cells by the mean cell on the target of the
// figures and the others by RAY_TOTAL (kTarget). Throws CommandError, naming
// the report as `name`, when the divisor is 0 or not a number.
void NormaliseHistograms(ResultReport& report, Normalisation normalisation,
                         const ReportFigures& figures, const std::string& name);

// The line (from 1) where two texts first differ, nothing when they are equal.
std::optional<int> FirstDifferentLine(const std::string& a, const std::string& b);

}  // namespace illumtrace::cli
