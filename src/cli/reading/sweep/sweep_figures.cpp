#include "cli/reading/sweep/sweep_figures.h"

namespace illumtrace::cli {

namespace {

constexpr SweepFigure kFigures[] = {
    {"total", "", [](const ResultReport& r, const ReportFigures&) { return r.RAY_TOTAL; }},
    {"passed", "", [](const ResultReport& r, const ReportFigures&) { return r.RAY_PASSED; }},
    {"ratio", "", [](const ResultReport& r, const ReportFigures&) { return r.RAY_RATIO; }},
    {"peak", "", [](const ResultReport&, const ReportFigures& f) { return f.ixy.peakValue; }},
    {"centroid-x", "mm",
     [](const ResultReport&, const ReportFigures& f) { return f.ixy.centroidX; }},
    {"centroid-y", "mm",
     [](const ResultReport&, const ReportFigures& f) { return f.ixy.centroidY; }},
    {"rms-radius", "mm",
     [](const ResultReport&, const ReportFigures& f) { return f.ixy.rmsRadius; }},
    {"fwhm-x", "mm", [](const ResultReport&, const ReportFigures& f) { return f.ixy.fwhmX.width; }},
    {"fwhm-y", "mm", [](const ResultReport&, const ReportFigures& f) { return f.ixy.fwhmY.width; }},
    {"min-max", "", [](const ResultReport&, const ReportFigures& f) { return f.ixy.minOverMax; }},
    {"min-mean", "", [](const ResultReport&, const ReportFigures& f) { return f.ixy.minOverMean; }},
    {"cv", "",
     [](const ResultReport&, const ReportFigures& f) { return f.ixy.coefficientOfVariation; }},
    {"centroid-u", "rad",
     [](const ResultReport&, const ReportFigures& f) { return f.iuv.centroidU; }},
    {"centroid-v", "rad",
     [](const ResultReport&, const ReportFigures& f) { return f.iuv.centroidV; }},
    {"spread-uv", "rad",
     [](const ResultReport&, const ReportFigures& f) { return f.iuv.rmsSpread; }},
};

}  // namespace

std::span<const SweepFigure> SweepFigures() {
  return kFigures;
}

const SweepFigure* FindSweepFigure(std::string_view name) {
  for (const SweepFigure& figure : kFigures) {
    if (figure.name == name)
      return &figure;
  }
  return nullptr;
}

std::string SweepFigureNames() {
  std::string names;
  for (const SweepFigure& figure : kFigures)
    names += (names.empty() ? "" : ", ") + std::string(figure.name);
  return names;
}

std::vector<double> SweepFigureValues(const ResultReport& report) {
  const ReportFigures figures = FiguresOfReport(report);
  std::vector<double> values;
  for (const SweepFigure& figure : kFigures) values.push_back(figure.of(report, figures));
  return values;
}

}  // namespace illumtrace::cli
