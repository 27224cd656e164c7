#pragma once

// The figures of merit of a report, by key: the one table that the text the
// command prints, --json, the sweep's columns and --figure, and compare's
// table all read. Each figure is defined once here, with its unit and a few
// words, and once in the manual (docs/figures.md) with its formula. A key
// is written as the engineer types it (--figure target.efficiency); its dots
// nest it in JSON ({"target": {"efficiency": ...}}).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/reading/merit/field_figures.h"
#include "cli/reading/merit/figures_of_merit.h"
#include "cli/reading/merit/target_figures.h"
#include "cli/reading/reports/result_report.h"

namespace illumtrace::cli {

// What a figure is measured in.
enum class FigureUnit {
  kWeight,              // ray weight, as the report's totals and cells hold it
  kRatio,               // a share, or a ratio of two like quantities
  kMillimetre,          // a position or a length on the last surface
  kRadian,              // a direction angle
  kPerSquareMillimetre  // ray weight per mm²
};

// The unit as the command writes it after a number: "", "mm", "rad", "1/mm²".
const char* UnitText(FigureUnit unit);

// Which way the figure moves for a better design.
enum class Better { kHigher, kLower, kNeither };

// All that the figures of one report are taken from, computed once: its
// totals, and the figures of its histograms, on the target when one is given.
struct ReportFigures {
  double total = 0;  // RAY_TOTAL, RAY_PASSED and RAY_RATIO as the report gives them
  double passed = 0;
  double ratio = 0;
  std::optional<Rectangle> target;
  TargetFigures onTarget;  // not a number throughout without a target
  FieldFigures field;
  PositionFigures ixy;
  DirectionFigures iuv;
  DirectionFigures iuvP;
};

ReportFigures FiguresOfReport(const ResultReport& report,
                              const std::optional<Rectangle>& target = std::nullopt);

// One figure of merit.
struct MeritFigure {
  const char* key;  // "target.efficiency"
  FigureUnit unit;
  Better better;
  const char* description;  // a few words: "share of launched weight on target"
  bool needsTarget;         // only with --target; not a number without one
  double (*of)(const ReportFigures& figures);
  // True where the value is only a lower bound: a field lit to the map's edge.
  bool (*atLeast)(const ReportFigures& figures) = nullptr;
};

// Every figure, in the order the command lists them: the totals, then the
// figures on the target, of the field, of IXY, of IUV and of IUV_P.
std::span<const MeritFigure> MeritFigures();

// The figures a report has with or without a target, in that order.
std::vector<const MeritFigure*> MeritFiguresFor(bool withTarget);

// The figure of the key; null when there is none.
const MeritFigure* FindMeritFigure(std::string_view key);

// The figure of the key, for a command with or without a target. Throws
// UsageError naming the keys to choose from, or that the figure needs
// --target.
const MeritFigure& MeritFigureNamed(std::string_view key, bool withTarget);

// The keys of the figures there are with or without a target, separated by ", ".
std::string MeritFigureKeys(bool withTarget);

}  // namespace illumtrace::cli
