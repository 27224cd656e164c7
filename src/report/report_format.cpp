/*
 * Turns numbers into report text with std::to_chars, which ignores the locale, and appends it to
 * the caller's string.
 */
#include "report/report_format.h"

#include <charconv>
#include <cmath>

namespace illumtrace {

namespace {

// Decimals of every number in the report.
constexpr int kDecimals = 6;

// Room for the longest fixed-point double: 309 digits before the point.
constexpr size_t kLongestFixed = 330;

std::string_view NonFiniteText(double value) {
  // Tested first, since value < 0 is false for a NaN, which would then read as inf.
  if (std::isnan(value))
    return std::signbit(value) ? "-nan" : "nan";
  return value < 0 ? "-inf" : "inf";
}

}  // namespace

void AppendFixed(std::string& text, double value) {
  if (!std::isfinite(value)) {
    text += NonFiniteText(value);
    return;
  }
  char digits[kLongestFixed];
  const auto end =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, kDecimals).ptr;
  text.append(digits, end);
}

void AppendCell(std::string& text, double value) {
  const size_t start = text.size();
  AppendFixed(text, value);
  const size_t length = text.size() - start;
  // 1.5 gives "1.500000", 8 characters, so two spaces go before it; 12345.5 gives 12 and stays
  // whole.
  if (length < kCellWidth)
    text.insert(start, kCellWidth - length, ' ');
}

void AppendWhole(std::string& text, int32_t value) {
  // The longest value, -2147483648, takes 11 characters.
  char digits[16];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace illumtrace
