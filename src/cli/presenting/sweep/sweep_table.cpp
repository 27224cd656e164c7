/*
 * Puts a sweep's variants into text, as a CSV with all the figures and as a padded table with a
 * chosen few. Both first build lines of cells, the heading and then one line per row, so lines[r +
 * 1] belongs to rows[r], and the sampling errors are appended to finished lines. A column number
 * means the same place in figures.columns and in a row's figures, censored and errors. The heading
 * and the cells are built by separate functions that must add columns under the same conditions.
 */
#include "cli/presenting/sweep/sweep_table.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <string_view>

#include "cli/reading/converge/sampling_error.h"
#include "cli/shared/number_text.h"
#include "cli/shared/text_width.h"

namespace illumtrace::cli {

namespace {

using Cells = std::vector<std::string>;

// What the terminal shows with a target, and without one.
constexpr std::string_view kShownOnTarget[] = {"ratio", "target.efficiency",
                                               "target.nine_point.min_max", "target.cells.cv"};
// The order here is the order of the printed columns; ShownSweepColumns looks up the keys' indices
// and adds the plotted figure where it is not among them.
constexpr std::string_view kShownOfField[] = {"ratio", "field.width_mm", "field.height_mm",
                                              "field.uniformity.min_max", "field.uniformity.cv"};

// With `bounds`, the CSV's: a column KEY.bound after each figure that may be
// only a bound.
Cells Heading(const SweepPlan& plan, const SweepFigures& figures,
              const std::vector<size_t>& columns, bool bounds) {
  Cells heading{"variant"};
  for (const SweptCell& cell : plan.cells) heading.push_back(cell.name);
  for (const size_t column : columns) {
    heading.emplace_back(figures.columns[column]->key);
    // The terminal table passes false, as it marks a bound by a sign in front of the number and
    // needs no column for it.
    if (bounds && MayBeBound(*figures.columns[column]))
      heading.push_back(std::string(figures.columns[column]->key) + std::string(kBoundColumnSuffix));
  }
  return heading;
}

// The flags may be fewer than the figures, or none at all; a figure without a flag counts as not
// censored.
bool IsCensored(const SweepRow& row, size_t column) {
  return column < row.censored.size() && row.censored[column] != 0;
}

Cells CsvCells(const SweepPlan& plan, const SweepFigures& figures, const SweepRow& row) {
  // Variants count from 0 in the rows and from 1 in the output.
  Cells cells{std::to_string(row.variant + 1)};
  const std::vector<int> indices = plan.ValueIndices(row.variant);
  for (size_t c = 0; c < plan.cells.size(); ++c) cells.push_back(plan.cells[c].texts[indices[c]]);
  for (size_t column = 0; column < figures.columns.size(); ++column) {
    cells.push_back(ExactNumber(row.figures[column]));
    // The cell is added even when it is empty, since Heading has made a column under the same
    // test; leaving it out would shift the figures after it.
    if (MayBeBound(*figures.columns[column]))
      cells.emplace_back(IsCensored(row, column) ? kAtLeastWord : "");
  }
  return cells;
}

Cells TableCells(const SweepPlan& plan, const SweepRow& row, const std::vector<size_t>& columns) {
  Cells cells{std::to_string(row.variant + 1)};
  const std::vector<int> indices = plan.ValueIndices(row.variant);
  for (size_t c = 0; c < plan.cells.size(); ++c) cells.push_back(plan.cells[c].texts[indices[c]]);
  for (const size_t column : columns) {
    const double value = row.figures[column];
    // Finiteness is tested first, so a censored figure that is not a number shows a plain "-"
    // without the sign.
    cells.push_back(!std::isfinite(value) ? "-"
                    : IsCensored(row, column)
                        ? std::string(kAtLeastSign) + ShortNumber(value, 6)
                        : ShortNumber(value, 6));
  }
  return cells;
}

std::string ErrorNumber(double value) {
  return std::isfinite(value) ? ShortNumber(value, 3) : "-";
}

// One row with errors is enough for the columns to appear; rows without them are then filled
// through ErrorAt, which keeps the lines equally long.
bool HoldErrors(const std::vector<SweepRow>& rows) {
  return std::any_of(rows.begin(), rows.end(), [](const SweepRow& row) {
    return !row.errors.empty();
  });
}

// A row's sampling error of the column, not a number where it has none.
double ErrorAt(const SweepRow& row, size_t column) {
  return column < row.errors.size() ? row.errors[column] : NAN;
}

}  // namespace

std::string SweepCsv(const SweepPlan& plan, const SweepFigures& figures,
                     const std::vector<SweepRow>& rows) {
  std::vector<size_t> columns(figures.columns.size());
  // The indices 0, 1, 2 and so on, so that Heading names the figures in the order in which
  // CsvCells writes them.
  for (size_t column = 0; column < columns.size(); ++column) columns[column] = column;
  std::vector<Cells> lines{Heading(plan, figures, columns, true)};
  for (const SweepRow& row : rows) lines.push_back(CsvCells(plan, figures, row));
  // The error columns go after the others, so those keep their places whether or not errors were
  // sampled.
  if (HoldErrors(rows)) {
    for (size_t column = 0; column < columns.size(); ++column) {
      // Skips the heading and the cells together, so a figure that does not converge takes up no
      // column.
      if (!Converges(*figures.columns[column]))
        continue;
      lines[0].push_back(std::string(figures.columns[column]->key) + ".sampling_error");
      for (size_t r = 0; r < rows.size(); ++r)
        lines[r + 1].push_back(ExactNumber(ErrorAt(rows[r], column)));
    }
  }
  std::string csv;
  for (const Cells& line : lines) {
    // The comma goes before each cell but the first, so a line has none at its end; CRLF ends
    // every line, the last included.
    for (size_t c = 0; c < line.size(); ++c) csv += (c > 0 ? "," : "") + line[c];
    csv += "\r\n";
  }
  return csv;
}

std::vector<size_t> ShownSweepColumns(const SweepFigures& figures) {
  std::vector<size_t> shown;
  // The two lists differ in length and so in type; making one a span lets the other convert to it,
  // which the conditional needs.
  for (const std::string_view key :
       figures.target ? std::span<const std::string_view>(kShownOnTarget) : kShownOfField)
    shown.push_back(figures.IndexOf(key));
  // The plotted figure must be in the table, since the sampling error that WriteSweepTable adds is
  // that figure's; the search keeps it from appearing twice.
  if (std::find(shown.begin(), shown.end(), figures.plotted) == shown.end())
    shown.push_back(figures.plotted);
  return shown;
}

void WriteSweepTable(std::ostream& out, const SweepPlan& plan, const SweepFigures& figures,
                     const std::vector<SweepRow>& rows) {
  const std::vector<size_t> columns = ShownSweepColumns(figures);
  if (const std::string takenOn = SweepFiguresTakenOn(figures); !takenOn.empty())
    out << "Figures " << takenOn << "\n";
  std::vector<Cells> lines{Heading(plan, figures, columns, false)};
  for (const SweepRow& row : rows) lines.push_back(TableCells(plan, row, columns));
  if (HoldErrors(rows)) {
    lines[0].emplace_back("sampling_error");
    for (size_t r = 0; r < rows.size(); ++r)
      lines[r + 1].push_back(ErrorNumber(ErrorAt(rows[r], figures.plotted)));
  }
  // Sized by the heading and indexed by the cells of the other lines, which must not be longer
  // than it.
  std::vector<size_t> widths(lines[0].size(), 0);
  for (const Cells& line : lines) {
    // Measured by DisplayWidth and not by bytes, as the two differ for characters outside ASCII.
    // The padding below must use the same measure, or its unsigned subtraction could wrap round.
    for (size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], DisplayWidth(line[c]));
  }
  for (const Cells& line : lines) {
    // Aligns to the right with two spaces between columns: "12.5" in a later column of width 7
    // gets 7 - 4 + 2 = 5 spaces in front.
    for (size_t c = 0; c < line.size(); ++c)
      out << std::string(widths[c] - DisplayWidth(line[c]) + (c > 0 ? 2 : 0), ' ') << line[c];
    out << "\n";
  }
}

}  // namespace illumtrace::cli
