#include "cli/reading/variants/cell_edit.h"

#include <charconv>
#include <cstdint>

namespace illumtrace::cli {

namespace {

// The sheet's line end: that of its first line, CR LF for a sheet of one line.
std::string_view LineEndOf(std::string_view sheet) {
  const size_t first = sheet.find('\n');
  if (first != std::string_view::npos && (first == 0 || sheet[first - 1] != '\r'))
    return "\n";
  return "\r\n";
}

std::string Repeated(std::string_view piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// Where the text of a line ends: before the CRs of its line end.
size_t ContentEnd(std::string_view sheet, size_t start, size_t stop) {
  while (stop > start && sheet[stop - 1] == '\r') --stop;
  return stop;
}

}  // namespace

std::string ReplaceCellText(std::string_view sheet, int row, int column, std::string_view text) {
  size_t lineStart = 0;
  int lastRow = 0;
  for (size_t lineEnd;
       lastRow < row && (lineEnd = sheet.find('\n', lineStart)) != std::string_view::npos;) {
    lineStart = lineEnd + 1;
    ++lastRow;
  }
  const bool endedWithLineEnd = !sheet.empty() && sheet.back() == '\n';
  // A cell in the empty row after the last line end, or in a row past it, gets
  // its line, and the sheet keeps ending with a line end.
  if (lastRow < row || lineStart == sheet.size()) {
    const std::string_view lineEnd = LineEndOf(sheet);
    return std::string(sheet) + Repeated(lineEnd, row - lastRow) + Repeated("\t", column) +
           std::string(text) + std::string(endedWithLineEnd ? lineEnd : "");
  }
  const size_t lineStop = std::min(sheet.find('\n', lineStart), sheet.size());
  size_t cellStart = lineStart;
  int cellColumn = 0;
  for (size_t tab; cellColumn < column && (tab = sheet.find('\t', cellStart)) < lineStop;) {
    cellStart = tab + 1;
    ++cellColumn;
  }
  std::string edited(sheet);
  if (cellColumn < column) {
    const size_t end = ContentEnd(sheet, cellStart, lineStop);
    edited.insert(end, Repeated("\t", column - cellColumn) + std::string(text));
  } else {
    const size_t end =
        ContentEnd(sheet, cellStart, std::min(sheet.find('\t', cellStart), lineStop));
    edited.replace(cellStart, end - cellStart, text);
  }
  return edited;
}

std::string CellValueText(double value, Conversion conversion) {
  if (conversion == Conversion::kInteger)
    return std::to_string(static_cast<int64_t>(value));
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace illumtrace::cli
