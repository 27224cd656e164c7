#pragma once

// A histogram as comma-separated values with the coordinates of its cells, for
// readers that want the numbers with their positions.

#include <span>
#include <string>
#include <vector>

#include "cli/presenting/pictures/heat_map.h"

namespace illumtrace::cli {

// The first row holds "y \ x (mm)" (or "v \ u (rad)") and the centres of the 41
// cells along x; then one row per cell along y, in the report's order (cell 0
// first): its centre, then its 41 values as the report writes them, without
// their padding. Rows end with CR LF.
std::string HistogramCsv(const HeatMap& map);

// Writes PREFIX-IXY.csv, PREFIX-IUV.csv and PREFIX-IUV_P.csv; returns their
// paths. Throws CommandError when a file cannot be written.
std::vector<std::string> WriteHistogramCsvFiles(const std::string& prefix,
                                                std::span<const HeatMap> maps);

}  // namespace illumtrace::cli
