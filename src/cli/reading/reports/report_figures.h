#pragma once

// The figures of merit of a report's three histograms, as numbers.

#include "cli/reading/merit/figures_of_merit.h"
#include "cli/reading/reports/result_report.h"

namespace illumtrace::cli {

struct ReportFigures {
  PositionFigures ixy;
  DirectionFigures iuv;
  DirectionFigures iuvP;
};

ReportFigures FiguresOfReport(const ResultReport& report);

}  // namespace illumtrace::cli
