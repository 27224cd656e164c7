/*
 * Draws the frame, ticks and axis names around a plot's box on a Cairo context that the caller
 * supplies. Tick values pass through the axis to become page positions and are matched by index to
 * label texts made beforehand. The drawing functions set the ink themselves, but text takes the
 * font selected last, so the caller must choose one first.
 */
#include "cli/presenting/pictures/figure_axes.h"

#include <cmath>

#include "cli/presenting/pictures/figure_text.h"

namespace illumtrace::cli {

namespace {

constexpr double kLineWidth = 1;

// The axis may run either way, so its ends are sorted here. The slack, a billionth of the span,
// keeps an end tick that rounding has pushed just past its limit.
bool Between(double value, double low, double high) {
  const double slack = std::fabs(high - low) * 1e-9;
  return value >= std::fmin(low, high) - slack && value <= std::fmax(low, high) + slack;
}

}  // namespace

void UseInk(cairo_t* cairo) {
  cairo_set_source_rgb(cairo, 0.13, 0.13, 0.13);
}

void UseGreyInk(cairo_t* cairo) {
  cairo_set_source_rgb(cairo, 0.38, 0.38, 0.38);
}

void DrawFrame(cairo_t* cairo, const Box& box) {
  UseInk(cairo);
  cairo_set_line_width(cairo, kLineWidth);
  // Set half a line outward, the stroke covers only the strip outside the box: with left at 98 its
  // middle lies at 97.5 and it fills 97 to 98, leaving the panel's contents uncovered.
  cairo_rectangle(cairo, box.left - kLineWidth / 2, box.top - kLineWidth / 2,
                  box.width + kLineWidth, box.height + kLineWidth);
  cairo_stroke(cairo);
}

std::vector<std::string> TickLabels(const std::vector<double>& values) {
  // The first gap stands for all, so the values must be evenly spaced; a lone tick has no gap and
  // takes a step of 1.
  const double step = values.size() > 1 ? std::fabs(values[1] - values[0]) : 1;
  std::vector<std::string> labels;
  for (const double value : values) labels.push_back(TickLabel(value, step));
  return labels;
}

void DrawTicks(cairo_t* cairo, const Box& box, Side side, const Axis& axis,
               const std::vector<double>& values, const std::vector<std::string>& labelTexts) {
  UseInk(cairo);
  cairo_set_line_width(cairo, kLineWidth);
  for (size_t index = 0; index < values.size(); ++index) {
    const double value = values[index];
    if (!Between(value, axis.low, axis.high))
      continue;
    // Ticks sit on whole pixels plus a half, so a one-pixel line stays sharp.
    const double at = std::floor(axis.Place(value)) + 0.5;
    // Ticks beyond the end of the label list are drawn bare, so an empty list gives ticks alone.
    const bool labels = index < labelTexts.size();
    const std::string label = labels ? labelTexts[index] : std::string();
    switch (side) {
      case Side::kBottom:
        cairo_move_to(cairo, at, box.Bottom());
        cairo_line_to(cairo, at, box.Bottom() + kTickLength);
        cairo_stroke(cairo);
        if (labels)
          DrawText(cairo, at, box.Bottom() + kTickLength + kTickGap, label, Align::kCentre,
                   Baseline::kTop);
        break;
      case Side::kLeft:
        cairo_move_to(cairo, box.left, at);
        cairo_line_to(cairo, box.left - kTickLength, at);
        cairo_stroke(cairo);
        if (labels)
          DrawText(cairo, box.left - kTickLength - kTickGap, at, label, Align::kEnd,
                   Baseline::kMiddle);
        break;
      case Side::kRight:
        cairo_move_to(cairo, box.Right(), at);
        cairo_line_to(cairo, box.Right() + kTickLength, at);
        cairo_stroke(cairo);
        if (labels)
          DrawText(cairo, box.Right() + kTickLength + kTickGap, at, label, Align::kStart,
                   Baseline::kMiddle);
        break;
    }
  }
}

void DrawAxisName(cairo_t* cairo, const Box& box, Side side, double distance,
                  const std::string& name) {
  UseInk(cairo);
  cairo_save(cairo);
  switch (side) {
    case Side::kBottom:
      DrawText(cairo, box.left + box.width / 2, box.Bottom() + distance, name, Align::kCentre,
               Baseline::kTop);
      break;
    case Side::kLeft:
      // Moving the origin first makes the turn pivot on the name's own anchor. The letters' tops
      // then point away from the box, so the name grows outward from `distance`.
      cairo_translate(cairo, box.left - distance, box.top + box.height / 2);
      cairo_rotate(cairo, -M_PI / 2);
      DrawText(cairo, 0, 0, name, Align::kCentre, Baseline::kBottom);
      break;
    case Side::kRight:
      cairo_translate(cairo, box.Right() + distance, box.top + box.height / 2);
      cairo_rotate(cairo, M_PI / 2);
      DrawText(cairo, 0, 0, name, Align::kCentre, Baseline::kBottom);
      break;
  }
  cairo_restore(cairo);
}

}  // namespace illumtrace::cli
