#pragma once

// The numbers a sweep tabulates for each variant, and plots one of: the report's
// three totals and the figures of merit of its histograms.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/reading/reports/report_figures.h"
#include "cli/reading/reports/result_report.h"

namespace illumtrace::cli {

struct SweepFigure {
  const char* name;  // the column heading and the --figure choice: "ratio"
  const char* unit;  // "mm", "rad" or "" for weights and ratios
  double (*of)(const ResultReport& report, const ReportFigures& figures);
};

// The figures, in the table's order: total, passed, ratio, then IXY's peak,
// centroid, rms radius, widths and uniformity, then IUV's centroid and spread.
std::span<const SweepFigure> SweepFigures();

// The figure of the name; null when there is none.
const SweepFigure* FindSweepFigure(std::string_view name);

// The figures' names, separated by ", ".
std::string SweepFigureNames();

// Every figure of the report, in SweepFigures order. Not a number where the
// histogram is empty.
std::vector<double> SweepFigureValues(const ResultReport& report);

}  // namespace illumtrace::cli
