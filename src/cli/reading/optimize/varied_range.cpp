/*
 * Reads the options that name a cell and its range into VariedRange values. ParseVariedRange
 * checks one option, from its form to the size of its numbers, each check relying on those before
 * it; ParseVariedRanges adds the checks across the list. A failed check ends in a UsageError.
 */
#include "cli/reading/optimize/varied_range.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "cli/shared/exit_status.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

constexpr const char* kForm = "expected CELL=LO:HI, e.g. C23=15:35";

// Since it does not return, the code after each check can use the optional values without testing
// them again.
[[noreturn]] void Refuse(std::string_view name, std::string_view option,
                         const std::string& problem) {
  throw UsageError(std::string(name) + " '" + std::string(option) + "': " + problem);
}

}  // namespace

VariedRange ParseVariedRange(std::string_view option, std::string_view name) {
  const size_t equals = option.find('=');
  // The colon is sought after the equals sign: "C23=15:35" has them at 3 and 6, giving "15" and
  // "35".
  const size_t colon = option.find(':', equals == std::string_view::npos ? 0 : equals);
  if (equals == std::string_view::npos || colon == std::string_view::npos)
    Refuse(name, option, kForm);
  const std::string_view cell = option.substr(0, equals);
  const std::optional<CellPlace> place = ParseCellName(cell);
  if (!place)
    Refuse(name, option, "'" + std::string(cell) + "' is no cell name such as C23");
  const std::optional<double> low =
      ParseNumberText<double>(option.substr(equals + 1, colon - equals - 1));
  const std::optional<double> high = ParseNumberText<double>(option.substr(colon + 1));
  if (!low || !high)
    Refuse(name, option, kForm);
  if (!std::isfinite(*low) || !std::isfinite(*high))
    Refuse(name, option, "LO and HI must be finite numbers");
  if (!(*low < *high))
    Refuse(name, option, "LO must lie below HI");
  // Two finite bounds can still lie too far apart: -1e308 and 1e308 give an infinite range.
  const double range = *high - *low;
  if (!std::isfinite(range))
    Refuse(name, option, "HI - LO is beyond the largest number");
  // With the two constants this refuses a range below about 1e-10 of the larger bound's size. Near
  // 1e6 that is 1e-4, so a range of 1e-5 fails there, while 15:35 passes easily.
  if (range * kResolutionShare < std::max(std::fabs(*low), std::fabs(*high)) * kFinestRelativeStep)
    Refuse(name, option,
           "the range is too narrow for bounds this large: its steps would be lost in "
           "the rounding of the values");
  return {*place, CellName(place->row, place->column), *low, *high};
}

std::vector<VariedRange> ParseVariedRanges(const std::vector<std::string>& options,
                                           std::string_view name) {
  if (options.empty())
    throw UsageError("missing " + std::string(name) + " CELL=LO:HI");
  std::vector<VariedRange> ranges;
  for (const std::string& option : options) {
    ranges.push_back(ParseVariedRange(option, name));
    // Compares the range just added with those before it, by place and not by the text typed; the
    // + 1 keeps it from meeting itself.
    for (size_t earlier = 0; earlier + 1 < ranges.size(); ++earlier) {
      if (ranges[earlier].place == ranges.back().place)
        throw UsageError(std::string(name) + " " + ranges.back().name + " is given twice");
    }
  }
  return ranges;
}

}  // namespace illumtrace::cli
