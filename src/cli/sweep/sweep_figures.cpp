/*
 * Defines the figures that a sweep can take from a result report, in one table that pairs a name,
 * a unit and a description with a function. The lookup, the list of names and the values of a
 * report all walk this table, so a new entry reaches them together.
 */
#include "cli/sweep/sweep_figures.h"

namespace illumtrace::cli {

namespace {

// The order matters: the place of an entry here is the place of its value in what FiguresOfReport
// returns.
constexpr SweepFigure kFigures[] = {
    {"total", "", "launched weight (RAY_TOTAL)",
     [](const ReportFigures& f) { return f.report.RAY_TOTAL; }},
    {"passed", "", "weight in IXY (RAY_PASSED)",
     [](const ReportFigures& f) { return f.report.RAY_PASSED; }},
    {"ratio", "", "transmitted ratio, passed / total (RAY_RATIO)",
     [](const ReportFigures& f) { return f.report.RAY_RATIO; }},
    {"peak", "", "IXY's highest cell", [](const ReportFigures& f) { return f.ixy.peakValue; }},
    {"centroid-x", "mm", "IXY's weighted centroid, x",
     [](const ReportFigures& f) { return f.ixy.centroidX; }},
    {"centroid-y", "mm", "IXY's weighted centroid, y",
     [](const ReportFigures& f) { return f.ixy.centroidY; }},
    {"rms-radius", "mm", "IXY's rms radius about its centroid",
     [](const ReportFigures& f) { return f.ixy.rmsRadius; }},
    {"fwhm-x", "mm", "full width at half maximum of IXY's row through the peak",
     [](const ReportFigures& f) { return f.ixy.fwhmX.width; }},
    {"fwhm-y", "mm", "full width at half maximum of IXY's column through the peak",
     [](const ReportFigures& f) { return f.ixy.fwhmY.width; }},
    {"min-max", "", "uniformity of the lit field: least cell / peak",
     [](const ReportFigures& f) { return f.ixy.minOverMax; }},
    {"min-mean", "", "uniformity of the lit field: least cell / mean",
     [](const ReportFigures& f) { return f.ixy.minOverMean; }},
    {"cv", "", "coefficient of variation over the lit field",
     [](const ReportFigures& f) { return f.ixy.coefficientOfVariation; }},
    {"centroid-u", "rad", "IUV's weighted centroid, u",
     [](const ReportFigures& f) { return f.iuv.centroidU; }},
    {"centroid-v", "rad", "IUV's weighted centroid, v",
     [](const ReportFigures& f) { return f.iuv.centroidV; }},
    {"spread-uv", "rad", "IUV's rms spread about its centroid",
     [](const ReportFigures& f) { return f.iuv.rmsSpread; }},
};

}  // namespace

std::span<const SweepFigure> SweepFigures() {
  return kFigures;
}

// The pointer leads into the static table, so it stays valid and is not to be freed; null means an
// unknown name.
const SweepFigure* FindSweepFigure(std::string_view name) {
  for (const SweepFigure& figure : kFigures) {
    if (figure.name == name)
      return &figure;
  }
  return nullptr;
}

std::string SweepFigureNames() {
  std::string names;
  // The separator goes before each name but the first, which gives "total, passed, ratio" and so
  // on.
  for (const SweepFigure& figure : kFigures)
    names += (names.empty() ? "" : ", ") + std::string(figure.name);
  return names;
}

std::vector<double> FiguresOfReport(const ResultReport& report) {
  // The position and direction figures are worked out once here and shared by the entries that
  // read them, instead of once for each entry.
  const ReportFigures figures{report, FiguresOfPositions({report.IXY, report.BIN_XY}),
                              FiguresOfDirections({report.IUV, report.BIN_UV})};
  std::vector<double> values;
  for (const SweepFigure& figure : kFigures) values.push_back(figure.of(figures));
  return values;
}

}  // namespace illumtrace::cli
