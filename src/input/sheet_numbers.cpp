#include "input/sheet_numbers.h"

#include <locale.h>

#include <cstdlib>
#include <limits>
#include <string>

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

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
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
  // Hand the platform conversion the number alone, so that it sees nothing beyond
  // the decimal form (it would also read "inf", "nan" and hexadecimal text).
  const std::string number(start, length);
  return {strtod_l(number.c_str(), nullptr, CLocale()), static_cast<size_t>(start - text) + length};
}

}  // namespace illumtrace
