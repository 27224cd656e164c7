#include "cli/presenting/sweep/sweep_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

#include "cli/reading/sweep/sweep_figures.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

using Cells = std::vector<std::string>;

Cells Heading(const SweepPlan& plan) {
  Cells heading{"variant"};
  for (const SweptCell& cell : plan.cells) heading.push_back(cell.name);
  for (const SweepFigure& figure : SweepFigures()) heading.emplace_back(figure.name);
  return heading;
}

Cells RowCells(const SweepPlan& plan, const SweepRow& row,
               const std::function<std::string(double)>& number) {
  Cells cells{std::to_string(row.variant + 1)};
  const std::vector<int> indices = plan.ValueIndices(row.variant);
  for (size_t c = 0; c < plan.cells.size(); ++c) cells.push_back(plan.cells[c].texts[indices[c]]);
  for (const double figure : row.figures) cells.push_back(number(figure));
  return cells;
}

std::string ExactNumber(double value) {
  if (!std::isfinite(value))
    return "";
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string TableNumber(double value) {
  return std::isfinite(value) ? ShortNumber(value, 6) : "-";
}

}  // namespace

std::string SweepCsv(const SweepPlan& plan, const std::vector<SweepRow>& rows) {
  std::vector<Cells> lines{Heading(plan)};
  for (const SweepRow& row : rows) lines.push_back(RowCells(plan, row, ExactNumber));
  std::string csv;
  for (const Cells& line : lines) {
    for (size_t c = 0; c < line.size(); ++c) csv += (c > 0 ? "," : "") + line[c];
    csv += "\r\n";
  }
  return csv;
}

void WriteSweepTable(std::ostream& out, const SweepPlan& plan, const std::vector<SweepRow>& rows) {
  std::vector<Cells> lines{Heading(plan)};
  for (const SweepRow& row : rows) lines.push_back(RowCells(plan, row, TableNumber));
  std::vector<size_t> widths(lines[0].size(), 0);
  for (const Cells& line : lines) {
    for (size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], line[c].size());
  }
  for (const Cells& line : lines) {
    for (size_t c = 0; c < line.size(); ++c)
      out << std::string(widths[c] - line[c].size() + (c > 0 ? 2 : 0), ' ') << line[c];
    out << "\n";
  }
}

}  // namespace illumtrace::cli
