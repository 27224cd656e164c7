#pragma once

#include <string>
#include <vector>

namespace illumtrace::cli {

// Rows of cells as lines indented by two spaces, each column as wide as its
// widest cell: the first column aligned left, the others right.
std::string AlignedRows(const std::vector<std::vector<std::string>>& rows);

}  // namespace illumtrace::cli
