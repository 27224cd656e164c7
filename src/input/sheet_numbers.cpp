#include "input/sheet_numbers.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

namespace illumtrace {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

const char* SkipSpace(const char* text) {
  while (IsSpace(*text)) ++text;
  return text;
}

// Length of the decimal number at the start of text, 0 when there is none.
size_t DecimalNumberLength(const char* text) {
  const char* p = text;
  if (*p == '+' || *p == '-')
    ++p;
  size_t digits = 0;
  while (IsDigit(*p)) ++p, ++digits;
  if (*p == '.') {
    ++p;
    while (IsDigit(*p)) ++p, ++digits;
  }
  if (digits == 0)
    return 0;
  if (*p == 'e' || *p == 'E') {
    const char* exponent = p + 1;
    if (*exponent == '+' || *exponent == '-')
      ++exponent;
    if (IsDigit(*exponent)) {
      while (IsDigit(*exponent)) ++exponent;
      p = exponent;
    }
  }
  return static_cast<size_t>(p - text);
}

// For a decimal number beyond the range of a double: whether it is too large for
// one (infinity) rather than too close to zero (zero). That is decided by where its
// first non-zero digit stands against the decimal point, shifted by the exponent.
bool BeyondTheLargest(std::string_view number) {
  constexpr int64_t kFar = 1000000;  // far beyond either end of the range
  int64_t magnitude = 0;             // decimal exponent of the first non-zero digit
  bool pointPassed = false;
  bool digitFound = false;
  size_t at = 0;
  for (; at < number.size() && number[at] != 'e' && number[at] != 'E'; ++at) {
    const char c = number[at];
    if (c == '.') {
      pointPassed = true;
    } else if (!digitFound && c == '0') {
      if (pointPassed)
        --magnitude;
    } else if (!digitFound) {
      digitFound = true;
      if (pointPassed)
        --magnitude;
    } else if (!pointPassed) {
      ++magnitude;
    }
  }
  int64_t exponent = 0;
  if (at < number.size()) {
    ++at;
    const bool negative = number[at] == '-';
    if (number[at] == '-' || number[at] == '+')
      ++at;
    for (; at < number.size(); ++at)
      exponent = exponent < kFar ? exponent * 10 + (number[at] - '0') : kFar;
    if (negative)
      exponent = -exponent;
  }
  return magnitude + exponent > 0;
}

// The decimal number, rounded to the nearest double as a C library's strtod rounds
// it; beyond the range of a double, infinity or zero with the number's sign.
double DecimalValue(std::string_view number) {
  const bool negative = number.front() == '-';
  if (number.front() == '+' || negative)
    number.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range)
    value = BeyondTheLargest(number) ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -value : value;
}

}  // namespace

SheetInteger ConvertSheetInteger(const char* text) {
  const char* p = SkipSpace(text);
  bool negative = false;
  if (*p == '+' || *p == '-')
    negative = (*p++ == '-');
  const char* digits = p;
  // Accumulate toward the limit of the sign and stop there.
  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                 : std::numeric_limits<int32_t>::max();
  int64_t magnitude = 0;
  for (; IsDigit(*p); ++p) {
    magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > limit)
      magnitude = limit;
  }
  if (p == digits)
    return {0, 0};
  return {static_cast<int32_t>(negative ? -magnitude : magnitude), static_cast<size_t>(p - text)};
}

SheetReal ConvertSheetReal(const char* text) {
  const char* start = SkipSpace(text);
  const size_t length = DecimalNumberLength(start);
  if (length == 0)
    return {0.0, 0};
  // Only the decimal form is converted: "inf", "nan" and hexadecimal text are none.
  return {DecimalValue(std::string_view(start, length)),
          static_cast<size_t>(start - text) + length};
}

}  // namespace illumtrace
