#pragma once

// The tolerances of a design: "--tol D26,D27=±0.05" as given, or the lines of
// a tolerance file. A tolerance names one cell, or a group of cells that move
// together (a lens decentred moves both of its surfaces' DECX), the limits of
// its deviation from the sheet's values, and how a random build draws it.

#include <string>
#include <string_view>
#include <vector>

#include "cli/reading/sheets/cell_names.h"

namespace illumtrace::cli {

// How a Monte-Carlo trial draws a tolerance's deviation between its limits.
enum class Distribution {
  kNormal,   // a normal distribution about the middle of the limits, which lie
             // at 2 standard deviations, truncated there
  kUniform,  // every deviation between the limits alike
  kEnd       // one limit or the other, alike
};

// "normal", "uniform", "end".
const char* DistributionName(Distribution distribution);

struct ToleranceCell {
  CellPlace place;
  std::string name;  // "D26"
};

struct Tolerance {
  std::string name;  // the cells as given, in capitals: "D26,D27"
  std::vector<ToleranceCell> cells;
  double low = 0;   // the deviation's limits, low below high: in the cells' own
  double high = 0;  // units, or in per cent of each cell's value when relative
  bool relative = false;
  Distribution distribution = Distribution::kNormal;
  std::string limitsText;  // as given: "±0.05", "-0.02:+0.05", "±2%"
};

// Parses "CELLS=LIMITS[:DISTRIBUTION]": CELLS one cell name or several joined by
// commas; LIMITS "±V" (or "+-V"), "LO:HI" with LO below HI, either in per cent
// with a "%" after each number; DISTRIBUTION normal (the default), uniform or
// end. Throws UsageError naming `where` ("--tol 'D26=±0.05'").
Tolerance ParseTolerance(std::string_view text, const std::string& where);

// Parses a tolerance file: TAB-separated, a header line first (cells, limits,
// distribution), then a tolerance on each line in the columns CELLS, LIMITS
// and, optionally, DISTRIBUTION; "#" starts a comment to the line's end, and a
// line that holds nothing else is skipped. Throws CommandError naming the file
// and the line.
std::vector<Tolerance> ParseToleranceFile(std::string_view bytes, const std::string& path);

// Throws CommandError when a cell lies in two tolerances.
void CheckToleranceCells(const std::vector<Tolerance>& tolerances);

}  // namespace illumtrace::cli
