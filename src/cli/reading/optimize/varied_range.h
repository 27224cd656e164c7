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

// The share of a cell's range that its resolution may be at most: the finest
// step of a search, to which its designs are rounded.
inline constexpr double kResolutionShare = 1e-5;
// The finest step, against the bounds' own size, that a number still resolves
// (a double holds about 16 decimal digits).
inline constexpr double kFinestRelativeStep = 1e-15;

// Parses "C23=LO:HI": a cell name and two finite numbers, LO below HI, whose
// range is a finite number and whose finest step (kResolutionShare of the
// range) is not lost in the rounding of numbers as large as the bounds, so
// that every search over it can step and stop. Throws UsageError naming the
// option (--vary, or another that takes the same form).
VariedRange ParseVariedRange(std::string_view option, std::string_view name = "--vary");

// Parses the values of every such option: at least one, each cell once.
// Throws UsageError.
std::vector<VariedRange> ParseVariedRanges(const std::vector<std::string>& options,
                                           std::string_view name = "--vary");

}  // namespace illumtrace::cli
