/*
 * Parses tolerances from an option or a file. ParseTolerance and ParseToleranceFile each cut their
 * input into cells, limits and distribution and meet in ToleranceOf, which checks the parts and
 * fills the Tolerance. Faults are thrown as UsageError, which the file reader turns into
 * CommandError. A cell repeated within one tolerance is refused while parsing, but one shared by
 * two tolerances is found only by CheckToleranceCells, which needs the whole list.
 */
#include "cli/reading/tolerance/tolerance_list.h"

#include <cmath>
#include <optional>

#include "cli/shared/exit_status.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

constexpr std::string_view kPlusMinus = "\xc2\xb1";  // ±

// The literals break off after each \xb1 because a hex escape takes in every hex digit that
// follows, so the 0 of 0.05 would become part of it.
constexpr const char* kForm =
    "expected CELLS=LIMITS[:normal|uniform|end], e.g. D26,D27=\xc2\xb1"
    "0.05, C20=-0.02:+0.05 "
    "or B26=\xc2\xb1"
    "2%";

[[noreturn]] void Refuse(const std::string& where, const std::string& problem) {
  throw UsageError(where + ": " + problem);
}

// Dropping the carriage return lets files with Windows line ends parse alike. Text of blanks alone
// gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t\r") + 1 - first);
}

// Keeps empty pieces: "D26,,D27" gives three and an empty text gives one, so a missing name
// reaches the caller's checks. The pieces are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    pieces.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos)
      return pieces;
    start = end + 1;
  }
}

// Compares with DistributionName so that the spellings stand in one place. A new enumerator must
// also be added to this list to be found.
std::optional<Distribution> DistributionNamed(std::string_view name) {
  for (const Distribution distribution :
       {Distribution::kNormal, Distribution::kUniform, Distribution::kEnd}) {
    if (name == DistributionName(distribution))
      return distribution;
  }
  return std::nullopt;
}

// One limit: a finite number, followed by "%" exactly when `percent`.
double LimitOf(std::string_view text, bool percent, const std::string& where) {
  // The flag comes from the end of the whole limits text, so both mixed forms fail at the first
  // limit: "-1:+2%" lacks the sign there, and "-1%:+2" has one too many.
  if (percent != text.ends_with('%'))
    Refuse(where, "give both limits in per cent, or neither");
  if (percent)
    text.remove_suffix(1);
  const std::optional<double> value = ParseNumberText<double>(text);
  if (!value)
    Refuse(where, kForm);
  if (!std::isfinite(*value))
    Refuse(where, "the limits must be finite numbers");
  return *value;
}

// "±V", "+-V" or "LO:HI", with "%" after the numbers for a relative tolerance.
void ParseLimits(std::string_view text, Tolerance& tolerance, const std::string& where) {
  tolerance.limitsText = std::string(text);
  tolerance.relative = text.ends_with('%');
  std::string_view symmetric;
  if (text.starts_with(kPlusMinus))
    symmetric = text.substr(kPlusMinus.size());
  else if (text.starts_with("+-"))
    symmetric = text.substr(2);
  // A bare sign without a number leaves this empty too; it then falls to the LO:HI branch, which
  // refuses it for want of a colon.
  if (!symmetric.empty()) {
    const double limit = LimitOf(symmetric, tolerance.relative, where);
    // The absolute value makes the sign of V irrelevant, so the low limit comes out below the high
    // one unless V is 0, which the check below refuses.
    tolerance.low = -std::fabs(limit);
    tolerance.high = std::fabs(limit);
  } else {
    const std::vector<std::string_view> limits = Split(text, ':');
    if (limits.size() != 2)
      Refuse(where, kForm);
    tolerance.low = LimitOf(limits[0], tolerance.relative, where);
    tolerance.high = LimitOf(limits[1], tolerance.relative, where);
  }
  if (!(tolerance.low < tolerance.high))
    Refuse(where, "the limits hold no deviation: the low one must lie below the high one");
}

// Builds the tolerance's name from the normalised cell names, so "d26, D27" becomes "D26,D27".
// Repeats are found by place, whatever the spelling.
void ParseCells(std::string_view text, Tolerance& tolerance, const std::string& where) {
  for (const std::string_view name : Split(text, ',')) {
    const std::optional<CellPlace> place = ParseCellName(Trimmed(name));
    if (!place)
      Refuse(where, "'" + std::string(Trimmed(name)) + "' is no cell name such as D26");
    ToleranceCell cell{*place, CellName(place->row, place->column)};
    for (const ToleranceCell& earlier : tolerance.cells) {
      if (earlier.place == cell.place)
        Refuse(where, cell.name + " is named twice");
    }
    // Reads whether cells is empty to place the comma, so it must run before the cell is added.
    tolerance.name += (tolerance.cells.empty() ? "" : ",") + cell.name;
    tolerance.cells.push_back(std::move(cell));
  }
}

Tolerance ToleranceOf(std::string_view cells, std::string_view limits,
                      std::string_view distribution, const std::string& where) {
  Tolerance tolerance;
  ParseCells(cells, tolerance, where);
  ParseLimits(limits, tolerance, where);
  // Without a distribution the default from the Tolerance struct, normal, stays.
  if (!distribution.empty()) {
    const std::optional<Distribution> named = DistributionNamed(distribution);
    if (!named)
      Refuse(where,
             "'" + std::string(distribution) + "' is no distribution: normal, uniform or end");
    tolerance.distribution = *named;
  }
  return tolerance;
}

}  // namespace

const char* DistributionName(Distribution distribution) {
  switch (distribution) {
    case Distribution::kNormal:
      return "normal";
    case Distribution::kUniform:
      return "uniform";
    case Distribution::kEnd:
      return "end";
  }
  return "";
}

Tolerance ParseTolerance(std::string_view text, const std::string& where) {
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos)
    Refuse(where, kForm);
  std::string_view limits = text.substr(equals + 1);
  std::string_view distribution;
  // The last colon starts a distribution only when a known name follows. In "-0.02:+0.05" it parts
  // the limits and stays, while "-0.02:+0.05:end" loses ":end". A misspelt name is left in the
  // limits and judged as part of them.
  if (const size_t colon = limits.rfind(':');
      colon != std::string_view::npos && DistributionNamed(limits.substr(colon + 1))) {
    distribution = limits.substr(colon + 1);
    limits = limits.substr(0, colon);
  }
  return ToleranceOf(text.substr(0, equals), limits, distribution, where);
}

// The try block spans the whole function, so a UsageError from any helper called here leaves as a
// CommandError with the same message.
std::vector<Tolerance> ParseToleranceFile(std::string_view bytes, const std::string& path) try {
  std::vector<Tolerance> tolerances;
  bool header = true;
  int number = 0;
  for (std::string_view line : Split(bytes, '\n')) {
    // Counted before any line is skipped, so that messages give the line's true place in the file.
    ++number;
    // The comment goes before the trimming, so a line with only a comment becomes empty. Trimming
    // also drops trailing TABs, so an empty third column counts as none.
    line = Trimmed(line.substr(0, line.find('#')));
    if (line.empty())
      continue;
    // The first line with content is skipped unread, so a tolerance placed there would not be
    // taken.
    if (header) {
      header = false;
      continue;
    }
    const std::string where = path + " line " + std::to_string(number);
    const std::vector<std::string_view> columns = Split(line, '\t');
    if (columns.size() < 2 || columns.size() > 3)
      Refuse(where, "expected CELLS, LIMITS and, if wanted, a DISTRIBUTION, separated by TABs");
    tolerances.push_back(ToleranceOf(Trimmed(columns[0]), Trimmed(columns[1]),
                                     columns.size() == 3 ? Trimmed(columns[2]) : "", where));
  }
  if (tolerances.empty())
    Refuse(path, "holds no tolerance below its header line");
  return tolerances;
} catch (const UsageError& error) {
  throw CommandError(error.what());
}

// Compares each tolerance with those before it, so a clash names the earlier one first.
void CheckToleranceCells(const std::vector<Tolerance>& tolerances) {
  for (size_t t = 0; t < tolerances.size(); ++t) {
    for (size_t earlier = 0; earlier < t; ++earlier) {
      for (const ToleranceCell& cell : tolerances[t].cells) {
        for (const ToleranceCell& other : tolerances[earlier].cells) {
          if (cell.place == other.place)
            throw CommandError(cell.name + " lies in two tolerances, " + tolerances[earlier].name +
                               " and " + tolerances[t].name + ": give each cell one tolerance");
        }
      }
    }
  }
}

}  // namespace illumtrace::cli
