/*
 * Turns the text of the target option into a Rectangle, and a Rectangle into words for messages.
 * ParseTarget cuts the text at '@', then the size at its x and the centre at its comma, and each
 * piece must pass WholeText. Text that does not fit is refused with a UsageError quoting it,
 * whereas an absent option is simply no target.
 */
#include "cli/reading/merit/target.h"

#include <cmath>

#include "cli/shared/exit_status.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

// A finite number that takes up the whole text.
std::optional<double> WholeText(std::string_view text) {
  const std::optional<double> value = ParseNumberText<double>(text);
  // An infinite size would pass the test for being above 0, so it is refused here.
  if (!value || !std::isfinite(*value))
    return std::nullopt;
  return value;
}

}  // namespace

Rectangle ParseTarget(std::string_view text) {
  const auto refuse = [text](const char* problem) {
    return UsageError("--target '" + std::string(text) + "': " + problem);
  };
  // Without an '@', find gives npos and the size is the whole text. "24x18@0,1.5" gives the size
  // "24x18" and later the centre "0,1.5".
  const std::string_view size = text.substr(0, text.find('@'));
  const size_t times = size.find_first_of("xX");
  if (times == std::string_view::npos)
    throw refuse("expected WxH or WxH@X,Y in mm, e.g. 24x18 or 24x18@0,1.5");
  const std::optional<double> width = WholeText(size.substr(0, times));
  const std::optional<double> height = WholeText(size.substr(times + 1));
  if (!width || !height || !(*width > 0) || !(*height > 0))
    throw refuse("the width and the height must be numbers above 0 (mm)");
  Rectangle target{*width, *height, 0, 0};
  // Equal lengths mean there was no '@'. "24x18@" is one character longer than its size, so it
  // goes on and is refused for lacking a centre.
  if (size.size() == text.size())
    return target;
  const std::string_view centre = text.substr(size.size() + 1);
  const size_t comma = centre.find(',');
  // Both pieces need the comma test: npos + 1 wraps to 0, so without it "24x18@5" would be read as
  // the centre 5, 5.
  const std::optional<double> x =
      comma == std::string_view::npos ? std::nullopt : WholeText(centre.substr(0, comma));
  const std::optional<double> y =
      comma == std::string_view::npos ? std::nullopt : WholeText(centre.substr(comma + 1));
  if (!x || !y)
    throw refuse("expected the centre as @X,Y in mm, e.g. 24x18@0,1.5");
  target.centreX = *x;
  target.centreY = *y;
  return target;
}

std::optional<Rectangle> TargetOf(const CommandLine& line) {
  const std::optional<std::string> text = line.Value(kTargetOption);
  if (!text)
    return std::nullopt;
  return ParseTarget(*text);
}

std::string TargetText(const Rectangle& target) {
  return ShortNumber(target.width, 6) + " x " + ShortNumber(target.height, 6) + " mm at x " +
         ShortNumber(target.centreX, 6) + ", y " + ShortNumber(target.centreY, 6) + " mm";
}

std::string TargetBeyondCellsWarning(const Rectangle& target, double cellSize) {
  if (!ReachesBeyondCells(target, cellSize))
    return "";
  // The same limit that ReachesBeyondCells tests: 10.25 mm for cells of 0.5 mm.
  return "the target " + TargetText(target) + " reaches beyond the 41 x 41 cells of IXY (" +
         ShortNumber(20.5 * std::fabs(cellSize), 6) +
         " mm each way from the axis); no light is counted there";
}

}  // namespace illumtrace::cli
