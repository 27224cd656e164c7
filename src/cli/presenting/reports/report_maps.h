#pragma once

// A report's three histograms as maps, and as the figures drawn of them.

#include <array>
#include <string>

#include "cli/presenting/pictures/colour_scale.h"
#include "cli/presenting/pictures/heat_map.h"
#include "cli/presenting/pictures/heat_map_figure.h"
#include "cli/reading/reports/result_report.h"

namespace illumtrace::cli {

// IXY (positions, mm), IUV and IUV_P (direction angles, rad), in report order,
// coloured on a linear or a log scale.
std::array<HeatMap, 3> HeatMapsOf(const ResultReport& report, ScaleKind kind = ScaleKind::kLinear);

// The figures of IXY, IUV and IUV_P of the report at reportPath, on the scale.
std::array<HeatMapFigure, 3> HeatMapFiguresOf(const ResultReport& report,
                                              const std::string& reportPath, ScaleKind kind);

}  // namespace illumtrace::cli
