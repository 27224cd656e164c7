#include "report/write_report.h"

#include <unistd.h>

#include <memory>
#include <string>

#include "report/report_format.h"

namespace illumtrace {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const {
    std::fclose(file);
  }
};

// Formats one piece into a 256-byte buffer and writes it. Text too long for the
// buffer (only extreme totals or cell sizes) is written whole instead of cut.
// False when the piece could not be written whole.
template <typename... Values>
bool WritePiece(std::FILE* report, const std::string& format, Values... values) {
  char text[256];
  const int length = std::snprintf(text, sizeof text, format.c_str(), values...);
  if (length < 0)
    return false;
  if (static_cast<size_t>(length) < sizeof text)
    return std::fwrite(text, 1, static_cast<size_t>(length), report) == static_cast<size_t>(length);
  return std::fprintf(report, format.c_str(), values...) == length;
}

std::string TotalLine(std::string_view label) {
  return std::string(label) + std::string(kLabelSeparator) + kTotalFormat + std::string(kLineEnd);
}

// The empty line before the histogram and its heading.
std::string HeadingLines(const HistogramHeading& heading) {
  return std::string(kLineEnd) + std::string(heading.prefix) + heading.valueFormat +
         std::string(heading.suffix) + std::string(kLineEnd);
}

// 41 lines, one per second index b; along each line the first index a.
bool WriteHistogram(std::FILE* report, const double (&cells)[kCells][kCells]) {
  const std::string cell = kCellFormat + std::string(kCellSeparator);
  const std::string lineEnd(kLineEnd);
  for (int b = 0; b < kCells; ++b) {
    for (int a = 0; a < kCells; ++a) {
      if (!WritePiece(report, cell, cells[a][b]))
        return false;
    }
    if (std::fputs(lineEnd.c_str(), report) == EOF)
      return false;
  }
  return true;
}

}  // namespace

bool WriteReport(SimulationModel& m, std::FILE* report) {
  m.RAY_PASSED = 0;
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) m.RAY_PASSED += m.IXY[a][b];
  }
  m.RAY_RATIO = m.RAY_PASSED / m.RAY_TOTAL;
  if (report == nullptr)
    return false;

  // Closed on every path, an exception (out of memory) included.
  std::unique_ptr<std::FILE, FileCloser> file(report);
  const bool written =
      WritePiece(report, TotalLine(kTotalLabel), m.RAY_TOTAL) &&
      WritePiece(report, TotalLine(kPassedLabel), m.RAY_PASSED) &&
      WritePiece(report, TotalLine(kRatioLabel), m.RAY_RATIO) &&
      WritePiece(report, HeadingLines(kIxyHeading), m.BIN_XY) && WriteHistogram(report, m.IXY) &&
      WritePiece(report, HeadingLines(kIuvHeading), m.BIN_UV) && WriteHistogram(report, m.IUV) &&
      WritePiece(report, HeadingLines(kIuvPHeading), m.P_I, m.P_J) &&
      WriteHistogram(report, m.IUV_P) && std::fflush(report) == 0 && fsync(fileno(report)) == 0;
  return std::fclose(file.release()) == 0 && written;
}

}  // namespace illumtrace
