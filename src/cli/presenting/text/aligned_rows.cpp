/*
 * Lays out a table in two passes: the first finds each column's greatest display width, the second
 * pads the cells to it.
 */
#include "cli/presenting/text/aligned_rows.h"

#include <algorithm>

#include "cli/shared/text_width.h"

namespace illumtrace::cli {

std::string AlignedRows(const std::vector<std::vector<std::string>>& rows) {
  std::vector<size_t> widths;
  for (const auto& row : rows) {
    // Rows may differ in length; a longer one adds columns that start at width 0.
    widths.resize(std::max(widths.size(), row.size()), 0);
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], DisplayWidth(row[c]));
  }
  std::string text;
  for (const auto& row : rows) {
    // Every row needs at least one cell, as the first is read without a test.
    text += "  " + row[0] + std::string(widths[0] - DisplayWidth(row[0]), ' ');
    for (size_t c = 1; c < row.size(); ++c)
      text += std::string(widths[c] - DisplayWidth(row[c]) + 2, ' ') + row[c];
    text += "\n";
  }
  return text;
}

}  // namespace illumtrace::cli
