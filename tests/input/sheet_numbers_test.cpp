/*
 * Checks how cell text turns into 32-bit integers and doubles. Two tables fix the grammar: which
 * leading part of a text counts, what reads as 0 and what happens beyond the range. A third test
 * then takes a large set of generated decimals and compares each result bit for bit with the C
 * library's own conversion. The generated texts contain plain decimal numbers only, since on words
 * such as inf or on hexadecimal text the two readers differ by design of the tables.
 */
#include "input/sheet_numbers.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace illumtrace {
namespace {

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct IntegerCase {
  const char* text;
  int32_t expected;
};

// Blanks are skipped, then one sign may stand directly before the digits, and reading ends at the
// first other byte. Without a digit the result is 0: "- 5" fails at the blank, "+-3" at the second
// sign. Values out of range stop at the nearest limit and do not wrap, so "2147483648" gives
// 2147483647.
TEST(ReadSheetInteger, ReadsTheLeadingSignedDigits) {
  const IntegerCase cases[] = {
      {"12abc", 12},
      {"1.9", 1},
      {"", 0},
      {"   42", 42},
      {" \v\f\r7", 7},
      {"+17", 17},
      {"-17", -17},
      {"- 5", 0},
      {"+-3", 0},
      {"12 34", 12},
      {"1,5", 1},
      {"1e3", 1},
      {"abc", 0},
      {"inf", 0},
      {"nan", 0},
      {"0x10", 0},
      {"\"3\"", 0},
      {"000000000000000000000042", 42},
      {"\xEF\xBC\x91", 0},  // a full-width digit one in UTF-8
      {"5\xB0", 5},
      {"2147483647", kIntMax},
      {"2147483648", kIntMax},
      {"99999999999", kIntMax},
      {"99999999999999999999999999999999999999", kIntMax},
      {"-2147483648", kIntMin},
      {"-2147483649", kIntMin},
      {"-99999999999", kIntMin},
  };
  for (const IntegerCase& c : cases) {
    EXPECT_EQ(ReadSheetInteger(c.text), c.expected) << "text \"" << c.text << "\"";
  }
}

struct RealCase {
  const char* text;
  double expected;
};

// An exponent counts only if it has digits, so "1e+" is 1, and only after a mantissa digit, so
// ".e1" is 0. Hexadecimal text stops at the x, and inf and nan are no numbers here, yet a decimal
// too large, such as "1e999", does become infinity. Equality takes -0 and 0 as the same; the sign
// of zero is left to the bitwise test below.
TEST(ReadSheetReal, ReadsTheLongestLeadingDecimalNumber) {
  const RealCase cases[] = {
      {"2.5e-1", 0.25},
      {"", 0.0},
      {"   3.5", 3.5},
      {"+1.5", 1.5},
      {"-1.5", -1.5},
      {"0.1", 0.1},
      {"1.5abc", 1.5},
      {"1.2.3", 1.2},
      {"1,5", 1.0},
      {".5", 0.5},
      {"-.5", -0.5},
      {"5.", 5.0},
      {".", 0.0},
      {"-", 0.0},
      {"--1", 0.0},
      {"1E2", 100.0},
      {"1e", 1.0},
      {"1e+", 1.0},
      {"1e-", 1.0},
      {"1e5x", 1e5},
      {"1.e1", 10.0},
      {".e1", 0.0},
      {"1e999", kInfinity},
      {"-1e999", -kInfinity},
      {"1e-400", 0.0},
      {"00000.000e99999", 0.0},
      {"inf", 0.0},
      {"-inf", 0.0},
      {"infinity", 0.0},
      {"nan", 0.0},
      {"NAN(1)", 0.0},
      {"0x10", 0.0},
      {"0x1p3", 0.0},
      {"\"3\"", 0.0},
      {"3\"", 3.0},
      {"\xB0", 0.0},
      {"2.5\xB0"
       "C",
       2.5},
  };
  for (const RealCase& c : cases) {
    EXPECT_EQ(ReadSheetReal(c.text), c.expected) << "text \"" << c.text << "\"";
  }
}

// Decimal texts that are hard to round or lie at the ends of the range: random
// digits and exponents over the whole range and beyond it, every double's shortest
// and 17-digit texts and the exact midpoints between neighbours (ties), long
// mantissas, leading zeros, and the borders of overflow and of underflow to zero.
std::vector<std::string> HardDecimals() {
  std::vector<std::string> texts = {"1.7976931348623157e308",
                                    "1.7976931348623158e308",
                                    "1.797693134862315807e308",
                                    "1.7976931348623159e308",
                                    "2.4703282292062327e-324",
                                    "2.4703282292062328e-324",
                                    "4.9406564584124654e-324",
                                    "2.2250738585072011e-308",
                                    "2.2250738585072012e-308",
                                    "0.000000000000000000000000000000000000000001e-290",
                                    "1000000000000000000000e288",
                                    "-0",
                                    "-0.0e5",
                                    "0e-99999999999999999999",
                                    "1e-99999999999999999999",
                                    "-1e99999999999999999999",
                                    "123456789012345678901234567890e-20"};
  // A fixed seed makes a failing text come up again on the next run.
  std::mt19937_64 random(1224);
  char text[64];
  for (int i = 0; i < 200000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 25);
    std::string number = random() % 2 ? "-" : "";
    for (int d = 0; d < digits; ++d) number += static_cast<char>('0' + random() % 10);
    // The point goes 0 to digits - 1 places before the end, so at least one digit precedes it:
    // "-123" with 2 places becomes "-1.23". The exponent added next runs from -380 to 379.
    number.insert(number.size() - random() % digits, 1, '.');
    number += 'e';
    number += std::to_string(static_cast<int>(random() % 760) - 380);
    texts.push_back(number);
  }
  // A tie needs up to some 770 significant digits; long double holds it exactly.
  char tie[1024];
  for (int i = 0; i < 30000; ++i) {
    // Clearing the top bit leaves a positive sign; the other bits are free, so tiny subnormal
    // values occur as well as infinities and NaNs.
    const uint64_t bits = random() & ~(uint64_t{1} << 63);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    const double next = std::nextafter(value, kInfinity);
    // Skips NaN and infinity, and also the largest finite double, whose upper neighbour is
    // infinity and gives no midpoint.
    if (!std::isfinite(next))
      continue;
    std::snprintf(text, sizeof text, "%.17g", value);
    texts.push_back(text);
    const long double midpoint = value + (static_cast<long double>(next) - value) / 2;
    std::snprintf(tie, sizeof tie, "%.780Le", midpoint);
    texts.push_back(tie);
  }
  return texts;
}

TEST(ReadSheetReal, RoundsAsTheCLibraryDoesBitForBit) {
  // Pins the decimal point to '.', whatever locale the process runs in.
  const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  int mismatches = 0;
  for (const std::string& text : HardDecimals()) {
    const double expected = strtod_l(text.c_str(), nullptr, c);
    const double read = ReadSheetReal(text.c_str());
    // Comparing bytes tells -0 from 0, which == would not.
    if (std::memcmp(&expected, &read, sizeof read) != 0) {
      ADD_FAILURE() << text << " reads " << std::hexfloat << read << ", the C library " << expected;
      // Ten reports are enough to see a pattern; leaving by break still reaches freelocale.
      if (++mismatches == 10)
        break;
    }
  }
  freelocale(c);
}

}  // namespace
}  // namespace illumtrace
