/*
 * Chooses the factor and the wording for showing irradiance cells in the units asked for on the
 * command line. When a factor cannot be used, the report's own values are shown with a note saying
 * why.
 */
#include "cli/presenting/reports/map_units.h"

#include <cmath>

#include "cli/shared/exit_status.h"

namespace illumtrace::cli {

namespace {

constexpr const char* kReportValues = "ray weight per cell";

bool IsUsable(double factor) {
  // Rejects the infinity from dividing by zero, NaN, and negative or zero results.
  return std::isfinite(factor) && factor > 0;
}

}  // namespace

MapUnits MapUnitsOf(const CommandLine& line) {
  const std::string units = line.Value(kUnitsOption).value_or("share");
  if (units == "share")
    return MapUnits::kShare;
  if (units == "relative")
    return MapUnits::kRelative;
  if (units == "report")
    return MapUnits::kReport;
  throw UsageError("--units takes share, relative or report, not '" + units + "'");
}

MapScale IrradianceScale(const ResultReport& report, const ReportFigures& figures, MapUnits units) {
  const double cellArea = report.BIN_XY * report.BIN_XY;
  switch (units) {
    case MapUnits::kShare: {
      // With cells 2 mm wide and a launched weight of 1000, the factor is 1 / (4 * 1000) =
      // 0.00025.
      const double factor = 1 / (cellArea * report.RAY_TOTAL);
      if (IsUsable(factor))
        return {factor, "share of launched weight per mm\xc2\xb2", ""};
      return {1, kReportValues, "IXY in the report's values: no launched weight to share"};
    }
    case MapUnits::kRelative: {
      const double mean =
          figures.target ? figures.onTarget.irradianceMean : figures.field.irradianceMean;
      const char* over = figures.target ? "the target" : "the lit field";
      // Dividing by the area makes a cell an irradiance: with area 4 and mean 5, a cell of 20
      // shows as 1.
      const double factor = 1 / (mean * cellArea);
      if (IsUsable(factor))
        return {factor, std::string("irradiance / its mean on ") + over, ""};
      return {1, kReportValues, std::string("IXY in the report's values: no light on ") + over};
    }
    case MapUnits::kReport:
      break;
  }
  return {1, kReportValues, ""};
}

}  // namespace illumtrace::cli
