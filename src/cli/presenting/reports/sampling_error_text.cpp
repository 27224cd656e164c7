/*
 * Formats figures next to their values at one finer sampling level and the resulting error.
 * WriteSamplingErrors lists every figure in columns it pads itself; ConstraintErrorsText builds a
 * table of chosen figures and constraints through AlignedRows and repeats the constraints that
 * hold only within their error. Both open with a blank line, so they can follow other text
 * directly.
 */
#include "cli/presenting/reports/sampling_error_text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cli/presenting/text/aligned_rows.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

std::string NumberText(double value, int digits) {
  if (!std::isfinite(value))
    return "-";
  return ShortNumber(value, digits);
}

// Sets text flush right in a column. Text that fills the width still gets one space, so that
// neighbouring columns never touch: at width 12, three characters get nine spaces before them, and
// twelve characters come out as thirteen.
std::string PaddedLeft(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : " " + text;
}

std::string SignedNumber(double value) {
  std::string text = NumberText(value, 3);
  // Zero and NaN fail this test and get no sign.
  if (value > 0)
    text.insert(text.begin(), '+');
  return text;
}

// The figure's sampling error; none for a figure of the geometry (the lenses'
// edges), which the sampling does not change.
const FigureSamplingError* ErrorOf(const SheetSamplingErrors& errors, const MeritFigure& figure) {
  const auto found = std::find_if(errors.figures.begin(), errors.figures.end(),
                                  [&figure](const FigureSamplingError& error) {
                                    // Figures are matched by address, so both sides must point at
                                    // the same MeritFigure object; a copy with the same key is not
                                    // found.
                                    return error.figure == &figure;
                                  });
  // The pointer leads into errors.figures and holds only while that vector lives unchanged.
  return found == errors.figures.end() ? nullptr : &*found;
}

// The row of a figure: its key (or constraint), the design's value, the finer
// level's and the error, '-' where it has none.
std::vector<std::string> ErrorRow(const std::string& name, const FigureSamplingError* error,
                                  const std::string& flag) {
  // Five cells in either case, to match the heading row; the flag is dropped, as there is no error
  // to flag.
  if (error == nullptr)
    return {name, "-", "-", "-", ""};
  return {name, NumberText(error->value, 6), NumberText(error->finer, 6), SignedNumber(error->error),
          flag};
}

}  // namespace

std::string FinerLevelText(const Sampling& finer) {
  return "SRC_NZ " + std::to_string(finer.SRC_NZ) + ", SRC_NPHI " +
         std::to_string(finer.SRC_NPHI) + ", " + std::to_string(finer.FAN_N) + " directions";
}

void WriteSamplingErrors(std::ostream& out, const SheetSamplingErrors& errors) {
  out << "\nSampling error, from one finer level (" << FinerLevelText(errors.finerSampling)
      << "):\n";
  for (const std::string& note : errors.notes) out << "  (" << note << ")\n";
  // A first pass finds the longest key, which sets the width of the key column.
  size_t keyWidth = 0;
  for (const FigureSamplingError& error : errors.figures)
    keyWidth = std::max(keyWidth, std::string(error.figure->key).size());
  out << "  " << std::string(keyWidth, ' ') << PaddedLeft("value", 12) << PaddedLeft("finer", 12)
      << PaddedLeft("error", 12) << "\n";
  for (const FigureSamplingError& error : errors.figures) {
    const std::string key = error.figure->key;
    // keyWidth is at least the size of each key, so the unsigned subtraction cannot wrap. The
    // error is printed here without the plus sign that the constraint table gives it.
    out << "  " << key << std::string(keyWidth - key.size(), ' ')
        << PaddedLeft(NumberText(error.value, 6), 12) << PaddedLeft(NumberText(error.finer, 6), 12)
        << PaddedLeft(NumberText(error.error, 3), 12) << "\n";
  }
}

std::string ConstraintErrorsText(const std::string& design, const std::string& valueColumn,
                                 const std::vector<const MeritFigure*>& figures,
                                 const std::vector<Constraint>& constraints,
                                 const SheetSamplingErrors& errors) {
  std::string text = "\nSampling error of " + design + ", from one finer level (" +
                     FinerLevelText(errors.finerSampling) + "):\n";
  for (const std::string& note : errors.notes) text += "  (" + note + ")\n";
  // The last heading is empty: it stands over the flags.
  std::vector<std::vector<std::string>> rows{{"", valueColumn, "finer level", "sampling error", ""}};
  for (const MeritFigure* figure : figures)
    rows.push_back(ErrorRow(figure->key, ErrorOf(errors, *figure), ""));
  std::vector<std::string> flagged;
  for (const Constraint& constraint : constraints) {
    const FigureSamplingError* error = ErrorOf(errors, *constraint.figure);
    // A constraint on a figure without a sampling error is never flagged; the null test must come
    // first, as the call reads through the pointer.
    const bool within = error && constraint.HoldsOnlyWithin(error->value, error->error);
    if (within)
      flagged.push_back(constraint.Text());
    rows.push_back(ErrorRow(constraint.Text(), error, within ? "holds only within its error" : ""));
  }
  // The flag column is empty on most rows: no line ends in spaces.
  std::string table = AlignedRows(rows);
  // Each pass erases the one space right before a line end, so a line with three trailing spaces
  // takes three passes. The loop ends because every pass shortens the text.
  for (size_t end; (end = table.find(" \n")) != std::string::npos;) table.erase(end, 1);
  text += "\n" + table;
  // The flagged constraints are repeated in the order of their rows.
  for (const std::string& constraint : flagged)
    text += "\nFlagged: " + constraint +
            " holds only within its sampling error; a finer sampling may miss it.\n";
  return text;
}

}  // namespace illumtrace::cli
