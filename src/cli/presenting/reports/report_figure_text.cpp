#include "cli/presenting/reports/report_figure_text.h"

#include <cmath>

#include "cli/presenting/pictures/heat_map.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

std::string Ratio(double value) {
  return DecimalNumber(value, 0.001);
}

}  // namespace

std::vector<std::string> PositionFigureLines(const PositionFigures& f, double cellSize) {
  if (f.empty)
    return {"no ray counted"};
  return {
      "peak " + ShortNumber(f.peakValue, 6) + " in cell " + CellLabel(f.peakA, f.peakB) + " at x " +
          LengthText(f.peakX, cellSize) + ", y " + LengthText(f.peakY, cellSize) + " mm",
      "centroid x " + LengthText(f.centroidX, cellSize) + ", y " +
          LengthText(f.centroidY, cellSize) + " mm; rms radius " +
          LengthText(f.rmsRadius, cellSize) + " mm",
      "FWHM x " + WidthText(f.fwhmX, cellSize, "mm") + ", y " + WidthText(f.fwhmY, cellSize, "mm") +
          ", through the peak cell",
      "lit field (cells at or above half the peak): " + std::to_string(f.litCells) + " cells",
      "uniformity of the lit field: min/max " + Ratio(f.minOverMax) + ", min/mean " +
          Ratio(f.minOverMean) + ", CV " + Ratio(f.coefficientOfVariation),
  };
}

std::string DirectionFigureLine(const DirectionFigures& f, double cellSize) {
  if (f.empty)
    return "no ray counted";
  return "centroid u " + LengthText(f.centroidU, cellSize) + ", v " +
         LengthText(f.centroidV, cellSize) + " rad; rms spread " +
         LengthText(f.rmsSpread, cellSize) + " rad";
}

std::string TotalsLine(const ResultReport& report) {
  return "total ray weight " + TotalText(report.RAY_TOTAL) + ", in IXY " +
         TotalText(report.RAY_PASSED) + ", ratio " + TotalText(report.RAY_RATIO);
}

std::vector<ReportQuantity> QuantitiesOf(const ResultReport& report) {
  const ReportFigures f = FiguresOfReport(report);
  std::vector<ReportQuantity> quantities = {
      {"total ray weight", report.RAY_TOTAL, true},
      {"transmitted weight", report.RAY_PASSED, true},
      {"transmitted ratio", report.RAY_RATIO, true},
      {"BIN_XY (mm)", report.BIN_XY},
      {"BIN_UV (rad)", report.BIN_UV},
      {"P_I", static_cast<double>(report.P_I)},
      {"P_J", static_cast<double>(report.P_J)},
      {"IXY peak cell value", f.ixy.peakValue},
      {"IXY peak x (mm)", f.ixy.peakX},
      {"IXY peak y (mm)", f.ixy.peakY},
      {"IXY centroid x (mm)", f.ixy.centroidX},
      {"IXY centroid y (mm)", f.ixy.centroidY},
      {"IXY rms radius (mm)", f.ixy.rmsRadius},
      {"IXY FWHM x (mm)", f.ixy.fwhmX.width},
      {"IXY FWHM y (mm)", f.ixy.fwhmY.width},
      {"IXY lit cells", static_cast<double>(f.ixy.litCells)},
      {"IXY min/max", f.ixy.minOverMax},
      {"IXY min/mean", f.ixy.minOverMean},
      {"IXY CV", f.ixy.coefficientOfVariation},
  };
  for (const auto& [name, directions] : {std::pair{"IUV", f.iuv}, std::pair{"IUV_P", f.iuvP}}) {
    const std::string prefix = name;
    quantities.push_back({prefix + " centroid u (rad)", directions.centroidU});
    quantities.push_back({prefix + " centroid v (rad)", directions.centroidV});
    quantities.push_back({prefix + " rms spread (rad)", directions.rmsSpread});
  }
  return quantities;
}

}  // namespace illumtrace::cli
