/*
 * Compares what a person sees in a cell with what the server's number conversion takes from it.
 * White space is trimmed first, then the conversion's end position shows how much of the text was
 * used. A cell used in full reads as it looks. Whatever is left over, or a length of 0, decides
 * which explanation DescribeMisreading gives.
 */
#include "cli/reading/sheets/cell_text.h"

#include <string_view>

#include "cli/shared/number_text.h"
#include "input/sheet_numbers.h"

namespace illumtrace::cli {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The view points into the caller's buffer, so text must outlive it. Trailing white space is left
// out of the view but still lies behind it in memory.
std::string_view Trimmed(const char* text) {
  std::string_view trimmed(text);
  while (!trimmed.empty() && IsSpace(trimmed.front())) trimmed.remove_prefix(1);
  while (!trimmed.empty() && IsSpace(trimmed.back())) trimmed.remove_suffix(1);
  return trimmed;
}

// Length of the number the server's conversion reads at the start of the
// trimmed text; 0 for none. The trimmed text is followed by white space or the
// cell's end, where every conversion stops.
size_t NumberLength(std::string_view trimmed, Conversion conversion) {
  return conversion == Conversion::kInteger ? ConvertSheetInteger(trimmed.data()).end
                                            : ConvertSheetReal(trimmed.data()).end;
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted += text;
  quoted += '\'';
  return quoted;
}

}  // namespace

std::string ReadingText(const char* text, Conversion conversion) {
  if (conversion == Conversion::kInteger)
    return std::to_string(ReadSheetInteger(text));
  return ShortNumber(ReadSheetReal(text), 10);
}

bool IsBlank(const char* text) {
  return Trimmed(text).empty();
}

bool HoldsNumber(const char* text) {
  const std::string_view trimmed = Trimmed(text);
  return !trimmed.empty() && NumberLength(trimmed, Conversion::kReal) == trimmed.size();
}

std::optional<std::string> DescribeMisreading(const char* text, Conversion conversion) {
  const std::string_view trimmed = Trimmed(text);
  if (trimmed.empty())
    return std::nullopt;
  const std::string reads = "reads " + ReadingText(text, conversion);
  const size_t length = NumberLength(trimmed, conversion);
  if (length == 0) {
    const bool quoted = trimmed[0] == '"' || trimmed[0] == '\'';
    // Tried as a real even for an integer cell: with "1.5" in double quotes, the text after the
    // opening quote starts with a number, so the quotes are named as the cause.
    if (quoted && NumberLength(trimmed.substr(1), Conversion::kReal) > 0)
      return Quoted(trimmed) + " " + reads + ": a number in quotes is text to the server";
    return Quoted(trimmed) + " " + reads + ": it does not start with a number";
  }
  const std::string_view rest = trimmed.substr(length);
  if (rest.empty())
    return std::nullopt;
  // A comma counts as a decimal comma only before a digit and after a plain whole number: "1,5"
  // qualifies, while "1.5,2" falls through to the ignored-text message.
  if (rest.size() > 1 && rest[0] == ',' && IsDigit(rest[1]) &&
      trimmed.substr(0, length).find_first_of(".eE") == std::string_view::npos)
    return Quoted(trimmed) + " " + reads + ": the decimal point is the full stop, not a comma";
  if (conversion == Conversion::kInteger &&
      NumberLength(trimmed, Conversion::kReal) == trimmed.size()) {
    // "2.0" gives 2 both ways and passes; "1.9" gives 1.9 against 1 and is reported as stopping at
    // the full stop.
    if (ReadSheetReal(text) == ReadSheetInteger(text))
      return std::nullopt;
    return Quoted(trimmed) + " " + reads + ": this cell holds a whole number and stops at " +
           Quoted(rest.substr(0, 1));
  }
  return Quoted(trimmed) + " " + reads + ": the text " + Quoted(rest) +
         " after the number is ignored";
}

}  // namespace illumtrace::cli
