#pragma once

// The sweep's table: one row per traced variant, its swept values and figures,
// for the terminal and as CSV.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "cli/reading/sweep/sweep_plan.h"
#include "cli/reading/sweep/sweep_results.h"

namespace illumtrace::cli {

// The table as comma-separated text with CR LF line ends: a heading line
// (variant, the swept cells' names, the figures' names), then one line per row
// with the variant from 1, the swept values as written into the sheet and the
// figures in the shortest text that reads back exactly (empty where not a number).
std::string SweepCsv(const SweepPlan& plan, const std::vector<SweepRow>& rows);

// The same table for a person: right-aligned columns, figures in six significant
// digits, '-' where not a number.
void WriteSweepTable(std::ostream& out, const SweepPlan& plan, const std::vector<SweepRow>& rows);

}  // namespace illumtrace::cli
