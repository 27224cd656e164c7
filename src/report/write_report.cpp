#include "report/write_report.h"

namespace illumtrace {

namespace {

// The 132 lines take some 70 kB; room for them all from the start.
constexpr size_t kReportBytes = 3 * kCells * kCells * (kCellWidth + 1) + 1024;

void AppendTotalLine(std::string& report, std::string_view label, double value) {
  report.append(label).append(kLabelSeparator);
  AppendFixed(report, value);
  report.append(kLineEnd);
}

// The empty line before the histogram, then its heading up to its value.
void AppendHeadingStart(std::string& report, const HistogramHeading& heading) {
  report.append(kLineEnd).append(heading.prefix);
}

void AppendHeadingEnd(std::string& report, const HistogramHeading& heading) {
  report.append(heading.suffix).append(kLineEnd);
}

// 41 lines, one per second index b; along each line the first index a.
void AppendHistogram(std::string& report, const double (&cells)[kCells][kCells]) {
  for (int b = 0; b < kCells; ++b) {
    for (int a = 0; a < kCells; ++a) {
      AppendCell(report, cells[a][b]);
      report.append(kCellSeparator);
    }
    report.append(kLineEnd);
  }
}

}  // namespace

std::string ComposeReport(SimulationModel& m) {
  m.RAY_PASSED = 0;
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) m.RAY_PASSED += m.IXY[a][b];
  }
  m.RAY_RATIO = m.RAY_PASSED / m.RAY_TOTAL;

  std::string report;
  report.reserve(kReportBytes);
  AppendTotalLine(report, kTotalLabel, m.RAY_TOTAL);
  AppendTotalLine(report, kPassedLabel, m.RAY_PASSED);
  AppendTotalLine(report, kRatioLabel, m.RAY_RATIO);

  AppendHeadingStart(report, kIxyHeading);
  AppendFixed(report, m.BIN_XY);
  AppendHeadingEnd(report, kIxyHeading);
  AppendHistogram(report, m.IXY);

  AppendHeadingStart(report, kIuvHeading);
  AppendFixed(report, m.BIN_UV);
  AppendHeadingEnd(report, kIuvHeading);
  AppendHistogram(report, m.IUV);

  AppendHeadingStart(report, kIuvPHeading);
  AppendWhole(report, m.P_I);
  report += kWatchedCellJoint;
  AppendWhole(report, m.P_J);
  AppendHeadingEnd(report, kIuvPHeading);
  AppendHistogram(report, m.IUV_P);
  return report;
}

}  // namespace illumtrace
