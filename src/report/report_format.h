#pragma once

#include <string_view>

namespace illumtrace {

// The bytes of the report OUT_M.XLS, for the writer and for every reader of it.
// The report is tab-separated text for a spreadsheet, every line ended by CR LF:
// three labelled totals, then IXY, IUV and IUV_P, each after an empty line and a
// heading, as 41 lines of 41 values.

inline constexpr const char* kReportName = "OUT_M.XLS";
inline constexpr int kReportLines = 132;
inline constexpr std::string_view kLineEnd = "\r\n";

// The labels are Shift-JIS bytes: "total ray count", "transmitted ray count" and
// "transmitted ray ratio" in Japanese. Two TABs put each total in the third column.
inline constexpr std::string_view kTotalLabel =
    "\x83\x67\x81\x5B\x83\x5E\x83\x8B\x8C\xF5\x90\xFC\x90\x94";
inline constexpr std::string_view kPassedLabel = "\x93\xA7\x89\xDF\x8C\xF5\x90\xFC\x90\x94";
inline constexpr std::string_view kRatioLabel = "\x93\xA7\x89\xDF\x8C\xF5\x90\xFC\x94\xE4";
inline constexpr std::string_view kLabelSeparator = "\t\t";
inline constexpr const char* kTotalFormat = "%f";

// A histogram's heading: the prefix, the cell size ("%f") or the watched cell
// ("%d-%d"), then the suffix.
struct HistogramHeading {
  std::string_view name;
  std::string_view prefix;
  const char* valueFormat;
  std::string_view suffix;
};
inline constexpr HistogramHeading kIxyHeading{"IXY", "IXY[i][j](", "%f", "mm)"};
inline constexpr HistogramHeading kIuvHeading{"IUV", "IUV[i][j](", "%f", "rad)"};
inline constexpr HistogramHeading kIuvPHeading{"IUV_P", "IUV_P[i][j](", "%d-%d", ")"};

// Each histogram value, the last of its line included, is followed by a TAB.
inline constexpr const char* kCellFormat = "%10.6f";
inline constexpr std::string_view kCellSeparator = "\t";

}  // namespace illumtrace
