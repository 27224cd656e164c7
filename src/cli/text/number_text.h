#pragma once

#include <string>

namespace illumtrace::cli {

// A value in at most `digits` significant digits, without trailing zeros
// ("%g"): 0.5, 20, -0.41, 1.234e+05.
std::string ShortNumber(double value, int digits = 4);

}  // namespace illumtrace::cli
