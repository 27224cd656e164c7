#pragma once

// The figures of merit of a report as text: the list the command prints after
// the totals, the notes under the figures, and the quantities a comparison
// sets side by side. Every figure is named by its key.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/reading/reports/report_figures.h"
#include "cli/reading/reports/result_report.h"

namespace illumtrace::cli {

// A figure's value with its unit: ratios to three decimals, positions and
// widths to a hundredth of the cell size, weights in six significant digits;
// "at least" before a width measured to the map's edge, "-" for not a number.
std::string FigureValueText(const MeritFigure& figure, const ReportFigures& figures,
                            const ResultReport& report);

// The group a figure belongs to, the part of its key before the first dot:
// "target", "field", "ixy", "iuv", "iuv_p"; "" for the totals.
std::string_view FigureGroup(const MeritFigure& figure);

// The figures of a group as the command prints them: a heading line that says
// what they are taken over, then one line per figure, its key, its value and
// a few words; "no ray counted" in place of figures where the histogram holds
// none.
std::vector<std::string> FigureListLines(const ReportFigures& figures, const ResultReport& report,
                                         std::string_view group);

// The figures of the groups, for the notes under a figure: the heading, then
// "key value" pairs, a few to a line.
std::vector<std::string> FigureNoteLines(const ReportFigures& figures, const ResultReport& report,
                                         const std::vector<std::string_view>& groups);

// 'illumtrace help figures': every figure's key, what it is measured in,
// which way is better and its words.
void WriteFigureHelp(std::ostream& out);

// The three totals in one line, each as the report writes it.
std::string TotalsLine(const ResultReport& report);

// One number of a report, named as the command names it: a figure's key, or a
// cell size or the watched cell as the report's headings give them.
struct ReportQuantity {
  std::string name;
  double value;
  bool atLeast = false;  // only a lower bound: a field lit to the map's edge
};

// The cell sizes and the watched cell, then every figure of merit there is
// with or without the target, in the order of the table of figures.
std::vector<ReportQuantity> QuantitiesOf(const ResultReport& report, const ReportFigures& figures);

}  // namespace illumtrace::cli
