#include "input/sheet_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace illumtrace {
namespace {

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct IntegerCase {
  const char* text;
  int32_t expected;
};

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

}  // namespace
}  // namespace illumtrace
