#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace illumtrace::cli {

// A value in at most `digits` significant digits, without trailing zeros
// ("%g"): 0.5, 20, -0.41, 1.234e+05.
std::string ShortNumber(double value, int digits = 4);

// A value in the shortest text that reads back to exactly that value, for
// files that other programs read: 0.1, 25.86, 1e-07; empty for a value that
// is not a number.
std::string ExactNumber(double value);

// A value in fixed point with the decimals that `resolution` needs (0.01: two,
// 5: none), without the "-0" of a small negative value that rounds to zero.
std::string DecimalNumber(double value, double resolution);

// The number that takes up the whole text, as a person types it ("+2" too), or
// nothing: "12", "-0.5", "1e3", not "12 " or "1,5".
template <typename Number>
std::optional<Number> ParseNumberText(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && text[1] != '-')
    text.remove_prefix(1);
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

}  // namespace illumtrace::cli
