/*
 * Selects the figures' font, measures and places text, shortens text that is too wide, and picks
 * round tick values. Measuring and drawing both use the font currently set on the context, so
 * UseFigureFont must come first, and text must be fitted in the font and size it will be drawn in.
 */
#include "cli/presenting/pictures/figure_text.h"

#include <algorithm>
#include <cmath>

#include "cli/shared/number_text.h"

namespace illumtrace::cli {

void UseFigureFont(cairo_t* cairo, double size, bool bold) {
  cairo_select_font_face(cairo, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cairo, size);
}

double TextWidth(cairo_t* cairo, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cairo, text.c_str(), &extents);
  // The advance, unlike the inked width, also counts spaces at the ends.
  return extents.x_advance;
}

void DrawText(cairo_t* cairo, double x, double y, const std::string& text, Align align,
              Baseline baseline) {
  cairo_font_extents_t font;
  cairo_font_extents(cairo, &font);
  const double width = TextWidth(cairo, text);
  const double left = align == Align::kStart    ? x
                      : align == Align::kCentre ? x - width / 2
                                                : x - width;
  // Page y grows downward, so kTop adds the ascent to reach the baseline. For kMiddle, an ascent
  // of 12 and a descent of 4 put the baseline at y + 4, and the line spans y - 8 to y + 8.
  const double base = baseline == Baseline::kBottom ? y
                      : baseline == Baseline::kTop  ? y + font.ascent
                                                    : y + (font.ascent - font.descent) / 2;
  cairo_move_to(cairo, left, base);
  cairo_show_text(cairo, text.c_str());
}

std::string FittedText(cairo_t* cairo, const std::string& text, double width) {
  if (TextWidth(cairo, text) <= width)
    return text;
  const std::string ellipsis = "\u2026";
  // Drop whole characters of UTF-8 from the middle until the rest fits,
  // keeping twice as much of the end (a file's name) as of the start.
  const auto isContinuation = [](char byte) { return (byte & 0xC0) == 0x80; };
  size_t split = text.size() / 3;
  while (split > 0 && isContinuation(text[split])) --split;
  std::string head = text.substr(0, split);
  std::string tail = text.substr(split);
  // Each pass removes one character, so the loop ends; if nothing fits, the ellipsis alone is
  // returned, even when it is wider than `width`.
  while (!head.empty() || !tail.empty()) {
    if (TextWidth(cairo, head + ellipsis + tail) <= width)
      break;
    if (2 * head.size() > tail.size()) {
      while (!head.empty() && isContinuation(head.back())) head.pop_back();
      if (!head.empty())
        head.pop_back();
    } else {
      size_t drop = 1;
      while (drop < tail.size() && isContinuation(tail[drop])) ++drop;
      tail.erase(0, drop);
    }
  }
  return head + ellipsis + tail;
}

std::vector<double> RoundTicks(double low, double high, int wanted) {
  if (low > high)
    std::swap(low, high);
  const double span = high - low;
  if (!std::isfinite(span) || !(span > 0) || wanted < 1)
    return {};
  // For -20.5 to 20.5 with 8 wanted, the rough step is 5.125 and the power 1. Steps of 1, 2, 5 and
  // 10 would give about 41, 20.5, 8.2 and 4.1 ticks, so 5 wins and the ticks run from -20 to 20.
  const double rough = span / wanted;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  // The round step whose number of ticks comes closest to the wish.
  double step = power;
  for (const double factor : {2.0, 5.0, 10.0}) {
    if (std::fabs(span / (factor * power) - wanted) < std::fabs(span / step - wanted))
      step = factor * power;
  }
  std::vector<double> ticks;
  // Multiplying an index avoids the rounding error that repeated adding would build up; the small
  // tolerances keep ticks that fall on the ends.
  for (double index = std::ceil(low / step - 1e-9); index * step <= high + step * 1e-9; ++index)
    ticks.push_back(index * step == 0 ? 0.0 : index * step);  // no "-0"
  return ticks;
}

std::string TickLabel(double value, double step) {
  return DecimalNumber(value, step);
}

}  // namespace illumtrace::cli
