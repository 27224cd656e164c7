/*
 * Draws a vertical colour bar beside a map: gradient, frame, ticks with labels, then the name.
 * Colours and tick places both come from the ColourScale through its fractions, so a tick stands
 * beside the colour its value gets.
 */
#include "cli/presenting/pictures/draw_colour_bar.h"

#include <algorithm>

#include "cli/presenting/pictures/figure_text.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

constexpr int kGradientStops = 64;
constexpr int kWantedTicks = 6;
constexpr double kNameGap = 8;

}  // namespace

void FillColourGradient(cairo_t* cairo, const Box& box,
                        const std::function<Rgb(double fraction)>& colourAt) {
  // The gradient line starts at the box's bottom, so offset 0 is the foot although cairo's y grows
  // downwards.
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, box.Bottom(), 0, box.top);
  // Runs to kGradientStops inclusive, so fraction 1 gets its own stop; cairo blends between the
  // stops.
  for (int stop = 0; stop <= kGradientStops; ++stop) {
    const double fraction = static_cast<double>(stop) / kGradientStops;
    const Rgb colour = colourAt(fraction);
    cairo_pattern_add_color_stop_rgb(gradient, fraction, colour.red / 255.0, colour.green / 255.0,
                                     colour.blue / 255.0);
  }
  cairo_rectangle(cairo, box.left, box.top, box.width, box.height);
  cairo_set_source(cairo, gradient);
  cairo_fill(cairo);
  // The context keeps its own reference to the source, so this releases only the one held here.
  cairo_pattern_destroy(gradient);
}

void DrawColourBar(cairo_t* cairo, const Box& box, const ColourScale& scale,
                   const std::string& name) {
  if (ShowsNothing(scale))
    return;
  FillColourGradient(cairo, box,
                     [&scale](double fraction) { return ScaleColour(scale, fraction); });
  DrawFrame(cairo, box);

  const std::vector<double> ticks = ScaleTicks(scale, kWantedTicks);
  std::vector<std::string> labels;
  // Logarithmic ticks can differ by many powers of ten, so each is written on its own; otherwise
  // TickLabels gets the whole list at once.
  if (scale.kind == ScaleKind::kLog) {
    for (const double tick : ticks) labels.push_back(ShortNumber(tick, 6));
  } else {
    labels = TickLabels(ticks);
  }
  // Ticks at their place along the scale: on a log scale the log of the value.
  std::vector<double> places;
  // The places are fractions already, so the axis below runs from 0 to 1 whatever the scale's
  // kind.
  for (const double tick : ticks) places.push_back(ScaleFraction(scale, tick).value_or(0));
  DrawTicks(cairo, box, Side::kRight, {0, 1, box.Bottom(), box.top}, places, labels);

  // The widest label decides how far out the name stands, so that long numbers do not run into it.
  double widest = 0;
  for (const std::string& label : labels) widest = std::max(widest, TextWidth(cairo, label));
  const std::string shownName = scale.kind == ScaleKind::kLog ? name + ", log scale" : name;
  DrawAxisName(cairo, box, Side::kRight, kTickLength + kTickGap + widest + kNameGap, shownName);
}

}  // namespace illumtrace::cli
