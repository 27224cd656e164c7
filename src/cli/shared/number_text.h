#pragma once

#include <string>

namespace illumtrace::cli {

// A value in at most `digits` significant digits, without trailing zeros
// ("%g"): 0.5, 20, -0.41, 1.234e+05.
std::string ShortNumber(double value, int digits = 4);

// A value in fixed point with the decimals that `resolution` needs (0.01: two,
// 5: none), without the "-0" of a small negative value that rounds to zero.
std::string DecimalNumber(double value, double resolution);

}  // namespace illumtrace::cli
