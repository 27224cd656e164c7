#pragma once

// The sweep's table: one row per traced variant, its swept values and figures,
// for the terminal and as CSV.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "cli/reading/sweep/sweep_figures.h"
#include "cli/reading/sweep/sweep_plan.h"
#include "cli/reading/sweep/sweep_results.h"

namespace illumtrace::cli {

// The table as comma-separated text with CR LF line ends: a heading line
// (variant, the swept cells' names, every figure's key), then one line per row
// with the variant from 1, the swept values as written into the sheet and the
// figures in the shortest text that reads back exactly (empty where not a number).
// Where rows hold sampling errors, a column KEY.sampling_error follows for
// every figure that converges.
std::string SweepCsv(const SweepPlan& plan, const SweepFigures& figures,
                     const std::vector<SweepRow>& rows);

// The columns of figures the terminal shows, of the sweep's columns: the
// ratio, the main figures on the target or of the field, and the plotted one.
std::vector<size_t> ShownSweepColumns(const SweepFigures& figures);

// The table for a person, with the shown columns only: right-aligned, figures
// in six significant digits, '-' where not a number; where rows hold sampling
// errors, the plotted figure's last, headed sampling_error, in three.
void WriteSweepTable(std::ostream& out, const SweepPlan& plan, const SweepFigures& figures,
                     const std::vector<SweepRow>& rows);

}  // namespace illumtrace::cli
