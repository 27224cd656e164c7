#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>

#include "input/sheet_file.h"

namespace illumtrace {

// The tokens of the tab-separated sheet, read byte by byte: LF ends a cell and
// its row, TAB ends a cell, CR is ignored, and every other byte is text (spaces,
// zero bytes and bytes above 127 included). Calls sink.Text(row, column,
// position, byte) for every text byte and sink.EndCell(row, column, position) at
// every TAB and LF, where position is the length of the cell's text so far. Rows,
// columns and positions count from 0 over the whole file, beyond the grid's
// limits too. A last cell that no TAB or LF ends gets no EndCell. Reading stops at
// the LF that ends row rows - 1: a sink that keeps no more rows reads no more.
template <class Sink>
void TokeniseSheet(std::FILE* sheet, Sink& sink,
                   int64_t rows = std::numeric_limits<int64_t>::max()) {
  int64_t row = 0;
  int64_t column = 0;
  int64_t position = 0;
  for (int byte = std::fgetc(sheet); byte != EOF; byte = std::fgetc(sheet)) {
    if (byte == '\n') {
      sink.EndCell(row, column, position);
      if (++row == rows)
        return;
      column = 0;
      position = 0;
    } else if (byte == '\t') {
      sink.EndCell(row, column, position);
      ++column;
      position = 0;
    } else if (byte != '\r') {
      sink.Text(row, column, position++, static_cast<char>(byte));
    }
  }
}

// Tokenises the sheet at path into the sink, up to the given number of rows; false
// when the file cannot be opened or is no regular file.
template <class Sink>
bool TokeniseSheetFile(const std::filesystem::path& path, Sink& sink,
                       int64_t rows = std::numeric_limits<int64_t>::max()) {
  std::FILE* sheet = OpenSheetFile(path);
  if (sheet == nullptr)
    return false;
  TokeniseSheet(sheet, sink, rows);
  std::fclose(sheet);
  return true;
}

}  // namespace illumtrace
