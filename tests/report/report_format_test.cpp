// The report's numbers are formatted by the project's own code; on Linux they must
// stay the bytes that glibc's printf wrote for them before.
#include "report/report_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace illumtrace {
namespace {

std::string Printed(const char* format, double value) {
  char text[400];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Fixed(double value) {
  std::string text;
  AppendFixed(text, value);
  return text;
}

std::string Cell(double value) {
  std::string text;
  AppendCell(text, value);
  return text;
}

double FromBits(uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Finite values where rounding to six decimals is hard or the text is long:
// random bit patterns (every exponent), values near the cells' scale, exact ties
// of the seventh decimal (k/128, k/2^20), halves of the last decimal, huge and
// tiny values, and zeros of both signs.
std::vector<double> HardValues() {
  std::vector<double> values;
  std::mt19937_64 random(20261224);
  for (int i = 0; i < 300000; ++i) {
    const double value = FromBits(random());
    if (std::isfinite(value))
      values.push_back(value);
  }
  std::uniform_real_distribution<double> cellScale(-2000, 2000);
  for (int i = 0; i < 300000; ++i) values.push_back(cellScale(random));
  for (int k = -100000; k <= 100000; ++k) {
    values.push_back(k / 128.0);
    values.push_back(k / 1048576.0);
    values.push_back(k * 0.000001 + 0.0000005);
  }
  for (const double value :
       {0.0, -0.0, 5e-7, -5e-7, 4.9999999e-7, 1e-9, -1e-9, 0.0000015, 0.0000025, 999999.9999995,
        1e15, 1e300, -1e300, std::numeric_limits<double>::max(),
        std::numeric_limits<double>::lowest(), std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(), 2147483648.5, 123456789.0000005})
    values.push_back(value);
  return values;
}

TEST(ReportFormat, NumbersAreTheBytesThatPrintfWrites) {
  int mismatches = 0;
  for (const double value : HardValues()) {
    if (Fixed(value) != Printed("%f", value) || Cell(value) != Printed("%10.6f", value)) {
      ADD_FAILURE() << std::hexfloat << value << ": " << Fixed(value) << " / " << Cell(value)
                    << " against " << Printed("%10.6f", value);
      if (++mismatches == 10)
        break;
    }
  }
}

TEST(ReportFormat, NonFiniteValuesHaveTheTextThatLinuxWrites) {
  volatile double zero = 0;
  const double quiet = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    const char* text;
  };
  for (const Case c : {Case{zero / zero, "-nan"}, Case{-(zero / zero), "nan"}, Case{quiet, "nan"},
                       Case{-quiet, "-nan"}, Case{infinity, "inf"}, Case{-infinity, "-inf"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Fixed(c.value), c.text);
    EXPECT_EQ(Cell(c.value), std::string(10 - std::strlen(c.text), ' ') + c.text);
    EXPECT_EQ(Fixed(c.value), Printed("%f", c.value));
  }
}

TEST(ReportFormat, WholeNumbersAreWrittenAsPrintfWritesThem) {
  for (const int32_t value : {0, 7, -1, 20, 2147483647, -2147483647 - 1}) {
    std::string text;
    AppendWhole(text, value);
    EXPECT_EQ(text, std::to_string(value));
  }
}

}  // namespace
}  // namespace illumtrace
