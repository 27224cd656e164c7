/*
 * Renders a tolerance study as text for the terminal and as CSV. ToleranceHeading describes the
 * study before any result, ToleranceFindings joins the sections that the outcome holds, and
 * TrialsCsv and SensitivityCsv write the raw numbers. Throughout, study.chosen maps a position
 * among the chosen figures to a column of the goal: figures, nominal values and censored flags are
 * indexed by column, while changes, root-sum-squares and spreads are indexed by position. Small
 * helpers shared by the tables or by the CSV writers settle how bounds, signs and values that are
 * not finite appear.
 */
#include "cli/presenting/tolerance/tolerance_text.h"

#include <cmath>
#include <string_view>

#include "cli/presenting/text/aligned_rows.h"
#include "cli/reading/merit/target.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

// The value for a table, after ≥ where it is only a lower bound.
std::string TableNumber(double value, bool atLeast = false) {
  // A value that is not finite becomes '-' without the sign, whatever the flag says.
  return std::isfinite(value) ? (atLeast ? std::string(kAtLeastSign) : "") + ShortNumber(value, 6)
                              : "-";
}

// A change from a nominal value, either of them perhaps only a lower bound: at
// least the change where the new value is one, at most it where the nominal is
// one, and nothing to say where both are.
std::string Change(double value, bool atLeast, bool nominalAtLeast) {
  // With an exact nominal of 100 and a new value of at least 120, the change is at least +20. With
  // a nominal of at least 100 and an exact new value of 90, it is at most -10. With both only
  // bounds, the difference could lie anywhere.
  if (!std::isfinite(value) || (atLeast && nominalAtLeast))
    return "-";
  const std::string_view sign = atLeast ? kAtLeastSign : nominalAtLeast ? "\xe2\x89\xa4" : "";  // ≤
  return std::string(sign) + (value > 0 ? "+" : "") + ShortNumber(value, 4);
}

// Adds a figure's value and, for one that may be only a bound, its column
// KEY.bound, as CSV fields.
void AddFigureFields(std::string& csv, const MeritFigure& figure, double value, bool atLeast) {
  csv += ',';
  csv += ExactNumber(value);
  // The test is on the figure, not on this value: the field is written empty where the value is
  // exact, so that each row has as many fields as the heading. AddFigureHeading has to make the
  // same test.
  if (MayBeBound(figure)) {
    csv += ',';
    csv += atLeast ? kAtLeastWord : std::string_view();
  }
}

// Adds the heading fields of a figure's value and, if it may be a bound, KEY.bound.
void AddFigureHeading(std::string& csv, const MeritFigure& figure) {
  csv += ',';
  csv += figure.key;
  if (MayBeBound(figure)) {
    csv += ',';
    csv += figure.key;
    csv += kBoundColumnSuffix;
  }
}

// Adds the plus that a positive number lacks; a negative one brings its own minus. The deviation
// of a relative tolerance is already in percent, so 2.5 reads +2.5%.
std::string DeviationText(const Tolerance& tolerance, double deviation) {
  return std::string(deviation > 0 ? "+" : "") + ShortNumber(deviation, 6) +
         (tolerance.relative ? "%" : "");
}

// Takes a fraction, so 0.125 reads 12.5 %.
std::string Percent(double share) {
  return ShortNumber(share * 100, 4) + " %";
}

// Takes a position among the chosen figures, not a column: with chosen = {2, 5}, f = 1 gives
// columns[5].
const MeritFigure& Chosen(const ToleranceStudy& study, size_t f) {
  return *study.goal.columns[study.chosen[f]];
}

// Builds a heading row, the nominal values, a row for each entry and the root-sum-squares, then
// names the worst offenders beneath. Value cells are added in the order of study.chosen in each
// row, which is what keeps them under their headings.
std::string SensitivityTable(const ToleranceStudy& study, const Sensitivity& sensitivity) {
  std::vector<std::vector<std::string>> rows{{"tolerance", "limit"}};
  for (size_t f = 0; f < study.chosen.size(); ++f) rows[0].push_back(Chosen(study, f).key);
  rows.push_back({"nominal", ""});
  for (const size_t column : study.chosen)
    rows.back().push_back(
        TableNumber(sensitivity.nominal[column], sensitivity.nominalCensored[column] != 0));
  for (const SensitivityEntry& entry : sensitivity.entries) {
    const Tolerance& tolerance = study.tolerances.tolerances[entry.tolerance];
    // The name stands only on the low limit's row, so a tolerance's high entry has to follow its
    // low one for the table to read correctly.
    rows.push_back({entry.high ? "" : tolerance.name, DeviationText(tolerance, entry.deviation)});
    for (size_t f = 0; f < study.chosen.size(); ++f)
      rows.back().push_back(Change(entry.changes[f], entry.censored[study.chosen[f]] != 0,
                                   sensitivity.nominalCensored[study.chosen[f]] != 0));
  }
  rows.push_back({"root-sum-square", ""});
  for (const double rss : sensitivity.rss) rows.back().push_back(ShortNumber(rss, 4));
  std::string text =
      std::string("Sensitivity: each tolerance at its limits alone, the change from nominal\n") +
      AlignedRows(rows);
  // sortedBy is a position among the chosen figures, whereas the offenders are indices into the
  // tolerances, printed in the order they come.
  text += std::string("Worst offenders for ") +
          std::string(Chosen(study, sensitivity.sortedBy).key) + ":";
  for (size_t o = 0; o < sensitivity.offenders.size(); ++o)
    text += std::string(o > 0 ? "; " : " ") +
            study.tolerances.tolerances[sensitivity.offenders[o]].name;
  return text + "\n";
}

// The caller must have checked that study.inverse is set, as its text goes into the title. A limit
// of 0.5 on a relative tolerance reads ±0.5%, and gets >= in front when the search found it beyond
// reach.
std::string InverseTable(const ToleranceStudy& study, const ToleranceOutcome& outcome) {
  std::vector<std::vector<std::string>> rows{{"tolerance", "given", "largest"}};
  for (const auto& [t, found] : outcome.inverse) {
    const Tolerance& tolerance = study.tolerances.tolerances[t];
    rows.push_back({tolerance.name, tolerance.limitsText,
                    std::string(found.beyondReach ? ">= " : "") + "\xc2\xb1" +
                        ShortNumber(found.limit, 6) + (tolerance.relative ? "%" : "")});
  }
  return std::string("Inverse sensitivity: the largest symmetric limit that keeps ") +
         study.inverse->Text() + "\n" + AlignedRows(rows);
}

// The sensitivity may be null, when it was not computed; the nominal column then shows '-' in each
// row, as the nominal values come from there.
std::string MonteCarloText(const ToleranceStudy& study, const Sensitivity* sensitivity,
                           const MonteCarlo& monteCarlo) {
  std::string text = std::string("Monte-Carlo: ") + std::to_string(monteCarlo.trials.size()) +
                     " of " + std::to_string(study.trials) + " trials, seed " +
                     std::to_string(study.seed);
  if (study.compensators) {
    text += ", each compensated by";
    for (const SpaceCell& cell : study.compensators->cells)
      text += std::string(" ") + cell.name + " (" + ExactNumber(cell.low) + " to " +
              ExactNumber(cell.high) + ")";
  }
  text += "\n";
  std::vector<std::vector<std::string>> rows{
      {"figure", "nominal", "mean", "sd", "2.3 %", "50 %", "97.7 %"}};
  for (size_t f = 0; f < study.chosen.size(); ++f) {
    const FigureSpread& spread = monteCarlo.spreads[f];
    const size_t column = study.chosen[f];
    // One flag per chosen figure covers the mean and the percentiles. The standard deviation is
    // printed without the sign, because values known only as lower bounds do not bound their
    // spread from below.
    const bool bounded = monteCarlo.bounded[f] != 0;
    rows.push_back({Chosen(study, f).key,
                    sensitivity ? TableNumber(sensitivity->nominal[column],
                                              sensitivity->nominalCensored[column] != 0)
                                : "-",
                    TableNumber(spread.mean, bounded), TableNumber(spread.sd),
                    TableNumber(spread.p2_3, bounded), TableNumber(spread.p50, bounded),
                    TableNumber(spread.p97_7, bounded)});
  }
  text += AlignedRows(rows);
  if (!study.goal.constraints.empty()) {
    const Yield& yield = monteCarlo.yield;
    text += std::string("Yield: ") + std::to_string(yield.met) + " of " +
            std::to_string(yield.trials) + " trials meet every constraint, " +
            Percent(yield.share) + " (95 % interval " + Percent(yield.low) + " to " +
            Percent(yield.high) + ")\n";
  }
  // Negative when there is no worst trial. The index counts from 0 and serves as the key, while
  // the text counts from 1.
  if (monteCarlo.worst >= 0) {
    const Evaluation& worst = monteCarlo.trials.at(monteCarlo.worst);
    text += std::string("Worst trial: ") + std::to_string(monteCarlo.worst + 1) + ",";
    for (size_t f = 0; f < study.chosen.size(); ++f)
      text +=
          std::string(" ") + std::string(Chosen(study, f).key) + " " +
          TableNumber(worst.score.figures[study.chosen[f]], worst.score.IsBound(study.chosen[f]));
    text += "\n";
  }
  return text;
}

}  // namespace

// Lists the study's goal and then a table of the tolerances. The cells that each tolerance moves
// are gathered apart from the table and joined to its finished lines, so that their long texts
// neither widen a column nor get aligned right.
std::string ToleranceHeading(const std::string& sheetPath, const ToleranceStudy& study) {
  std::string text = std::string("Tolerance analysis of ") + sheetPath + ": " +
                     std::to_string(study.tolerances.tolerances.size()) + " tolerances\n";
  if (study.goal.target)
    text += std::string("  on the target ") + TargetText(*study.goal.target) + "\n";
  if (study.goal.cone)
    text += std::string("  in the cone ") + ConeText(*study.goal.cone) + "\n";
  text += "  figures:";
  for (size_t f = 0; f < study.chosen.size(); ++f)
    text += std::string(f > 0 ? ", " : " ") + std::string(Chosen(study, f).key);
  text += "\n";
  for (const Constraint& constraint : study.goal.constraints)
    text += std::string("  subject to ") + constraint.Text() + "\n";
  std::vector<std::vector<std::string>> rows{{"tolerance", "limits", "distribution"}};
  // Runs parallel to rows, the heading included: each row added to one needs an entry in the
  // other.
  std::vector<std::string> cells{"cells"};
  for (size_t t = 0; t < study.tolerances.tolerances.size(); ++t) {
    const Tolerance& tolerance = study.tolerances.tolerances[t];
    rows.push_back(
        {tolerance.name, tolerance.limitsText, DistributionName(tolerance.distribution)});
    std::string named;
    // cellsOf[t] holds indices into the shared list of cells. The separator goes in before each
    // cell but the first, giving for instance "A 1 mm; B 2" where the second has no unit.
    for (const size_t c : study.tolerances.cellsOf[t]) {
      const SpaceCell& cell = study.tolerances.space.cells[c];
      named += named.empty() ? "" : "; ";
      named += cell.meaning + " " + ExactNumber(cell.sheetValue);
      named += cell.unit.empty() ? "" : " " + cell.unit;
    }
    cells.push_back(std::move(named));
  }
  // Each tolerance's cells after its row, as they come.
  text += "\n";
  const std::string table = AlignedRows(rows);
  size_t row = 0;
  // AlignedRows ends each row with a newline, so each pass takes one row's line and row steps
  // through cells in time with it. A newline inside a cell would upset that count.
  for (size_t start = 0, end; (end = table.find('\n', start)) != std::string::npos; start = end + 1)
    text += table.substr(start, end - start) + "  " + cells[row++] + "\n";
  return text;
}

// Joins the sections in a fixed order, each after a blank line, and returns an empty string when
// there is nothing to report. The tests here are what InverseTable relies on before it reads
// study.inverse.
std::string ToleranceFindings(const ToleranceStudy& study, const ToleranceOutcome& outcome) {
  std::string text;
  const Sensitivity* sensitivity = outcome.sensitivity ? &*outcome.sensitivity : nullptr;
  if (sensitivity)
    text += std::string("\n") + SensitivityTable(study, *sensitivity);
  if (study.inverse && !outcome.inverse.empty())
    text += std::string("\n") + InverseTable(study, outcome);
  if (outcome.monteCarlo && !outcome.monteCarlo->trials.empty())
    text += std::string("\n") + MonteCarloText(study, sensitivity, *outcome.monteCarlo);
  return text;
}

// Works out the tolerances' cell texts again from the trial's number, counted from 0, and appends
// the texts kept with the evaluation. TrialsCsv depends on this order, as its heading names the
// tolerances' cells first and the compensators' after them.
std::vector<std::string> TrialTexts(const ToleranceStudy& study, int64_t trial,
                                    const Evaluation& evaluation) {
  std::vector<std::string> texts = study.tolerances.BuildTexts(study.TrialDeviations(trial));
  texts.insert(texts.end(), evaluation.texts.begin(), evaluation.texts.end());
  return texts;
}

// Writes one line per trial, with the cell texts, the figures of all the goal's columns and not
// just the chosen ones, and whether the trial was feasible. Heading and rows walk the same lists
// in the same order; a change to one needs the same change in the other.
std::string TrialsCsv(const ToleranceStudy& study, const MonteCarlo& monteCarlo) {
  std::string csv = "trial";
  const auto field = [&csv](std::string_view text) {
    csv += ',';
    csv += text;
  };
  for (const SpaceCell& cell : study.tolerances.space.cells) field(cell.name);
  if (study.compensators) {
    for (const SpaceCell& cell : study.compensators->cells) field(cell.name);
  }
  for (const MeritFigure* figure : study.goal.columns) AddFigureHeading(csv, *figure);
  csv += ",met\r\n";
  for (const auto& [trial, evaluation] : monteCarlo.trials) {
    // Only the printed number counts from 1; TrialTexts needs the original index to get the same
    // deviations.
    csv += std::to_string(trial + 1);
    for (const std::string& text : TrialTexts(study, trial, evaluation)) field(text);
    const Score& score = evaluation.score;
    for (size_t column = 0; column < study.goal.columns.size(); ++column)
      AddFigureFields(csv, *study.goal.columns[column], score.figures[column],
                      score.IsBound(column));
    csv += evaluation.score.feasible ? ",yes\r\n" : ",no\r\n";
  }
  return csv;
}

// Each chosen figure takes its value, a bound field if it may be one, and its change, in the
// heading, the nominal row and the entries alike.
std::string SensitivityCsv(const ToleranceStudy& study, const Sensitivity& sensitivity) {
  std::string csv = "tolerance,limit,deviation";
  const auto field = [&csv](std::string_view text) {
    csv += ',';
    csv += text;
  };
  for (size_t f = 0; f < study.chosen.size(); ++f) {
    AddFigureHeading(csv, Chosen(study, f));
    // The key is appended without a comma, so that it completes this field instead of starting
    // another.
    field("change of ");
    csv += Chosen(study, f).key;
  }
  // The nominal row has an empty limit and a deviation of 0.
  csv += "\r\nnominal,,0";
  for (const size_t column : study.chosen) {
    AddFigureFields(csv, *study.goal.columns[column], sensitivity.nominal[column],
                    sensitivity.nominalCensored[column] != 0);
    // An empty change keeps the following figures under their own headings.
    field("");
  }
  csv += "\r\n";
  for (const SensitivityEntry& entry : sensitivity.entries) {
    // A group's name holds commas: quoted, as a CSV field with commas is.
    const std::string& name = study.tolerances.tolerances[entry.tolerance].name;
    csv += name.find(',') == std::string::npos ? name : '"' + name + '"';
    field(entry.high ? "high" : "low");
    field(ExactNumber(entry.deviation));
    for (size_t f = 0; f < study.chosen.size(); ++f) {
      const size_t column = study.chosen[f];
      AddFigureFields(csv, Chosen(study, f), entry.figures[column], entry.censored[column] != 0);
      // Indexed by position, unlike the figure and its flag just above, which go by column.
      field(ExactNumber(entry.changes[f]));
    }
    csv += "\r\n";
  }
  return csv;
}

}  // namespace illumtrace::cli
