#include "cli/presenting/pictures/terminal_heat_map.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "cli/presenting/pictures/colour_map.h"
#include "cli/presenting/pictures/terminal_colour.h"
#include "cli/shared/number_text.h"
#include "cli/shared/text_width.h"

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

// Ramp character of a cell: blank for no light, and every lit cell at least '.'.
char RampCharacter(double value, const ColourScale& scale) {
  const std::optional<double> fraction = ScaleFraction(scale, value);
  if (!(value > 0) || !fraction)
    return kRamp[0];
  const int steps = static_cast<int>(kRamp.size()) - 1;
  return kRamp[1 + std::min(steps - 1, static_cast<int>(std::floor(*fraction * steps)))];
}

// A difference in two characters: its sign and its size in ninths of the
// largest difference, "+9" to "-9"; in one character its sign alone; blank
// where the maps agree.
std::string DifferenceCharacters(double value, double largest, int cellWidth) {
  if (std::isnan(value))
    return cellWidth == 1 ? "?" : " ?";
  if (value == 0 || !(largest > 0))
    return std::string(cellWidth, ' ');
  const char sign = value > 0 ? '+' : '-';
  if (cellWidth == 1)
    return std::string(1, sign);
  // Clamped before it becomes an integer: an infinite difference is the largest.
  const int steps = static_cast<int>(std::clamp(
      std::ceil(std::fabs(value) / largest * kDifferenceSteps), 1.0, double{kDifferenceSteps}));
  return {sign, static_cast<char>('0' + steps)};
}

// The y axis is labelled at its outer cells and at the centre cell.
std::string YLabel(const HeatMap& map, int b) {
  if (b == kTopCell || b == kCentreCell || b == 0)
    return ShortNumber(CellCentre(map.histogram.cellSize, b));
  return "";
}

std::string Padded(const std::string& text, size_t width) {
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
  const size_t centreColumn = static_cast<size_t>(kCentreCell * cellWidth + cellWidth / 2);
  line.replace(centreColumn - std::min(centreColumn, centre.size() / 2), centre.size(), centre);
  line.replace(width - right.size(), right.size(), right);
  return line.substr(0, width);
}

class MapWriter {
 public:
  MapWriter(std::ostream& out, const HeatMap& map, const TerminalStyle& style)
      : out_(out), map_(map), scale_(map.scale), style_(style) {
    for (int b : {kTopCell, kCentreCell, 0}) gutter_ = std::max(gutter_, YLabel(map, b).size());
    gutter_ += 1;
  }

  void WriteHeading() {
    out_ << map_.name << ": " << map_.caption << "\n";
    out_ << Padded(std::string(map_.yAxis) + " " + map_.unit, gutter_ + 1) << "\n";
  }

  // Two cells per character: the upper half block in the colour of the upper
  // cell on the background colour of the lower one; a cell drawn as the
  // background leaves the terminal's own background.
  void WriteHalfBlockRows() {
    const size_t rowWidth = gutter_ + kCells;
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
          out_ << Foreground(*lower) << kDefaultBackground << kLowerHalfBlock;
        } else {
          out_ << kDefaultBackground << " ";
        }
      }
      out_ << kResetColour;
      if (map_.marksWatchedCell && (map_.watchedB == top || map_.watchedB == bottom))
        out_ << WatchedCellNote(kLeftPointer, rowWidth);
      out_ << "\n";
    }
    if (map_.marksWatchedCell)
      out_ << std::string(gutter_ + static_cast<size_t>(map_.watchedA), ' ') << kUpPointer << "\n";
    WriteXAxis(1, 0);
  }

  // One line per cell row in a frame, two characters per cell where the width
  // allows and one otherwise; the watched cell is pointed at from the right and
  // from below.
  void WriteRampRows() {
    const int cellWidth = RampCellWidth();
    const size_t cellsWidth = static_cast<size_t>(kCells * cellWidth);
    std::string border(cellsWidth + 2, '-');
    border.front() = '+';
    border.back() = '+';
    out_ << std::string(gutter_, ' ') << border << "\n";
    for (int b = kTopCell; b >= 0; --b) {
      out_ << Padded(YLabel(map_, b), gutter_ - 1) << " |";
      for (int a = 0; a < kCells; ++a) {
        const double value = map_.histogram.cells[a][b];
        if (scale_.kind == ScaleKind::kDiverging)
          out_ << DifferenceCharacters(value, scale_.high, cellWidth);
        else
          out_ << std::string(cellWidth, RampCharacter(value, scale_));
      }
      out_ << "|";
      if (map_.marksWatchedCell && b == map_.watchedB)
        out_ << WatchedCellNote("<", gutter_ + cellsWidth + 2);
      out_ << "\n";
    }
    out_ << std::string(gutter_, ' ') << border << "\n";
    if (map_.marksWatchedCell) {
      out_ << std::string(gutter_ + 1 + static_cast<size_t>(map_.watchedA * cellWidth), ' ')
           << std::string(cellWidth, '^') << "\n";
    }
    WriteXAxis(cellWidth, 1);
  }

  void WriteColourScale() {
    if (WriteEmptyNote())
      return;
    const std::string low = ShortNumber(scale_.low, 6);
    const std::string high = ShortNumber(scale_.high, 6);
    out_ << std::string(gutter_, ' ') << low << " ";
    for (int step = 0; step < kCells; ++step)
      out_ << Foreground(ScaleColour(scale_, step / (kCells - 1.0))) << kFullBlock;
    out_ << kResetColour << " " << high;
    const size_t used = gutter_ + low.size() + 2 + kCells + high.size();
    const std::string log = scale_.kind == ScaleKind::kLog ? "; log scale, blank: no light" : "";
    const std::string peak = scale_.kind == ScaleKind::kDiverging ? "" : "peak cell; ";
    // Beside the bar where it fits, and on a line of its own under it otherwise.
    const std::string beside = Fitting(" (" + peak + map_.valueName + log + ")", used);
    out_ << beside << "\n";
    if (beside.empty())
      out_ << std::string(gutter_, ' ') << "values: " << map_.valueName << log << "\n";
  }

  void WriteRampScale() {
    if (WriteEmptyNote())
      return;
    std::string scale;
    if (scale_.kind == ScaleKind::kDiverging && RampCellWidth() == 1) {
      scale = "scale: + and - the sign of the difference, up to " + ShortNumber(scale_.high, 6) +
              "; blank: equal";
    } else if (scale_.kind == ScaleKind::kDiverging) {
      scale = "scale: +1 to +" + std::to_string(kDifferenceSteps) + " and -1 to -" +
              std::to_string(kDifferenceSteps) + " in ninths of the largest difference " +
              ShortNumber(scale_.high, 6) + "; blank: equal";
    } else if (scale_.kind == ScaleKind::kLog) {
      scale = "log scale: blank 0, then \"" + std::string(kRamp.substr(1)) + "\" from " +
              ShortNumber(scale_.low, 6) + " up to the peak cell " + ShortNumber(scale_.high, 6);
    } else {
      scale = "scale: blank 0, then \"" + std::string(kRamp.substr(1)) + "\" up to the peak cell " +
              ShortNumber(scale_.high, 6);
    }
    out_ << std::string(gutter_, ' ') << scale;
    if (scale_.kind == ScaleKind::kDiverging) {
      out_ << "\n";
      return;
    }
    // The values' name beside the scale where it fits, and under it otherwise.
    const std::string beside = Fitting(" (" + map_.valueName + ")", gutter_ + scale.size());
    out_ << beside << "\n";
    if (beside.empty())
      out_ << std::string(gutter_, ' ') << "values: " << map_.valueName << "\n";
  }

 private:
  std::optional<Rgb> CellColour(int a, int b) const {
    const std::optional<double> fraction = ScaleFraction(scale_, map_.histogram.cells[a][b]);
    if (!fraction)
      return std::nullopt;
    return ScaleColour(scale_, *fraction);
  }

  std::string Foreground(Rgb colour) const {
    return ForegroundEscape(colour, style_.colours);
  }

  std::string Background(Rgb colour) const {
    return BackgroundEscape(colour, style_.colours);
  }

  int RampCellWidth() const {
    const size_t wide = gutter_ + 2 + 2 * static_cast<size_t>(kCells);
    return wide <= static_cast<size_t>(style_.columns) ? 2 : 1;
  }

  // The text, where it fits after `used` columns; nothing otherwise.
  std::string Fitting(const std::string& text, size_t used) const {
    return used + DisplayWidth(text) <= static_cast<size_t>(style_.columns) ? text : "";
  }

  // " < watched cell [20][21]" after a row of `rowWidth` columns, or the pointer
  // alone where the words do not fit.
  std::string WatchedCellNote(const std::string& pointer, size_t rowWidth) const {
    const std::string note = " " + pointer;
    return note + Fitting(" watched cell " + CellLabel(map_.watchedA, map_.watchedB),
                          rowWidth + DisplayWidth(note));
  }

  void WriteXAxis(int cellWidth, size_t frame) {
    out_ << std::string(gutter_ + frame, ' ') << XLabelLine(map_, cellWidth) << "\n";
    const std::string name = std::string(map_.xAxis) + " " + map_.unit;
    out_ << std::string(
                gutter_ + frame + static_cast<size_t>(kCells * cellWidth) / 2 - name.size() / 2,
                ' ')
         << name << "\n";
  }

  bool WriteEmptyNote() {
    if (!ShowsNothing(scale_))
      return false;
    out_ << std::string(gutter_, ' ') << "empty: " << map_.emptyNote << "\n";
    return true;
  }

  std::ostream& out_;
  const HeatMap& map_;
  const ColourScale& scale_;
  const TerminalStyle& style_;
  size_t gutter_ = 0;
};

}  // namespace

void WriteTerminalHeatMap(std::ostream& out, const HeatMap& map, const TerminalStyle& style) {
  MapWriter writer(out, map, style);
  writer.WriteHeading();
  if (style.colours != TerminalColours::kNone) {
    writer.WriteHalfBlockRows();
    writer.WriteColourScale();
  } else {
    writer.WriteRampRows();
    writer.WriteRampScale();
  }
}

}  // namespace illumtrace::cli
