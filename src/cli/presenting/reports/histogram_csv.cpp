/*
 * Writes histograms as CSV tables, one file per map. Each table is built whole in memory, with
 * coordinates computed from the cell size and values formatted by the report's own routine, and is
 * then written under a path made from the prefix and the map's name.
 */
#include "cli/presenting/reports/histogram_csv.h"

#include <cstdio>

#include "cli/shared/file_text.h"
#include "report/report_format.h"

namespace illumtrace::cli {

namespace {

constexpr const char* kCsvLineEnd = "\r\n";

std::string Coordinate(double cellSize, int cell) {
  char text[64];
  // Ten significant digits, with trailing zeros dropped by %g.
  std::snprintf(text, sizeof text, "%.10g", CellCentre(cellSize, cell));
  return text;
}

// The value as the report writes it, without the spaces that pad it to its width.
std::string ReportValue(double value) {
  std::string shown;
  AppendFixed(shown, value);
  return shown;
}

}  // namespace

std::string HistogramCsv(const HeatMap& map) {
  const double cellSize = map.histogram.cellSize;
  std::string csv = std::string(map.yAxis) + " \\ " + map.xAxis + " (" + map.unit + ")";
  for (int a = 0; a < kCells; ++a) csv.append(",").append(Coordinate(cellSize, a));
  csv += kCsvLineEnd;
  for (int b = 0; b < kCells; ++b) {
    csv += Coordinate(cellSize, b);
    // Cells are indexed x first, so the inner loop runs over a to write one row of constant y.
    for (int a = 0; a < kCells; ++a) csv.append(",").append(ReportValue(map.histogram.cells[a][b]));
    csv += kCsvLineEnd;
  }
  return csv;
}

std::vector<std::string> WriteHistogramCsvFiles(const std::string& prefix,
                                                std::span<const HeatMap> maps) {
  std::vector<std::string> paths;
  for (const HeatMap& map : maps) {
    const std::string path = prefix + "-" + map.name + ".csv";
    // Maps are written in turn, so a failure leaves the files of earlier maps on disk.
    WriteFileBytes(path, HistogramCsv(map), "CSV file");
    paths.push_back(path);
  }
  return paths;
}

}  // namespace illumtrace::cli
