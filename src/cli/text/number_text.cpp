/*
 * Turns a number into short text with snprintf, cut at 63 characters.
 */
#include "cli/text/number_text.h"

#include <cstdio>

namespace illumtrace::cli {

std::string ShortNumber(double value, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  return text;
}

}  // namespace illumtrace::cli
