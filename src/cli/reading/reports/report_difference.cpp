/*
 * Works on two reports cell by cell and byte by byte. NormaliseHistograms changes a report in
 * place, so it has to run on each report before SubtractReports if their cells are to be compared
 * as shares. FirstDifferentLine is independent of both and looks only at text.
 */
#include "cli/reading/reports/report_difference.h"

#include <algorithm>
#include <cmath>

#include "cli/shared/exit_status.h"

namespace illumtrace::cli {

namespace {

void SubtractCells(const double (&a)[kCells][kCells], const double (&b)[kCells][kCells],
                   double (&difference)[kCells][kCells]) {
  for (int i = 0; i < kCells; ++i)
    for (int j = 0; j < kCells; ++j) difference[i][j] = b[i][j] - a[i][j];
}

void DivideCells(double (&cells)[kCells][kCells], double divisor) {
  for (auto& column : cells)
    for (double& cell : column) cell /= divisor;
}

double FiniteOf(double first, double second) {
  return std::isfinite(first) ? first : second;
}

}  // namespace

void SubtractReports(const ResultReport& a, const ResultReport& b, ResultReport& difference) {
  difference.RAY_TOTAL = b.RAY_TOTAL - a.RAY_TOTAL;
  difference.RAY_PASSED = b.RAY_PASSED - a.RAY_PASSED;
  difference.RAY_RATIO = b.RAY_RATIO - a.RAY_RATIO;
  // A's cell size is kept unless it is infinite or NaN; the two sizes are not compared here.
  difference.BIN_XY = FiniteOf(a.BIN_XY, b.BIN_XY);
  difference.BIN_UV = FiniteOf(a.BIN_UV, b.BIN_UV);
  difference.P_I = a.P_I;
  difference.P_J = a.P_J;
  SubtractCells(a.IXY, b.IXY, difference.IXY);
  SubtractCells(a.IUV, b.IUV, difference.IUV);
  SubtractCells(a.IUV_P, b.IUV_P, difference.IUV_P);
}

void NormaliseHistograms(ResultReport& report, Normalisation normalisation,
                         const ReportFigures& figures, const std::string& name) {
  if (normalisation == Normalisation::kNone)
    return;
  // Checked for the target case too, since IUV and IUV_P are divided by the total there as well.
  // The negated test also catches NaN.
  const double total = report.RAY_TOTAL;
  if (!(std::isfinite(total) && total > 0))
    throw CommandError("cannot normalise " + name + ": it launched no weight");
  double ixy = total;
  if (normalisation == Normalisation::kTarget) {
    // Mean irradiance times the area of a square cell of side BIN_XY gives the mean content of one
    // cell, the same unit as IXY.
    ixy = figures.onTarget.irradianceMean * report.BIN_XY * report.BIN_XY;
    if (!(std::isfinite(ixy) && ixy > 0))
      throw CommandError("cannot normalise " + name + " to its target: no light lands on it");
  }
  DivideCells(report.IXY, ixy);
  DivideCells(report.IUV, total);
  DivideCells(report.IUV_P, total);
}

std::optional<int> FirstDifferentLine(const std::string& a, const std::string& b) {
  // The four-iterator form stops at the end of the shorter text, so differing lengths are handled.
  const auto [inA, inB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (inA == a.end() && inB == b.end())
    return std::nullopt;
  // The line is one more than the newlines before the difference. For "a\nb" and "a\nc" one
  // newline precedes it, giving 2; if one text is a prefix of the other, the count runs to where
  // the shorter ends.
  return 1 + static_cast<int>(std::count(a.begin(), inA, '\n'));
}

}  // namespace illumtrace::cli
