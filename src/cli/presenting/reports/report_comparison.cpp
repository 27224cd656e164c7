/*
 * Compares two report files and prints the outcome as a table, three difference maps and a closing
 * verdict, or as one JSON object. CompareReports drives the rest: it settles the options, reads
 * both files, computes the figures of merit from the reports as read, and subtracts normalised
 * copies to get the maps. The same maps feed the figure files and the terminal drawing. The table
 * takes its rows from QuantitiesOf, once for A and once for B, and pairs them by position. The
 * verdict and the return value come from the raw bytes of the files, not from the numbers.
 */
#include "cli/presenting/reports/report_comparison.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <memory>

#include "cli/presenting/pictures/draw_heat_map.h"
#include "cli/presenting/reports/report_figure_text.h"
#include "cli/presenting/reports/report_json.h"
#include "cli/presenting/reports/report_maps.h"
#include "cli/reading/merit/target.h"
#include "cli/reading/reports/report_difference.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

constexpr int kNameWidth = 27;
constexpr size_t kValueWidth = 15;

// Right-aligned in its column, every number in seven significant digits, after
// `sign` ("≥" before a bound); "-" for not a number.
std::string TableNumber(double value, std::string_view sign = "") {
  char text[64];
  std::snprintf(text, sizeof text, "%.7g", value);
  const std::string shown = std::isnan(value) ? "-" : std::string(sign) + text;
  // A sign is taken to be one column wide but three bytes long in UTF-8, hence the 2 taken off.
  // With "≥" and 0.5 the text has 6 bytes and 4 columns, so 11 spaces bring it to 15. A sign of
  // another byte length would shift the column.
  const size_t columns = std::isnan(value) || sign.empty() ? shown.size() : shown.size() - 2;
  // A number that fills the column or more still gets one space, so neighbouring values stay
  // apart.
  return std::string(columns < kValueWidth ? kValueWidth - columns : 1, ' ') + shown;
}

// B - A where either is only a lower bound: at least the difference where B is
// one, at most it where A is one, and nothing to say where both are.
std::string DifferenceText(const ReportQuantity& a, const ReportQuantity& b) {
  // With A at least 3 and B at least 5 the difference could be anything, so NaN is passed on and
  // comes out as "-".
  if (a.atLeast && b.atLeast)
    return TableNumber(std::numeric_limits<double>::quiet_NaN());
  // If A is at least 3 and B is 5, B - A is at most 2, so a bound on A turns the sign round to
  // "≤"; a bound on B keeps "≥".
  return TableNumber(b.value - a.value,
                     b.atLeast ? kAtLeastSign : a.atLeast ? "\xe2\x89\xa4" : "");  // ≤
}

// Rows are paired by index and the loop counts the rows of `first`, so both reports must yield the
// same quantities in the same order. CompareReports passes figures computed with the same target.
void WriteTable(std::ostream& out, const ResultReport& a, const ReportFigures& figuresA,
                const ResultReport& b, const ReportFigures& figuresB) {
  const std::vector<ReportQuantity> first = QuantitiesOf(a, figuresA);
  const std::vector<ReportQuantity> second = QuantitiesOf(b, figuresB);
  out << std::string(kNameWidth, ' ') << std::string(kValueWidth - 1, ' ') << "A"
      << std::string(kValueWidth - 1, ' ') << "B" << std::string(kValueWidth - 5, ' ') << "B - A\n";
  for (size_t index = 0; index < first.size(); ++index) {
    const std::string& name = first[index].name;
    // The length is cast to int so that a name longer than 27 gives a negative difference, which
    // max lifts to one space; an unsigned subtraction would wrap to a huge count.
    out << name << std::string(std::max<int>(1, kNameWidth - static_cast<int>(name.size())), ' ')
        << TableNumber(first[index].value, first[index].atLeast ? kAtLeastSign : "")
        << TableNumber(second[index].value, second[index].atLeast ? kAtLeastSign : "")
        << DifferenceText(first[index], second[index]) << "\n";
  }
}

const char* NormalisationWord(Normalisation normalisation) {
  switch (normalisation) {
    case Normalisation::kTotal:
      return "total";
    case Normalisation::kTarget:
      return "target";
    case Normalisation::kNone:
      break;
  }
  return "none";
}

}  // namespace

Normalisation NormalisationOf(const CommandLine& line) {
  const std::optional<std::string> word = line.Value(kNormaliseOption);
  if (!word)
    return Normalisation::kNone;
  if (*word == "total")
    return Normalisation::kTotal;
  if (*word != "target")
    throw UsageError("--normalise takes total or target, not '" + *word + "'");
  // The target must be given as well; its absence is reported here, which CompareReports reaches
  // before it opens a report.
  if (!line.Value(kTargetOption))
    throw UsageError("--normalise target needs --target WxH");
  return Normalisation::kTarget;
}

std::array<HeatMap, 3> DifferenceMapsOf(const ResultReport& difference, bool sameWatchedCell,
                                        Normalisation normalisation) {
  std::array<HeatMap, 3> maps = HeatMapsOf(difference, ScaleKind::kDiverging);
  for (HeatMap& map : maps) {
    map.caption = "difference B - A; " + map.caption;
    map.valueName = "B - A, ray weight per cell";
    if (normalisation != Normalisation::kNone)
      map.valueName = "B - A, share of each one's launched weight per cell";
    // Overrides the name set just above for IXY alone; under kTarget the two direction maps keep
    // the launched-weight name.
    if (normalisation == Normalisation::kTarget && map.name == "IXY")
      map.valueName = "B - A, irradiance / each one's mean on the target";
    map.emptyNote = "no difference in any cell";
    // A mark already off stays off; one that is on survives only if both reports watch the same
    // cell, since one mark cannot stand for two cells.
    map.marksWatchedCell = map.marksWatchedCell && sameWatchedCell;
  }
  return maps;
}

std::array<HeatMapFigure, 3> DifferenceFiguresOf(const std::array<HeatMap, 3>& maps,
                                                 const ResultReport& a, const std::string& pathA,
                                                 const ResultReport& b, const std::string& pathB) {
  std::array<HeatMapFigure, 3> figures;
  for (size_t index = 0; index < maps.size(); ++index) {
    HeatMapFigure& figure = figures[index];
    figure.map = maps[index];
    figure.fileName = figure.map.name + "-diff";
    figure.title = figure.map.name + ": " + figure.map.caption;
    figure.source = "A " + pathA + ", B " + pathB;
    figure.header = {"A: " + TotalsLine(a), "B: " + TotalsLine(b)};
  }
  // The maps are subtracted cell by cell and drawn on A's axes.
  const auto noteCellSizes = [](HeatMapFigure& figure, double sizeA, double sizeB) {
    // The comparison is exact, so even a difference too small for the printed digits adds the
    // note.
    if (sizeA != sizeB)
      figure.notes.push_back("the cell sizes differ (A " + ShortNumber(sizeA, 6) + ", B " +
                             ShortNumber(sizeB, 6) + " " + figure.map.unit +
                             "): cells are subtracted by number, on the axes of A");
  };
  // The indices rely on the maps coming in the order IXY, IUV, IUV_P: the first has cells of
  // BIN_XY, the other two of BIN_UV.
  noteCellSizes(figures[0], a.BIN_XY, b.BIN_XY);
  noteCellSizes(figures[1], a.BIN_UV, b.BIN_UV);
  noteCellSizes(figures[2], a.BIN_UV, b.BIN_UV);
  // IUV_P holds the rays of the watched cell, so with different cells the third map subtracts
  // directions of light from two places.
  if (a.P_I != b.P_I || a.P_J != b.P_J)
    figures[2].notes.push_back("the watched cells differ: A " + CellLabel(a.P_I, a.P_J) + ", B " +
                               CellLabel(b.P_I, b.P_J));
  return figures;
}

bool CompareReports(std::ostream& out, const std::string& pathA, const std::string& pathB,
                    const CommandLine& line, TerminalStyle style) {
  // The options are settled first, so a wrong --normalise word ends the call before a file is read
  // or written.
  const std::optional<Rectangle> target = TargetOf(line);
  const Normalisation normalisation = NormalisationOf(line);
  const bool json = line.Has(kJsonOption);
  const auto a = std::make_unique<ResultReport>();
  const auto b = std::make_unique<ResultReport>();
  const std::string bytesA = ReadReportFile(pathA, *a);
  const std::string bytesB = ReadReportFile(pathB, *b);
  const ReportFigures figuresA = FiguresOfReport(*a, target);
  const ReportFigures figuresB = FiguresOfReport(*b, target);
  // Normalising changes a report in place, so it works on copies: the table, the totals and the
  // JSON go on using the values as read.
  const auto normalisedA = std::make_unique<ResultReport>(*a);
  const auto normalisedB = std::make_unique<ResultReport>(*b);
  NormaliseHistograms(*normalisedA, normalisation, figuresA, "A " + pathA);
  NormaliseHistograms(*normalisedB, normalisation, figuresB, "B " + pathB);
  const auto difference = std::make_unique<ResultReport>();
  SubtractReports(*normalisedA, *normalisedB, *difference);
  const std::array<HeatMap, 3> maps =
      DifferenceMapsOf(*difference, a->P_I == b->P_I && a->P_J == b->P_J, normalisation);
  // The figures are written before the JSON branch because both outputs list the written paths.
  const std::vector<std::string> written =
      WriteHeatMapFigures(line, DifferenceFiguresOf(maps, *a, pathA, *b, pathB));
  // Holds a line number when the bytes differ and nothing when they are equal. Two files whose
  // numbers agree but whose text differs therefore count as different.
  const std::optional<int> differentLine = FirstDifferentLine(bytesA, bytesB);
  if (json) {
    out << ComparisonJson(pathA, *a, figuresA, pathB, *b, figuresB,
                          NormalisationWord(normalisation), differentLine, written);
    return differentLine.has_value();
  }

  out << "A: " << pathA << "\nB: " << pathB << "\n";
  if (target)
    out << "Target: " << TargetText(*target) << "\n";
  out << "\n";
  WriteTable(out, *a, figuresA, *b, figuresB);
  for (const HeatMap& map : maps) {
    out << "\n";
    WriteTerminalHeatMap(out, map, style);
  }
  if (!written.empty())
    out << "\n";
  for (const std::string& path : written) out << "Wrote " << path << "\n";

  out << "\n";
  if (differentLine) {
    out << "The reports differ, first on line " << *differentLine << ".\n";
  } else {
    out << "The reports are the same, byte for byte.\n";
  }
  return differentLine.has_value();
}

}  // namespace illumtrace::cli
