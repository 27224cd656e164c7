#include "cli/reading/sheets/grid_overflow.h"

#include <cstdio>
#include <new>

#include "cli/reading/sheets/cell_text.h"
#include "input/sheet_tokens.h"

namespace illumtrace::cli {

namespace {

// Fills the grid as the reader does and keeps the whole text of the current
// cell, to note each cell that the grid cuts or drops when it ends.
class OverflowNotingSink {
 public:
  explicit OverflowNotingSink(InputGrid& grid) : filler_{grid} {}

  void Text(int64_t row, int64_t column, int64_t position, char byte) {
    filler_.Text(row, column, position, byte);
    text_ += byte;
    row_ = row;
    column_ = column;
  }

  void EndCell(int64_t row, int64_t column, int64_t position) {
    filler_.EndCell(row, column, position);
    if (!text_.empty())
      NoteCell(row, column);
  }

  // The last cell, which no TAB or LF may have ended.
  GridOverflow Finish() {
    if (!text_.empty())
      NoteCell(row_, column_);
    return std::move(overflow_);
  }

 private:
  void NoteCell(int64_t row, int64_t column) {
    if (row < kSheetRows && column < kSheetColumns) {
      if (text_.size() > kCellBytes - 1)
        overflow_.overlongCells.push_back({static_cast<int>(row), static_cast<int>(column),
                                           static_cast<int64_t>(text_.size()), text_});
    } else if (HoldsNumber(text_.c_str())) {
      NumbersBeyondGrid& beyond =
          row < kSheetRows ? overflow_.beyondLastColumn : overflow_.beyondLastRow;
      if (beyond.cells++ == 0) {
        beyond.row = row;
        beyond.column = column;
        beyond.text = text_.c_str();
      }
    }
    text_.clear();
  }

  SheetGridFiller filler_;
  std::string text_;
  int64_t row_ = 0;
  int64_t column_ = 0;
  GridOverflow overflow_;
};

}  // namespace

GridOverflow ReadSheetGridNotingOverflow(std::string_view sheet, InputGrid& grid) {
  OverflowNotingSink sink(grid);
  if (sheet.empty())
    return sink.Finish();
  // The reader's own tokeniser, over the bytes as a stream; they are only read.
  std::FILE* bytes = fmemopen(const_cast<char*>(sheet.data()), sheet.size(), "rb");
  if (bytes == nullptr)
    throw std::bad_alloc();
  TokeniseSheet(bytes, sink);
  std::fclose(bytes);
  return sink.Finish();
}

}  // namespace illumtrace::cli
