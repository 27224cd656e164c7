#include "cli/reading/reports/report_figures.h"

namespace illumtrace::cli {

ReportFigures FiguresOfReport(const ResultReport& report) {
  return {FiguresOfPositions({report.IXY, report.BIN_XY}),
          FiguresOfDirections({report.IUV, report.BIN_UV}),
          FiguresOfDirections({report.IUV_P, report.BIN_UV})};
}

}  // namespace illumtrace::cli
