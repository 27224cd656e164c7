#pragma once

// Two reports as numbers: the difference B - A of their totals and cells, and
// the first line where their bytes differ.

#include <optional>
#include <string>

#include "cli/reading/reports/result_report.h"

namespace illumtrace::cli {

// B - A: the totals and every cell of the three histograms. The cell sizes and
// the watched cell are A's, and B's where A's are not finite.
void SubtractReports(const ResultReport& a, const ResultReport& b, ResultReport& difference);

// The line (from 1) where two texts first differ, nothing when they are equal.
std::optional<int> FirstDifferentLine(const std::string& a, const std::string& b);

}  // namespace illumtrace::cli
