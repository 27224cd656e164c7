/*
 * Lays the results of a tolerance analysis out as tables, subsections and paragraphs handed to one
 * PageFlow. WriteTolerancePages opens the section and calls the writers in reading order; they
 * change nothing but the flow, so the order of calls is the order on paper. Figures are looked up
 * by key in the order of results.figures, which keeps the tables in step with one another.
 */
#include "cli/presenting/review/tolerance_pages.h"

#include <cmath>
#include <string>

#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

// NaN and the infinities become "-", so a value that could not be worked out still fills its cell.
std::string Number(double value) {
  return std::isfinite(value) ? ShortNumber(value, 6) : "-";
}

// An absent key gives "-" as well, so a row keeps its number of cells whatever the map holds.
std::string ValueOf(const FigureValues& values, const std::string& key) {
  const auto found = values.find(key);
  return found == values.end() ? "-" : Number(found->second);
}

void WriteTolerances(PageFlow& flow, const ToleranceResults& results) {
  TextTable tolerances;
  tolerances.rows.push_back({"Tolerance", "Low", "High", "Relative", "Distribution"});
  // One entry for each column of the heading row; a column added to the rows needs its entry here
  // too.
  tolerances.rightAligned = {false, true, true, false, false};
  for (const auto& tolerance : results.tolerances)
    tolerances.rows.push_back({tolerance.name, Number(tolerance.low), Number(tolerance.high),
                               tolerance.relative ? "yes" : "no", tolerance.distribution});
  flow.Table(tolerances);
  for (const auto& cell : results.compensators)
    flow.Paragraph("Compensator " + cell.cell + ", from " + Number(cell.low) + " to " +
                   Number(cell.high) + ".");
  for (const std::string& constraint : results.constraints)
    flow.Paragraph("Constraint " + constraint + ".");
}

void WriteSensitivity(PageFlow& flow, const ToleranceResults& results) {
  flow.Subsection("Nominal figures and root sum of squares");
  TextTable nominal;
  nominal.rows.push_back({"Figure", "Nominal", "RSS change"});
  nominal.rightAligned = {false, true, true};
  // A figure with a nominal value but no entry in rss keeps its row, with "-" for the change.
  for (const std::string& key : results.figures)
    nominal.rows.push_back({key, ValueOf(results.nominal, key), ValueOf(results.rss, key)});
  flow.Table(nominal);
  flow.Subsection("Sensitivity: each figure's change at each tolerance's limits");
  TextTable changes;
  changes.rows.push_back({"Tolerance", "Limit", "Offset"});
  changes.rightAligned = {false, false, true};
  // The figures become columns here, so the table's width depends on the results: with two figures
  // it has 3 + 2 = 5 columns. Heading and alignment grow together.
  for (const std::string& key : results.figures) {
    changes.rows[0].push_back(key);
    changes.rightAligned.push_back(true);
  }
  for (const auto& row : results.sensitivity) {
    std::vector<std::string> cells{row.tolerance, row.limit, Number(row.offset)};
    // Follows results.figures and not the map's own order, so that a change lands under its key's
    // heading; a missing one leaves "-" and does not shift the cells after it.
    for (const std::string& key : results.figures) cells.push_back(ValueOf(row.changes, key));
    changes.rows.push_back(cells);
  }
  flow.Table(changes);
  // Without inverse results the heading is left out together with the table.
  if (!results.inverse.empty()) {
    flow.Subsection("The tolerance that each constraint allows");
    TextTable inverse;
    inverse.rows.push_back({"Tolerance", "Constraint", "Largest offset kept"});
    inverse.rightAligned = {false, false, true};
    for (const auto& row : results.inverse)
      inverse.rows.push_back({row.tolerance, row.constraint, Number(row.limit)});
    flow.Table(inverse);
  }
}

void WriteMonteCarlo(PageFlow& flow, const ToleranceResults::MonteCarlo& trials,
                     const ToleranceResults& results) {
  flow.Subsection("Monte Carlo trials");
  // The yield and its interval are printed unscaled, as they stand in the results. The count met
  // is set against the trials done, not those asked for, and both totals are given as they may
  // differ.
  flow.Paragraph("Yield " + Number(trials.share) + " (95 % interval " + Number(trials.low) +
                 " to " + Number(trials.high) + "): " + std::to_string(trials.met) + " of " +
                 std::to_string(trials.done) + " trials done meet the constraints (" +
                 std::to_string(trials.trials) + " asked for, seed " + std::to_string(trials.seed) +
                 ").");
  TextTable spread;
  spread.rows.push_back({"Figure", "Mean", "Standard deviation", "2.3 %", "Median", "97.7 %"});
  spread.rightAligned = {false, true, true, true, true, true};
  for (const std::string& key : results.figures) {
    const auto found = trials.distributions.find(key);
    // A figure without a distribution gets no row at all, unlike in the nominal table, where it
    // would show "-".
    if (found == trials.distributions.end())
      continue;
    // In a normal distribution the 2.3 % and 97.7 % points lie about two standard deviations
    // either side of the mean, so a reader can see a skewed spread by comparing the columns.
    const auto& d = found->second;
    spread.rows.push_back(
        {key, Number(d.mean), Number(d.sd), Number(d.p2_3), Number(d.p50), Number(d.p97_7)});
  }
  flow.Table(spread);
  if (!trials.worst.empty()) {
    flow.Subsection("The worst trial: trial " + std::to_string(trials.worstTrial));
    TextTable worst;
    worst.rows.push_back({"Figure", "Worst trial", "Nominal"});
    worst.rightAligned = {false, true, true};
    for (const std::string& key : results.figures)
      worst.rows.push_back({key, ValueOf(trials.worst, key), ValueOf(results.nominal, key)});
    flow.Table(worst);
  }
}

}  // namespace

void WriteTolerancePages(PageFlow& flow, const ToleranceResults& results) {
  flow.Section("Tolerance analysis");
  flow.Paragraph("Of the sheet " + results.sheet + ".");
  WriteTolerances(flow, results);
  WriteSensitivity(flow, results);
  // The trials are optional: tested here, before the dereference, so WriteMonteCarlo can take them
  // by reference.
  if (results.monteCarlo)
    WriteMonteCarlo(flow, *results.monteCarlo, results);
}

}  // namespace illumtrace::cli
