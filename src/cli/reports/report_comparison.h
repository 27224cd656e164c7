#pragma once

// Two reports side by side: their totals and figures of merit with the
// differences, and the difference B - A of each histogram as a map.

#include <array>
#include <optional>
#include <ostream>
#include <string>

#include "cli/commands/command_line.h"
#include "cli/pictures/heat_map_figure.h"
#include "cli/pictures/terminal_heat_map.h"
#include "cli/reports/result_report.h"

namespace illumtrace::cli {

// B - A: the totals and every cell of the three histograms. The cell sizes and
// the watched cell are A's, and B's where A's are not finite.
void SubtractReports(const ResultReport& a, const ResultReport& b, ResultReport& difference);

// The maps of a difference on the diverging scale, named "IXY, B - A" and so
// on; the watched cell is marked when both reports watch the same one.
std::array<HeatMap, 3> DifferenceMapsOf(const ResultReport& difference, bool sameWatchedCell);

// The figures of the difference maps, with both reports' names and totals.
std::array<HeatMapFigure, 3> DifferenceFiguresOf(const std::array<HeatMap, 3>& maps,
                                                 const ResultReport& a, const std::string& pathA,
                                                 const ResultReport& b, const std::string& pathB);

// The line (from 1) where two texts first differ, nothing when they are equal.
std::optional<int> FirstDifferentLine(const std::string& a, const std::string& b);

// Reads both reports and shows them side by side: a table of the totals, cell
// sizes, watched cell and figures of merit of A and B with B - A; the
// difference maps in the given style; the figures that --png, --svg and --pdf
// ask for; and whether the reports are byte for byte the same. Returns true
// when they differ. Throws CommandError when a report cannot be read or is
// malformed.
bool CompareReports(std::ostream& out, const std::string& pathA, const std::string& pathB,
                    const CommandLine& line, TerminalStyle style);

}  // namespace illumtrace::cli
