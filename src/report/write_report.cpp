#include "report/write_report.h"

namespace illumtrace {

namespace {

// The labels are Shift-JIS bytes: "total ray count", "transmitted ray count" and
// "transmitted ray ratio" in Japanese.
constexpr const char* kTotalLine =
    "\x83\x67\x81\x5B\x83\x5E\x83\x8B\x8C\xF5\x90\xFC\x90\x94\t\t%f\r\n";
constexpr const char* kPassedLine = "\x93\xA7\x89\xDF\x8C\xF5\x90\xFC\x90\x94\t\t%f\r\n";
constexpr const char* kRatioLine = "\x93\xA7\x89\xDF\x8C\xF5\x90\xFC\x94\xE4\t\t%f\r\n";

// Formats one piece into a 256-byte buffer and writes it. Text too long for the
// buffer (only extreme totals or cell sizes) is written whole instead of cut.
template <typename... Values>
void WritePiece(std::FILE* report, const char* format, Values... values) {
  char text[256];
  const int length = std::snprintf(text, sizeof text, format, values...);
  if (length < 0)
    return;
  if (static_cast<size_t>(length) < sizeof text) {
    std::fwrite(text, 1, static_cast<size_t>(length), report);
  } else {
    std::fprintf(report, format, values...);
  }
}

// 41 lines, one per second index b; along each line the first index a.
void WriteHistogram(std::FILE* report, const double (&cells)[kCells][kCells]) {
  for (int b = 0; b < kCells; ++b) {
    for (int a = 0; a < kCells; ++a) WritePiece(report, "%10.6f\t", cells[a][b]);
    std::fputs("\r\n", report);
  }
}

}  // namespace

void WriteReport(SimulationModel& m, std::FILE* report) {
  m.RAY_PASSED = 0;
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) m.RAY_PASSED += m.IXY[a][b];
  }
  m.RAY_RATIO = m.RAY_PASSED / m.RAY_TOTAL;
  if (report == nullptr)
    return;

  WritePiece(report, kTotalLine, m.RAY_TOTAL);
  WritePiece(report, kPassedLine, m.RAY_PASSED);
  WritePiece(report, kRatioLine, m.RAY_RATIO);
  WritePiece(report, "\r\nIXY[i][j](%fmm)\r\n", m.BIN_XY);
  WriteHistogram(report, m.IXY);
  WritePiece(report, "\r\nIUV[i][j](%frad)\r\n", m.BIN_UV);
  WriteHistogram(report, m.IUV);
  WritePiece(report, "\r\nIUV_P[i][j](%d-%d)\r\n", m.P_I, m.P_J);
  WriteHistogram(report, m.IUV_P);
  std::fclose(report);
}

}  // namespace illumtrace
