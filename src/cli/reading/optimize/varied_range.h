#pragma once

// The cells an optimisation varies: "--vary C23=LO:HI" as given.

#include <string>
#include <string_view>
#include <vector>

#include "cli/reading/sheets/cell_names.h"

namespace illumtrace::cli {

// One --vary option: the cell and the bounds of its values, LO below HI.
struct VariedRange {
  CellPlace place;
  std::string name;  // the spreadsheet name, in capitals: "C23"
  double low = 0;
  double high = 0;
};

// Parses "C23=LO:HI": a cell name and two finite numbers, LO below HI. Throws
// UsageError naming the option (--vary, or another that takes the same form).
VariedRange ParseVariedRange(std::string_view option, std::string_view name = "--vary");

// Parses the values of every such option: at least one, each cell once.
// Throws UsageError.
std::vector<VariedRange> ParseVariedRanges(const std::vector<std::string>& options,
                                           std::string_view name = "--vary");

}  // namespace illumtrace::cli
