/*
 * Prints one result report to a stream, first the totals and then each heat map after a blank
 * line, and on request writes the maps as PNG files and lists their paths. The report is read
 * before the first line is printed.
 */
#include "cli/reports/report_presentation.h"

#include <cstdio>
#include <memory>

#include "cli/pictures/heat_map.h"
#include "cli/pictures/png_heat_map.h"

namespace illumtrace::cli {

namespace {

// "%f", as the report itself writes the totals.
std::string FixedPoint(double value) {
  // Room for the longest "%f" text of a finite double: a sign, 309 digits, the point, 6 decimals
  // and the closing null make 318 characters.
  char text[320];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

void WriteTotals(std::ostream& out, const ResultReport& report) {
  out << "Total ray weight (every traced ray):   " << FixedPoint(report.RAY_TOTAL) << "\n"
      << "Transmitted weight (landed in IXY):    " << FixedPoint(report.RAY_PASSED) << "\n"
      << "Transmitted ratio:                     " << FixedPoint(report.RAY_RATIO) << "\n";
}

}  // namespace

void PresentReport(std::ostream& out, const std::string& reportPath,
                   const std::optional<std::string>& pngPrefix, TerminalStyle style) {
  const auto report = std::make_unique<ResultReport>();
  ReadReportFile(reportPath, *report);
  WriteTotals(out, *report);
  for (const HeatMap& map : HeatMapsOf(*report)) {
    out << "\n";
    WriteTerminalHeatMap(out, map, style);
  }
  if (pngPrefix) {
    out << "\n";
    for (const std::string& path : WriteHeatMapPictures(*pngPrefix, *report))
      out << "Wrote " << path << "\n";
  }
}

}  // namespace illumtrace::cli
