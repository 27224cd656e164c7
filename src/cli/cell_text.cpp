/*
 * Tells whether a sheet cell's text is the number it appears to be, and words an explanation when
 * the sheet's conversion reads something else from it. Both public functions trim the text and
 * measure its leading number with NumberLength. DescribeMisreading then judges what is left over,
 * while the value it quotes comes from the sheet's own readers, given the untrimmed text.
 */
#include "cli/cell_text.h"

#include <string_view>

#include "cli/number_text.h"
#include "input/sheet_numbers.h"

namespace illumtrace::cli {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view Trimmed(const char* text) {
  std::string_view trimmed(text);
  while (!trimmed.empty() && IsSpace(trimmed.front())) trimmed.remove_prefix(1);
  while (!trimmed.empty() && IsSpace(trimmed.back())) trimmed.remove_suffix(1);
  return trimmed;
}

size_t SignLength(std::string_view text) {
  return !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
}

// Returns an index, not a count: at itself when no digit stands there.
size_t DigitsFrom(std::string_view text, size_t at) {
  size_t end = at;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end;
}

// Length of the number the conversion reads at the start of text; 0 for none.
size_t NumberLength(std::string_view text, Conversion conversion) {
  const size_t start = SignLength(text);
  size_t end = DigitsFrom(text, start);
  size_t digits = end - start;
  if (conversion == Conversion::kInteger)
    return digits > 0 ? end : 0;
  if (end < text.size() && text[end] == '.') {
    const size_t fractionEnd = DigitsFrom(text, end + 1);
    digits += fractionEnd - (end + 1);
    end = fractionEnd;
  }
  // A sign or a point alone is no number, but "5." and ".5" each have a digit and pass.
  if (digits == 0)
    return 0;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    // The exponent counts only with a digit of its own: "2e+" keeps length 1, "2e+3" has length 4.
    // At the end of the text substr gets text.size(), which it accepts.
    const size_t exponentStart = end + 1 + SignLength(text.substr(end + 1));
    const size_t exponentEnd = DigitsFrom(text, exponentStart);
    if (exponentEnd > exponentStart)
      end = exponentEnd;
  }
  return end;
}

std::string ReadValueText(const char* text, Conversion conversion) {
  if (conversion == Conversion::kInteger)
    return std::to_string(ReadSheetInteger(text));
  return ShortNumber(ReadSheetReal(text), 10);
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted += text;
  quoted += '\'';
  return quoted;
}

}  // namespace

bool HoldsNumber(const char* text) {
  const std::string_view trimmed = Trimmed(text);
  return !trimmed.empty() && NumberLength(trimmed, Conversion::kReal) == trimmed.size();
}

std::optional<std::string> DescribeMisreading(const char* text, Conversion conversion) {
  const std::string_view trimmed = Trimmed(text);
  if (trimmed.empty())
    return std::nullopt;
  const std::string reads = "reads " + ReadValueText(text, conversion);
  const size_t length = NumberLength(trimmed, conversion);
  if (length == 0) {
    const bool quoted = trimmed[0] == '"' || trimmed[0] == '\'';
    // Only the opening quote is dropped, and the real form is tried even for a whole-number cell,
    // so a quoted 1.5 gets this explanation there too.
    if (quoted && NumberLength(trimmed.substr(1), Conversion::kReal) > 0)
      return Quoted(trimmed) + " " + reads + ": a number in quotes is text to the server";
    return Quoted(trimmed) + " " + reads + ": it does not start with a number";
  }
  const std::string_view rest = trimmed.substr(length);
  if (rest.empty())
    return std::nullopt;
  // "1,5" leaves ",5" and is taken for a decimal comma; in a real cell "1.5,2" already has its
  // point, so ",2" is reported as ignored text.
  if (rest.size() > 1 && rest[0] == ',' && IsDigit(rest[1]) &&
      trimmed.substr(0, length).find_first_of(".eE") == std::string_view::npos)
    return Quoted(trimmed) + " " + reads + ": the decimal point is the full stop, not a comma";
  // A real number in a whole-number cell: "2.0" loses nothing and passes, "2.7" leaves ".7" and is
  // reported as stopping at the full stop.
  if (conversion == Conversion::kInteger &&
      NumberLength(trimmed, Conversion::kReal) == trimmed.size()) {
    if (ReadSheetReal(text) == ReadSheetInteger(text))
      return std::nullopt;
    return Quoted(trimmed) + " " + reads + ": this cell holds a whole number and stops at " +
           Quoted(rest.substr(0, 1));
  }
  return Quoted(trimmed) + " " + reads + ": the text " + Quoted(rest) +
         " after the number is ignored";
}

}  // namespace illumtrace::cli
