#pragma once

// Reading a report OUT_M.XLS back, and presenting it: totals and pictures.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "cli/shared/exit_status.h"
#include "cli/shared/file_text.h"
#include "model/simulation_model.h"
#include "report/report_format.h"

namespace illumtrace::cli {

// The contents of an OUT_M.XLS report: the three totals, the cell sizes and the
// watched cell from the headings, and the three histograms, indexed [a][b] as in
// the model (a the x-like axis, b the y-like axis).
struct ResultReport {
  double RAY_TOTAL = 0;
  double RAY_PASSED = 0;
  double RAY_RATIO = 0;
  double BIN_XY = 0;
  double BIN_UV = 0;
  int32_t P_I = 0;
  int32_t P_J = 0;
  double IXY[kCells][kCells] = {};
  double IUV[kCells][kCells] = {};
  double IUV_P[kCells][kCells] = {};
};

// A report that does not have the server's layout; line counts from 1.
class ReportFormatError : public CommandError {
 public:
  ReportFormatError(int line, const std::string& problem)
      : CommandError("line " + std::to_string(line) + ": " + problem), line_(line) {}
  int line() const {
    return line_;
  }

 private:
  int line_;
};

// The longest text "%f" writes of a double: a sign, the 309 digits of the
// largest one, the point and six decimals.
inline constexpr size_t kLongestNumberText =
    1 + (std::numeric_limits<double>::max_exponent10 + 1) + 1 + 6;

// How far the command reads a report: its 132 lines, each as long as 41 values
// of the longest text with their TABs and the line end. A report's totals and
// cell sizes may be huge; its lines are far shorter.
inline constexpr ReadLimit kReportReadLimit{
    size_t{kReportLines} *
        (size_t{kCells} * (kLongestNumberText + kCellSeparator.size()) + kLineEnd.size()),
    "more than a report of 132 lines holds"};

// The report's bytes, from a regular file no larger than kReportReadLimit; the
// WHAT names it in messages ("report"). Throws CommandError when it cannot be
// read.
std::string ReadReportBytes(const std::string& path, const char* what = "report");

// Parses the text of a report: 132 lines ended by CR LF or LF, the Shift-JIS
// labels compared as bytes. Throws ReportFormatError naming the first bad line.
void ParseReport(std::string_view text, ResultReport& report);

// Reads and parses the report at path and returns its bytes. Throws
// CommandError when the file cannot be read or is malformed (the message names
// the path and the first bad line, or says that the file is an input sheet and
// which commands take one).
std::string ReadReportFile(const std::string& path, ResultReport& report);

// A total as the report writes it ("%f").
std::string TotalText(double value);

}  // namespace illumtrace::cli
