/*
 * Prints a histogram as text, either as coloured half blocks or as plain characters. MapWriter
 * measures the widest y label on construction and indents the rows, the x axis and the scale line
 * by that gutter, which keeps them aligned. WriteTerminalHeatMap asks for the heading, then the
 * rows with their x axis, then the scale line that explains them; output goes straight to the
 * stream, so the order of calls is the order on screen. Cells and scale line both use the map's
 * own ColourScale and therefore agree.
 */
#include "cli/pictures/terminal_heat_map.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "cli/pictures/colour_map.h"
#include "cli/text/number_text.h"

namespace illumtrace::cli {

namespace {

constexpr const char* kUpperHalfBlock = "\xe2\x96\x80";
constexpr const char* kLowerHalfBlock = "\xe2\x96\x84";
constexpr const char* kFullBlock = "\xe2\x96\x88";
constexpr const char* kLeftPointer = "\xe2\x97\x80";
constexpr const char* kUpPointer = "\xe2\x96\xb2";
constexpr const char* kDefaultBackground = "\x1b[49m";
constexpr const char* kResetColour = "\x1b[0m";
constexpr std::string_view kRamp = " .:-=+*#%@";
constexpr int kDifferenceSteps = 9;
constexpr int kTopCell = kCells - 1;

// The channels must be written as decimal numbers, which std::to_string does for uint8_t;
// streaming them directly would print characters. Red 68, green 1 and blue 84 give the parameters
// 38;2;68;1;84.
std::string Foreground(Rgb colour) {
  return "\x1b[38;2;" + std::to_string(colour.red) + ";" + std::to_string(colour.green) + ";" +
         std::to_string(colour.blue) + "m";
}

std::string Background(Rgb colour) {
  return "\x1b[48;2;" + std::to_string(colour.red) + ";" + std::to_string(colour.green) + ";" +
         std::to_string(colour.blue) + "m";
}

// Ramp character of a cell: blank for no light, and every lit cell at least '.'.
char RampCharacter(double value, const ColourScale& scale) {
  // A value without a fraction on the scale is drawn blank, just like one that is zero, negative
  // or NaN.
  const std::optional<double> fraction = ScaleFraction(scale, value);
  if (!(value > 0) || !fraction)
    return kRamp[0];
  const int steps = static_cast<int>(kRamp.size()) - 1;
  // The lit characters form nine equal steps. Fraction 0 gives '.', and 0.5 gives floor(4.5) = 4
  // and so '+'. Fraction 1 would give 9 and an index past the end, so the step is held at 8, which
  // gives '@'.
  return kRamp[1 + std::min(steps - 1, static_cast<int>(std::floor(*fraction * steps)))];
}

// A difference in two characters: its sign and its size in ninths of the
// largest difference, "+9" to "-9"; blank where the maps agree.
std::string DifferenceCharacters(double value, double largest) {
  // NaN is caught first, because it would pass both tests below and reach the cast to int.
  if (std::isnan(value))
    return " ?";
  if (value == 0 || !(largest > 0))
    return "  ";
  // Rounding up keeps a tiny difference from showing as 0: with a largest of 1, -0.25 gives
  // ceil(2.25) = 3 and prints "-3". The clamp keeps the size to one digit, so a cell stays two
  // characters wide.
  const int steps =
      std::clamp(static_cast<int>(std::ceil(std::fabs(value) / largest * kDifferenceSteps)), 1,
                 kDifferenceSteps);
  return std::string(1, value > 0 ? '+' : '-') + std::to_string(steps);
}

// The y axis is labelled at its outer cells and at the centre cell.
std::string YLabel(const HeatMap& map, int b) {
  if (b == kTopCell || b == kCentreCell || b == 0)
    return ShortNumber(CellCentre(map.histogram.cellSize, b));
  return "";
}

std::string Padded(const std::string& text, size_t width) {
  // Sizes are unsigned, so a text wider than the field needs the test; a plain subtraction would
  // wrap to a huge count.
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// The x labels of the outer and centre cells on a line as wide as the map, whose
// cells are `cellWidth` characters each.
std::string XLabelLine(const HeatMap& map, int cellWidth) {
  const size_t width = static_cast<size_t>(kCells * cellWidth);
  std::string line(width, ' ');
  const double cellSize = map.histogram.cellSize;
  const std::string left = ShortNumber(CellCentre(cellSize, 0));
  const std::string centre = ShortNumber(CellCentre(cellSize, kCentreCell));
  const std::string right = ShortNumber(CellCentre(cellSize, kTopCell));
  line.replace(0, left.size(), left);
  // The middle of the centre cell is column 20 at one character per cell and 41 at two. Half the
  // label's length is taken off to centre it, limited so that the unsigned difference cannot wrap.
  const size_t centreColumn = static_cast<size_t>(kCentreCell * cellWidth + cellWidth / 2);
  line.replace(centreColumn - std::min(centreColumn, centre.size() / 2), centre.size(), centre);
  line.replace(width - right.size(), right.size(), right);
  // A label that runs past the end lengthens the string, so the line is cut back to the map's
  // width.
  return line.substr(0, width);
}

class MapWriter {
 public:
  // Keeps references to the stream, the map and the map's scale, so all of them must outlive the
  // writer.
  MapWriter(std::ostream& out, const HeatMap& map) : out_(out), map_(map), scale_(map.scale) {
    for (int b : {kTopCell, kCentreCell, 0}) gutter_ = std::max(gutter_, YLabel(map, b).size());
    // One more column for the space between a label and the map.
    gutter_ += 1;
  }

  void WriteHeading() {
    out_ << map_.name << ": " << map_.caption << "\n";
    // The width of gutter_ + 1 puts the last letter of the unit above the first column after the
    // gutter.
    out_ << Padded(std::string(map_.yAxis) + " " + map_.unit, gutter_ + 1) << "\n";
  }

  // Two cells per character: the upper half block in the colour of the upper
  // cell on the background colour of the lower one; a cell drawn as the
  // background leaves the terminal's own background.
  void WriteHalfBlockRows() {
    // With 41 rows, top takes the even values from 40 down to 0. The labelled rows 40, 20 and 0
    // are thus upper cells, so no label is lost, and the last line has bottom = -1 and no lower
    // cell.
    for (int top = kTopCell; top >= 0; top -= 2) {
      const int bottom = top - 1;
      out_ << Padded(YLabel(map_, top), gutter_ - 1) << " ";
      for (int a = 0; a < kCells; ++a) {
        const std::optional<Rgb> upper = CellColour(a, top);
        const std::optional<Rgb> lower = bottom >= 0 ? CellColour(a, bottom) : std::nullopt;
        if (upper) {
          out_ << Foreground(*upper) << (lower ? Background(*lower) : kDefaultBackground)
               << kUpperHalfBlock;
        } else if (lower) {
          // With no colour above, the glyph changes so that the lower cell becomes the foreground
          // and the upper half can stay the terminal's background.
          out_ << Foreground(*lower) << kDefaultBackground << kLowerHalfBlock;
        } else {
          out_ << kDefaultBackground << " ";
        }
      }
      // Terminal colours last until they are reset; without this, the pointer text and the next
      // line's label would inherit those of the last cell.
      out_ << kResetColour;
      // A marked cell has indices of at least 0, so the bottom value of -1 on the last line cannot
      // match.
      if (map_.marksWatchedCell && (map_.watchedB == top || map_.watchedB == bottom))
        out_ << " " << kLeftPointer << " watched cell " << WatchedCell();
      out_ << "\n";
    }
    // There is one character per cell across, so watchedA is also the column offset from the
    // gutter.
    if (map_.marksWatchedCell)
      out_ << std::string(gutter_ + static_cast<size_t>(map_.watchedA), ' ') << kUpPointer << "\n";
    WriteXAxis(1, 0);
  }

  // One line per cell row in a frame, two characters per cell; the watched cell is "[]".
  void WriteRampRows() {
    const std::string border = "+" + std::string(2 * kCells, '-') + "+";
    out_ << std::string(gutter_, ' ') << border << "\n";
    for (int b = kTopCell; b >= 0; --b) {
      out_ << Padded(YLabel(map_, b), gutter_ - 1) << " |";
      for (int a = 0; a < kCells; ++a) {
        const double value = map_.histogram.cells[a][b];
        // Tested before the scale kind, so the mark replaces the cell's own value on every scale.
        if (map_.marksWatchedCell && a == map_.watchedA && b == map_.watchedB) {
          out_ << "[]";
        } else if (scale_.kind == ScaleKind::kDiverging) {
          out_ << DifferenceCharacters(value, scale_.high);
        } else {
          out_ << std::string(2, RampCharacter(value, scale_));
        }
      }
      out_ << "|\n";
    }
    out_ << std::string(gutter_, ' ') << border << "\n";
    // Two characters per cell, shifted by one column for the frame's left border.
    WriteXAxis(2, 1);
  }

  void WriteColourScale() {
    if (WriteEmptyNote())
      return;
    out_ << std::string(gutter_, ' ') << ShortNumber(scale_.low, 6) << " ";
    // Dividing by kCells - 1 runs the samples from exactly 0 to exactly 1, and one block per cell
    // makes the strip as wide as the half-block map.
    for (int step = 0; step < kCells; ++step)
      out_ << Foreground(ScaleColour(scale_, step / (kCells - 1.0))) << kFullBlock;
    out_ << kResetColour << " " << ShortNumber(scale_.high, 6);
    // Each case ends the line itself, so a new ScaleKind needs its own case here or the line stays
    // open.
    switch (scale_.kind) {
      case ScaleKind::kLinear:
        out_ << " (peak cell)\n";
        break;
      case ScaleKind::kLog:
        out_ << " (peak cell; log scale, blank: no light)\n";
        break;
      case ScaleKind::kDiverging:
        out_ << " (" << map_.valueName << ")\n";
        break;
    }
  }

  void WriteRampScale() {
    if (WriteEmptyNote())
      return;
    out_ << std::string(gutter_, ' ');
    if (scale_.kind == ScaleKind::kDiverging) {
      out_ << "scale: +1 to +" << kDifferenceSteps << " and -1 to -" << kDifferenceSteps
           << " in ninths of the largest difference " << ShortNumber(scale_.high, 6)
           << "; blank: equal";
    } else if (scale_.kind == ScaleKind::kLog) {
      out_ << "log scale: blank 0, then \"" << kRamp.substr(1) << "\" from "
           << ShortNumber(scale_.low, 6) << " up to the peak cell " << ShortNumber(scale_.high, 6);
    } else {
      out_ << "scale: blank 0, then \"" << kRamp.substr(1) << "\" up to the peak cell "
           << ShortNumber(scale_.high, 6);
    }
    if (map_.marksWatchedCell)
      out_ << "; [] watched cell " << WatchedCell();
    out_ << "\n";
  }

 private:
  std::optional<Rgb> CellColour(int a, int b) const {
    const std::optional<double> fraction = ScaleFraction(scale_, map_.histogram.cells[a][b]);
    if (!fraction)
      return std::nullopt;
    return ScaleColour(scale_, *fraction);
  }

  std::string WatchedCell() const {
    return CellLabel(map_.watchedA, map_.watchedB);
  }

  void WriteXAxis(int cellWidth, size_t frame) {
    out_ << std::string(gutter_ + frame, ' ') << XLabelLine(map_, cellWidth) << "\n";
    const std::string name = std::string(map_.xAxis) + " " + map_.unit;
    // Centres the name under the map: at two characters per cell, "x mm" starts 41 - 2 = 39
    // columns after the border.
    out_ << std::string(
                gutter_ + frame + static_cast<size_t>(kCells * cellWidth) / 2 - name.size() / 2,
                ' ')
         << name << "\n";
  }

  // Returns true once the note is written, which tells the caller to leave out the scale line.
  bool WriteEmptyNote() {
    if (!ShowsNothing(scale_))
      return false;
    out_ << std::string(gutter_, ' ') << "empty: " << map_.emptyNote << "\n";
    return true;
  }

  std::ostream& out_;
  const HeatMap& map_;
  const ColourScale& scale_;
  size_t gutter_ = 0;
};

}  // namespace

void WriteTerminalHeatMap(std::ostream& out, const HeatMap& map, TerminalStyle style) {
  MapWriter writer(out, map);
  writer.WriteHeading();
  if (style == TerminalStyle::kColour) {
    writer.WriteHalfBlockRows();
    writer.WriteColourScale();
  } else {
    writer.WriteRampRows();
    writer.WriteRampScale();
  }
}

}  // namespace illumtrace::cli
