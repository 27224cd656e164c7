/*
 * Turns figures of merit and report totals into text for tables, figure notes and help.
 * FigureGroup takes a figure's group from its key, and that group name decides the heading, the
 * histogram checked for light and the figures that are listed. FigureListLines gives a figure its
 * own line with a description, while FigureNoteLines packs several groups tightly; both get their
 * values from FigureValueText, so a figure reads the same in either. QuantitiesOf instead hands
 * out bare numbers with a lower-bound flag, for callers that calculate with them.
 */
#include "cli/presenting/reports/report_figure_text.h"

#include <cmath>

#include "cli/presenting/pictures/heat_map.h"
#include "cli/reading/merit/cone.h"
#include "cli/reading/merit/target.h"
#include "cli/shared/number_text.h"
#include "cli/shared/text_width.h"

namespace illumtrace::cli {

namespace {

constexpr size_t kKeyWidth = 27;
constexpr size_t kValueWidth = 15;
constexpr size_t kFiguresPerNote = 3;

// Text as wide as the column or wider still gets one space, so the next column does not run into
// it. "1/mm²" is 6 bytes but 5 columns, so a width of 7 adds 2 spaces.
std::string PaddedTo(std::string text, size_t width) {
  // A unit such as "1/mm²" takes fewer columns than bytes.
  const size_t shown = DisplayWidth(text);
  return shown < width ? text + std::string(width - shown, ' ') : text + " ";
}

std::string LensHeading(const LensFigures& lenses) {
  // A negative index stands for no lens; it has to be caught before the cast to size_t below,
  // which would turn it into a huge index.
  if (lenses.thinnest < 0)
    return "Lenses: none in the train:";
  const LensEdgeFigure& thinnest = lenses.lenses[static_cast<size_t>(lenses.thinnest)];
  return "Lenses, at the height their rays reach: the thinnest " + thinnest.name + ":";
}

// Chooses the heading by group name; a name that matches none of the tests gets the IUV_P heading.
// The target, cone, lens and array branches dereference the matching part of `f`, so those groups
// may be asked for only when that part is present.
std::string Heading(const ReportFigures& f, const ResultReport& report, std::string_view group) {
  if (group == "target")
    return "On the target, " + TargetText(*f.target) + " (" +
           std::to_string(f.onTarget.cells.cells) +
           (f.onTarget.cells.cells == 1 ? " cell" : " cells") + " wholly on it):";
  if (group == "field")
    return f.field.found ? "The lit field: edges where band means cross half its plateau " +
                               ShortNumber(f.field.plateau, 6) + ":"
                         : "The lit field:";
  if (group == "cone")
    return "Inside the projection lens's cone, " + ConeText(*f.cone) + ":";
  if (group == "lens")
    return LensHeading(*f.lenses);
  if (group == "array")
    return "The lens array on the last surface (" + std::to_string(f.array->lenslets) +
           " lenslets with their centre cell on IXY):";
  if (group == "ixy")
    return "IXY, the light on the last surface:";
  if (group == "iuv")
    return "IUV, the directions of every counted ray:";
  return "IUV_P, the directions of the rays in IXY cell " + CellLabel(report.P_I, report.P_J) + ":";
}

// Whether the group's histogram holds no light, so that it has no figures.
bool IsEmpty(const ReportFigures& f, std::string_view group) {
  if (group == "lens" || group == "array")
    return false;
  if (group == "iuv")
    return f.iuv.empty;
  if (group == "iuv_p")
    return f.iuvP.empty;
  // Reached by ixy and also by target, field and cone, which are judged by whether IXY as a whole
  // holds light. A dark target beside a lit area is therefore not empty here, and its figures are
  // still listed.
  return f.ixy.empty;
}

// Keeps the order of MeritFiguresFor, which picks the figures by the sources these results have.
// The group must match as a whole: "iuv" does not take in "iuv_p".
std::vector<const MeritFigure*> FiguresOf(const ReportFigures& f, std::string_view group) {
  std::vector<const MeritFigure*> shown;
  for (const MeritFigure* figure : MeritFiguresFor(f.Sources())) {
    if (FigureGroup(*figure) == group)
      shown.push_back(figure);
  }
  return shown;
}

}  // namespace

std::string FigureValueText(const MeritFigure& figure, const ReportFigures& figures,
                            const ResultReport& report) {
  const double value = figure.of(figures);
  // Returns before the unit and the bound are added, so a figure that cannot be had is a bare "-".
  if (std::isnan(value))
    return "-";
  const std::string unit = UnitText(figure.unit);
  std::string text;
  switch (figure.unit) {
    case FigureUnit::kRatio:
      text = DecimalNumber(value, 0.001);
      break;
    case FigureUnit::kMillimetre:
      text = LengthText(value, report.BIN_XY);
      break;
    case FigureUnit::kRadian:
      text = LengthText(value, report.BIN_UV);
      break;
    case FigureUnit::kWeight:
    case FigureUnit::kPerSquareMillimetre:
      text = ShortNumber(value, 6);
      break;
    case FigureUnit::kCount:
      text = ShortNumber(value, 15);
      break;
  }
  // The pointer is null for a figure that has no such test, so it is checked before the call.
  const bool atLeast = figure.atLeast != nullptr && figure.atLeast(figures);
  return (atLeast ? "at least " : "") + text + (unit.empty() ? "" : " " + unit);
}

std::string_view FigureGroup(const MeritFigure& figure) {
  const std::string_view key = figure.key;
  // Cut at the first dot, so a key starting with target.cone_ falls in the group "target", not in
  // "cone". A key without a dot gives an empty group. The returned view points into the key's own
  // characters and is valid as long as they are.
  const size_t dot = key.find('.');
  return dot == std::string_view::npos ? std::string_view() : key.substr(0, dot);
}

std::vector<std::string> FigureListLines(const ReportFigures& figures, const ResultReport& report,
                                         std::string_view group) {
  std::vector<std::string> lines{Heading(figures, report, group)};
  if (IsEmpty(figures, group))
    return {lines[0], "  no ray counted"};
  for (const MeritFigure* figure : FiguresOf(figures, group)) {
    const std::string value = FigureValueText(*figure, figures, report);
    lines.push_back("  " + PaddedTo(figure->key, kKeyWidth) + PaddedTo(value, kValueWidth) +
                    figure->description);
  }
  return lines;
}

std::vector<std::string> FigureNoteLines(const ReportFigures& figures, const ResultReport& report,
                                         const std::vector<std::string_view>& groups) {
  std::vector<std::string> lines;
  for (const std::string_view group : groups) {
    lines.push_back(Heading(figures, report, group));
    if (IsEmpty(figures, group)) {
      lines.emplace_back("  no ray counted");
      // An empty group keeps its heading and one line, and the groups after it are still written.
      continue;
    }
    const std::vector<const MeritFigure*> shown = FiguresOf(figures, group);
    // Seven figures give lines of 3, 3 and 1: the inner bound stops at the end of the list for a
    // short last line.
    for (size_t first = 0; first < shown.size(); first += kFiguresPerNote) {
      std::string line = " ";
      for (size_t index = first; index < std::min(first + kFiguresPerNote, shown.size()); ++index)
        line += "  " + std::string(shown[index]->key) + " " +
                FigureValueText(*shown[index], figures, report);
      lines.push_back(line);
    }
  }
  return lines;
}

void WriteFigureHelp(std::ostream& out) {
  out << "Usage: illumtrace help figures\n"
         "\n"
         "The figures of merit, by the keys that --figure, --json, the tables and the\n"
         "manual name them with; docs/figures.md gives each one's formula. The keys\n"
         "of target. need --target WxH[@X,Y]; those of cone. and target.cone_ need\n"
         "--cone F# (or --cone-deg HALF_ANGLE) and a command that traces (trace,\n"
         "sweep, optimize); those of lens. trace or optimize; array.fill needs trace\n"
         "--surface K on a lens array. A figure that cannot be had is - (null in JSON).\n"
         "\n";
  // The widths of the key, 7 and 8 are repeated in the rows below and must change together, or
  // headings and values drift apart.
  out << "  " << PaddedTo("KEY", kKeyWidth) << PaddedTo("UNIT", 7) << PaddedTo("BETTER", 8)
      << "WHAT\n";
  // Goes through MeritFigures() rather than MeritFiguresFor(), as the help has no report whose
  // sources could narrow the list.
  for (const MeritFigure& figure : MeritFigures()) {
    const std::string unit = UnitText(figure.unit);
    const char* better = figure.better == Better::kHigher  ? "higher"
                         : figure.better == Better::kLower ? "lower"
                                                           : "-";
    out << "  " << PaddedTo(figure.key, kKeyWidth)
        << PaddedTo(figure.unit == FigureUnit::kWeight  ? "weight"
                    : figure.unit == FigureUnit::kRatio ? "ratio"
                    : figure.unit == FigureUnit::kCount ? "count"
                                                        : unit,
                    7)
        << PaddedTo(better, 8) << figure.description << "\n";
  }
}

std::string TotalsLine(const ResultReport& report) {
  return "total ray weight " + TotalText(report.RAY_TOTAL) + ", in IXY " +
         TotalText(report.RAY_PASSED) + ", ratio " + TotalText(report.RAY_RATIO);
}

// The cell sizes and the watched cell come first, then the figures for the sources at hand.
// Reports with the same sources thus give lists that match row by row, as a side-by-side table
// needs. A figure that is NaN is passed on as it is, for the caller to show.
std::vector<ReportQuantity> QuantitiesOf(const ResultReport& report, const ReportFigures& figures) {
  std::vector<ReportQuantity> quantities = {
      {"BIN_XY (mm)", report.BIN_XY},
      {"BIN_UV (rad)", report.BIN_UV},
      {"P_I", static_cast<double>(report.P_I)},
      {"P_J", static_cast<double>(report.P_J)},
  };
  // MayBeBound is asked first, so atLeast is called only for the figures it accepts; the others
  // get false.
  for (const MeritFigure* figure : MeritFiguresFor(figures.Sources()))
    quantities.push_back(
        {figure->key, figure->of(figures), MayBeBound(*figure) && figure->atLeast(figures)});
  return quantities;
}

}  // namespace illumtrace::cli
