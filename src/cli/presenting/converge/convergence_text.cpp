/*
 * Renders a convergence study as aligned text, indented JSON and CSV without changing it. The
 * samplings come through study.plan, which must be set before the heading, the JSON or the CSV is
 * written. The text tables and verdicts cover the chosen figures, each looked up with Of, while
 * JSON and CSV list the whole of study.figures. A value that is NaN shows as a dash in the text
 * tables and as null in the JSON.
 */
#include "cli/presenting/converge/convergence_text.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/presenting/reports/report_json.h"
#include "cli/reading/merit/target.h"
#include "cli/reading/sheets/cell_names.h"
#include "input/cell_map.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

using Json = nlohmann::ordered_json;

constexpr size_t kNameWidth = 10;
constexpr size_t kValueWidth = 10;

// Text already as wide as the column comes back whole and without a blank after it: a long name
// shifts the row but loses no characters.
std::string PaddedTo(std::string text, size_t width) {
  if (text.size() < width)
    text.append(width - text.size(), ' ');
  return text;
}

// Text as wide as the column or wider still gets one leading blank, so neighbouring columns never
// run together. In a column of 10, a text of 10 characters takes 11.
std::string RightAligned(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : " " + text;
}

std::string ValueText(double value) {
  return std::isnan(value) ? "-" : ShortNumber(value, 5);
}

// Adds only the plus sign, for values above zero; zero itself stays unsigned.
std::string SignedText(double value, int digits = 3) {
  if (std::isnan(value))
    return "-";
  std::string text = ShortNumber(value, digits);
  if (value > 0)
    text.insert(text.begin(), '+');
  return text;
}

// Takes a fraction and prints it times 100, so 0.25 is shown as 25 %. An infinite share reads
// "all", which fits the "of the estimate" that WriteConvergenceText puts after it.
std::string PercentText(double share) {
  if (std::isnan(share))
    return "-";
  if (std::isinf(share))
    return "all";
  return ShortNumber(100 * share, 2) + " %";
}

// The cells that set the axis's samples: "C10", "C5 and C6".
std::string CellsOf(SamplingAxis axis) {
  // FindParameterCell's result is dereferenced unchecked, so a name passed here must be one it
  // knows.
  const auto cell = [](const char* name) {
    const ParameterCell& parameter = *FindParameterCell(name);
    return CellName(parameter.row, parameter.column);
  };
  // The fan axis is set by two cells, so both are named; for another axis the axis's name serves
  // as the cell's name too.
  if (axis == SamplingAxis::kFan)
    return "FAN_DENS " + cell("FAN_DENS") + " and FAN_NTH " + cell("FAN_NTH");
  return cell(AxisName(axis));
}

const char* AxisWords(const std::optional<SamplingAxis>& axis) {
  return axis ? AxisName(*axis) : "all axes";
}

// "order 1.11", "order not stable, taken as 1", "one level", "not refined".
std::string OrderWords(const AxisConvergence& axis) {
  // The order of the tests matters: a fitted order is reported before the number of levels is
  // looked at. Two values give a single change, which shows no order, so that case is told apart
  // from three or more values whose fit gave none.
  if (axis.values.size() < 2)
    return "not refined";
  if (axis.fit.order)
    return "order " + ShortNumber(*axis.fit.order, 3);
  if (axis.values.size() == 2)
    return "two levels: order taken as 1";
  return "order not stable: taken as 1";
}

void WriteValuesRow(std::ostream& out, const std::string& name, const std::vector<double>& values,
                    int levels, const std::string& tail) {
  out << "  " << PaddedTo(name, kNameWidth);
  // Levels the row has no value for are filled with blanks, so the tail stays in its column. Two
  // values in a study of three levels leave the third column empty.
  for (int level = 0; level < levels; ++level)
    out << RightAligned(level < static_cast<int>(values.size()) ? ValueText(values[level]) : "",
                        kValueWidth);
  if (!tail.empty())
    out << "  " << tail;
  out << "\n";
}

// JSON has no NaN or infinity. Writing null keeps the key present, so readers can count on it.
Json NumberOrNull(double value) {
  return std::isfinite(value) ? Json(value) : Json(nullptr);
}

Json NumbersOf(const std::vector<double>& values) {
  Json list = Json::array();
  for (const double value : values) list.push_back(NumberOrNull(value));
  return list;
}

Json::json_pointer PointerOf(const char* key) {
  return Json::json_pointer(FigurePointer(key));
}

Json SamplingObject(const ConvergenceVariant& variant) {
  const Sampling& sampling = variant.sampled.sampling;
  // The JSON library reads a list of pairs that each begin with a string as an object, so this
  // becomes one object with the keys in this order.
  return {{"stem", variant.Stem()},
          {"level", variant.level},
          {"refined", variant.Refined()},
          {"SRC_NZ", sampling.SRC_NZ},
          {"SRC_NPHI", sampling.SRC_NPHI},
          {"FAN_NTH", sampling.FAN_NTH},
          {"FAN_DENS", sampling.FAN_DENS},
          {"directions", sampling.FAN_N},
          {"rays", sampling.rays}};
}

Json FigureObject(const FigureConvergence& figure) {
  Json axes = Json::object();
  for (const AxisConvergence& axis : figure.axes)
    axes[AxisName(axis.axis)] = {{"values", NumbersOf(axis.values)},
                                 {"samples", NumbersOf(axis.samples)},
                                 {"order", axis.fit.order ? Json(*axis.fit.order) : Json(nullptr)},
                                 {"error", NumberOrNull(axis.error)}};
  return {{"values", NumbersOf(figure.values)},
          {"estimate", NumberOrNull(figure.estimate)},
          {"error", NumberOrNull(figure.error)},
          {"relative_error", NumberOrNull(figure.RelativeError())},
          {"order", figure.order ? Json(*figure.order) : Json(nullptr)},
          {"dominant_axis", figure.dominant ? Json(AxisName(*figure.dominant)) : Json(nullptr)},
          {"axes", axes}};
}

}  // namespace

// Compares addresses, not contents: the argument must be the very object the convergence entry
// points to, as an equal copy would not match. Without a match the first entry is returned, so
// figures must not be empty.
const FigureConvergence& ConvergenceStudy::Of(const MeritFigure& figure) const {
  for (const FigureConvergence& convergence : figures) {
    if (convergence.figure == &figure)
      return convergence;
  }
  return figures.front();
}

bool ConvergenceStudy::WithinTolerance(const FigureConvergence& figure) const {
  // A NaN relative error compares false and so counts as outside the tolerance; an error equal to
  // the tolerance is within it.
  return figure.RelativeError() <= tolerance;
}

void WriteConvergenceHeading(std::ostream& out, const ConvergenceStudy& study) {
  out << "Convergence of " << study.sheetPath;
  if (study.target)
    out << " on the target " << TargetText(*study.target);
  // These are the plan's levels and variants, which can exceed study.levels when the study was
  // interrupted.
  out << ": " << study.plan->levels << " levels, " << study.plan->variants.size() << " traces\n\n";
  out << "  Level  Refined      SRC_NZ  SRC_NPHI  FAN_NTH  FAN_DENS  Directions        Rays\n";
  for (const ConvergenceVariant& variant : study.plan->variants) {
    const Sampling& s = variant.sampled.sampling;
    // Level 0 is labelled as the sheet whatever its axis says; only higher levels name the axis
    // refined.
    out << "  " << PaddedTo(std::to_string(variant.level), 7)
        << PaddedTo(variant.level == 0 ? "the sheet" : AxisWords(variant.axis), 11)
        << RightAligned(std::to_string(s.SRC_NZ), 8) << RightAligned(std::to_string(s.SRC_NPHI), 10)
        << RightAligned(std::to_string(s.FAN_NTH), 9) << RightAligned(std::to_string(s.FAN_DENS), 10)
        << RightAligned(std::to_string(s.FAN_N), 12) << RightAligned(DecimalNumber(s.rays, 1), 12)
        << "\n";
  }
  for (const std::string& note : study.plan->Notes()) out << "Note: " << note << ".\n";
  out << "\n";
}

void WriteConvergenceText(std::ostream& out, const ConvergenceStudy& study) {
  for (const MeritFigure* chosen : study.chosen) {
    const FigureConvergence& figure = study.Of(*chosen);
    out << figure.figure->key;
    if (const char* unit = UnitText(figure.figure->unit); *unit)
      out << " (" << unit << ")";
    out << ": " << figure.figure->description << "\n";
    out << "  " << PaddedTo("level", kNameWidth);
    for (int level = 0; level < study.levels; ++level)
      out << RightAligned(std::to_string(level), kValueWidth);
    out << "  error of the sheet\n";
    WriteValuesRow(out, "all axes", figure.values, study.levels, "");
    // The NaN only fills slot 0, so that changes[level] is the step from the level before. Values
    // 10, 12, 12.5 give +2 under level 1 and +0.5 under level 2, with a blank under level 0.
    std::vector<double> changes = {NAN};
    for (size_t level = 1; level < figure.values.size(); ++level)
      changes.push_back(figure.values[level] - figure.values[level - 1]);
    out << "  " << PaddedTo("change", kNameWidth) << RightAligned("", kValueWidth);
    for (size_t level = 1; level < changes.size(); ++level)
      out << RightAligned(SignedText(changes[level]), kValueWidth);
    out << "\n";
    for (const AxisConvergence& axis : figure.axes)
      WriteValuesRow(out, AxisName(axis.axis), axis.values, study.levels,
                     SignedText(axis.error) + " (" + OrderWords(axis) + ")");
    out << "  Estimate " << ValueText(figure.estimate) << "; the sheet's sampling error "
        << SignedText(figure.error) << " (" << PercentText(figure.RelativeError())
        << " of the estimate)";
    if (figure.dominant)
      out << ", dominated by " << AxisName(*figure.dominant) << " (" << CellsOf(*figure.dominant)
          << ")";
    out << "\n\n";
  }
  // The verdicts form a second pass so that they stand together below the tables. A NaN error is
  // tested first, as a figure without an estimate would otherwise be reported as above the
  // tolerance.
  for (const MeritFigure* chosen : study.chosen) {
    const FigureConvergence& figure = study.Of(*chosen);
    out << figure.figure->key << ": "
        << (std::isnan(figure.error)
                ? "no estimate (the figure is not a number at some level)"
                : (study.WithinTolerance(figure) ? "within" : "above") +
                      std::string(" the tolerance of ") + PercentText(study.tolerance))
        << "\n";
  }
}

std::string ConvergenceJson(const ConvergenceStudy& study, bool interrupted,
                            const std::vector<std::string>& files) {
  Json json;
  json["sheet"] = study.sheetPath;
  // Without a target the key is left out, not written as null.
  if (study.target)
    json["target_mm"] = {{"width", study.target->width},
                         {"height", study.target->height},
                         {"centre_x", study.target->centreX},
                         {"centre_y", study.target->centreY}};
  json["levels"] = study.levels;
  json["tolerance"] = study.tolerance;
  Json samplings = Json::array();
  for (const ConvergenceVariant& variant : study.plan->variants)
    samplings.push_back(SamplingObject(variant));
  json["samplings"] = samplings;
  json["notes"] = study.plan->Notes();
  Json chosen = Json::array();
  // One chosen figure outside the tolerance makes this false for good; with no figure chosen it
  // stays true.
  bool within = true;
  for (const MeritFigure* figure : study.chosen) {
    chosen.push_back(figure->key);
    within = within && study.WithinTolerance(study.Of(*figure));
  }
  json["chosen"] = chosen;
  // Indexing by a JSON pointer creates the objects along its path, so a key whose pointer has
  // several parts ends up nested rather than as one flat name.
  Json figures = Json::object();
  for (const FigureConvergence& figure : study.figures)
    figures[PointerOf(figure.figure->key)] = FigureObject(figure);
  json["figures"] = figures;
  json["within_tolerance"] = within;
  json["interrupted"] = interrupted;
  json["files"] = files;
  // The ordered JSON type keeps insertion order, so the order of the assignments above is the
  // order in the output.
  return json.dump(2) + "\n";
}

// Row i pairs variants[i] with the plan's variant i, so both must be in the same order and
// variants must not be longer than the plan's list. A shorter list gives fewer rows.
std::string ConvergenceCsv(const ConvergenceStudy& study,
                           const std::vector<ReportFigures>& variants) {
  std::ostringstream csv;
  csv << "variant,level,refined,SRC_NZ,SRC_NPHI,FAN_NTH,FAN_DENS,directions,rays";
  for (const FigureConvergence& figure : study.figures) csv << "," << figure.figure->key;
  csv << "\r\n";
  for (size_t index = 0; index < variants.size(); ++index) {
    const ConvergenceVariant& variant = study.plan->variants[index];
    const Sampling& s = variant.sampled.sampling;
    csv << variant.Stem() << "," << variant.level << ","
        << variant.Refined() << ","
        << s.SRC_NZ << "," << s.SRC_NPHI << "," << s.FAN_NTH << "," << s.FAN_DENS << "," << s.FAN_N
        << "," << ExactNumber(s.rays);
    // Runs over the same list as the header line did, which keeps each value under its own key.
    for (const FigureConvergence& figure : study.figures)
      csv << "," << ExactNumber(figure.figure->of(variants[index]));
    csv << "\r\n";
  }
  return csv.str();
}

}  // namespace illumtrace::cli
