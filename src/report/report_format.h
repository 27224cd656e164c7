#pragma once

#include <cstdint>
#include <string>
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

// A histogram's heading: the prefix, the cell size (a number) or the watched cell
// (two whole numbers joined by '-'), then the suffix.
struct HistogramHeading {
  std::string_view name;
  std::string_view prefix;
  std::string_view suffix;
};
inline constexpr HistogramHeading kIxyHeading{"IXY", "IXY[i][j](", "mm)"};
inline constexpr HistogramHeading kIuvHeading{"IUV", "IUV[i][j](", "rad)"};
inline constexpr HistogramHeading kIuvPHeading{"IUV_P", "IUV_P[i][j](", ")"};
inline constexpr char kWatchedCellJoint = '-';

// Each histogram value, the last of its line included, is followed by a TAB.
inline constexpr int kCellWidth = 10;
inline constexpr std::string_view kCellSeparator = "\t";

// The numbers, formatted by this code and not by the C library, so that the bytes
// are the same on every system: what C's printf writes for "%f" (a total, a cell
// size) and for "%10.6f" (a histogram value, padded with spaces on the left to
// 10 characters), rounded exactly from the binary value, ties to even, a negative
// zero with its sign; any length, for the largest values too. A value that is not
// a number is written "nan", or "-nan" when its sign bit is set (0/0 on x86-64),
// and an infinity "inf" or "-inf".
void AppendFixed(std::string& text, double value);
void AppendCell(std::string& text, double value);
// What printf writes for "%d".
void AppendWhole(std::string& text, int32_t value);

}  // namespace illumtrace
