#pragma once

// Two reports side by side: their totals and figures of merit with the
// differences, and the difference B - A of each histogram as a map.

#include <array>
#include <optional>
#include <ostream>
#include <string>

#include "cli/presenting/pictures/heat_map_figure.h"
#include "cli/presenting/pictures/terminal_heat_map.h"
#include "cli/reading/reports/report_difference.h"
#include "cli/reading/reports/result_report.h"
#include "cli/shared/command_line.h"

namespace illumtrace::cli {

inline constexpr std::string_view kNormaliseOption = "--normalise";

// What --normalise asks for: none (without it), total or target (which needs
// --target). Throws UsageError.
Normalisation NormalisationOf(const CommandLine& line);

// The maps of a difference on the diverging scale, named "IXY, B - A" and so
// on, their values named for the normalisation; the watched cell is marked
// when both reports watch the same one.
std::array<HeatMap, 3> DifferenceMapsOf(const ResultReport& difference, bool sameWatchedCell,
                                        Normalisation normalisation = Normalisation::kNone);

// The figures of the difference maps, with both reports' names and totals.
std::array<HeatMapFigure, 3> DifferenceFiguresOf(const std::array<HeatMap, 3>& maps,
                                                 const ResultReport& a, const std::string& pathA,
                                                 const ResultReport& b, const std::string& pathB);

// Reads both reports and shows them side by side: a table of the cell sizes,
// watched cell and figures of merit (on the target of --target) of A and B
// with B - A; the difference maps, normalised as --normalise asks, in the
// given style; the figures that --png, --svg and --pdf ask for; and whether
// the reports are byte for byte the same. With --json, one JSON object in
// place of the text. Returns true when they differ. Throws CommandError when a
// report cannot be read or is malformed.
bool CompareReports(std::ostream& out, const std::string& pathA, const std::string& pathB,
                    const CommandLine& line, TerminalStyle style);

}  // namespace illumtrace::cli
