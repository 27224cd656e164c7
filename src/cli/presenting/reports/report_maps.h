#pragma once

// A report's three histograms as maps, and as the figures drawn of them.

#include <array>
#include <string>

#include "cli/presenting/pictures/colour_scale.h"
#include "cli/presenting/pictures/heat_map.h"
#include "cli/presenting/pictures/heat_map_figure.h"
#include "cli/presenting/reports/map_units.h"
#include "cli/reading/reports/report_figures.h"
#include "cli/reading/reports/result_report.h"

namespace illumtrace::cli {

// IXY (positions, mm; its cells shown in the scale's units), IUV and IUV_P
// (direction angles, rad, ray weight per cell), in report order, coloured on a
// linear or a log scale.
std::array<HeatMap, 3> HeatMapsOf(const ResultReport& report, ScaleKind kind = ScaleKind::kLinear,
                                  const MapScale& ixyScale = {});

// The figures of IXY, IUV and IUV_P of the report at reportPath, on the scale:
// IXY with the field's cuts and the target's outline, each with its figures
// of merit.
std::array<HeatMapFigure, 3> HeatMapFiguresOf(const ResultReport& report,
                                              const ReportFigures& figures,
                                              const std::string& reportPath, ScaleKind kind,
                                              const MapScale& ixyScale = {});

}  // namespace illumtrace::cli
