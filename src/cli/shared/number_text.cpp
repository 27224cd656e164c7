/*
 * Formats numbers as text for people and for files, each function with its own rule for length and
 * rounding.
 */
#include "cli/shared/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace illumtrace::cli {

std::string ShortNumber(double value, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  return text;
}

std::string ExactNumber(double value) {
  if (!std::isfinite(value))
    return "";
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string DecimalNumber(double value, double resolution) {
  // The 1e-9 absorbs rounding in log10, so 0.001 needs three places, not four; 0.05 gives 1.3,
  // rounded up to two.
  const double decimals =
      resolution > 0 && resolution < 1 ? std::ceil(-std::log10(resolution) - 1e-9) : 0;
  const int places = static_cast<int>(std::min(decimals, 15.0));
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  std::string shown = text;
  // -0.001 in two places prints as -0.00 and loses its sign here.
  if (shown.starts_with('-') && shown.find_first_not_of("-0.") == std::string::npos)
    shown.erase(0, 1);
  return shown;
}

}  // namespace illumtrace::cli
