/*
 * Splits comma-separated text into rows of fields and turns single fields into numbers. CsvRows
 * keeps the fields as text, so a malformed number is noticed only when CsvNumber is called on it.
 */
#include "cli/shared/csv_rows.h"

#include <limits>

#include "cli/shared/exit_status.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

std::vector<std::vector<std::string>> CsvRows(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Emptying the text after a line without an end stops the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    std::vector<std::string>& fields = rows.emplace_back();
    for (size_t comma; (comma = line.find(',')) != std::string_view::npos;
         line.remove_prefix(comma + 1))
      fields.emplace_back(line.substr(0, comma));
    // What follows the last comma is a field even when empty: "a," gives "a" and "", and a blank
    // line between rows gives one empty field.
    fields.emplace_back(line);
  }
  return rows;
}

double CsvNumber(const std::string& field, const std::string& what) {
  if (field.empty())
    return std::numeric_limits<double>::quiet_NaN();
  if (const std::optional<double> value = ParseNumberText<double>(field))
    return *value;
  throw CommandError(what + " holds '" + field + "' where a number belongs");
}

}  // namespace illumtrace::cli
