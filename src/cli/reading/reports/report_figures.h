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

#include "cli/reading/layout/lens_figures.h"
#include "cli/reading/merit/cone.h"
#include "cli/reading/merit/field_figures.h"
#include "cli/reading/merit/lenslet_grid.h"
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
  kPerSquareMillimetre,  // ray weight per mm²
  kCount                 // a number of things, such as lenses
};

// The unit as the command writes it after a number: "", "mm", "rad", "1/mm²".
const char* UnitText(FigureUnit unit);

// Which way the figure moves for a better design.
enum class Better { kHigher, kLower, kNeither };

// What a figure needs beyond the report: a command that traces the sheet
// measures these as it traces it.
enum class FigureNeeds {
  kReport,     // the report alone (and --target for those of target.)
  kCone,       // --cone, and the rays' positions and directions together
  kSheet,      // the sheet's lenses and the reach of its rays
  kLensArray,  // a lens array as the last surface (trace --surface K)
};

// What the figures of a report are taken over.
struct FigureSources {
  bool target = false;
  bool cone = false;
  bool sheet = false;
  bool lensArray = false;
};

// What a command measured while it traced the sheet, beyond the report; each
// one only when measured.
struct TracedMeasures {
  const ConeLight* cone = nullptr;
  const LensFigures* lenses = nullptr;
  const LensletGrid* lenslets = nullptr;  // of a lens array that is the last surface
};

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
  // The light inside the cone, in all and on the target (not a number there
  // without a target), with the cone.
  std::optional<Cone> cone;
  double coneLight = 0;
  double coneLightOnTarget = 0;
  std::optional<LensFigures> lenses;
  std::optional<ArrayFill> array;

  FigureSources Sources() const {
    return {target.has_value(), cone.has_value(), lenses.has_value(), array.has_value()};
  }
};

ReportFigures FiguresOfReport(const ResultReport& report,
                              const std::optional<Rectangle>& target = std::nullopt,
                              const TracedMeasures& measures = {});

// The figures of a report's bytes (ParseReport). Throws ReportFormatError.
ReportFigures FiguresOfReportBytes(std::string_view bytes,
                                   const std::optional<Rectangle>& target,
                                   const TracedMeasures& measures = {});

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
  FigureNeeds needs = FigureNeeds::kReport;

  // Whether the figure can be had over these sources.
  bool HasSources(const FigureSources& sources) const;
};

// A figure that is only a lower bound keeps that in every output: in JSON as
// {"value": V, "bound": "at_least"}, in a CSV table in a column of its own,
// KEY.bound, that holds "at_least" where it is, and in a table for a person as
// "≥ V". The words and signs of it, in one place:
inline constexpr std::string_view kBoundColumnSuffix = ".bound";
inline constexpr std::string_view kAtLeastWord = "at_least";
inline constexpr std::string_view kAtLeastSign = "\xe2\x89\xa5";  // ≥

// Whether the figure may be only a bound, and so has a column KEY.bound.
inline bool MayBeBound(const MeritFigure& figure) {
  return figure.atLeast != nullptr;
}

// Every figure, in the order the command lists them: the totals, then the
// figures on the target, of the field, of IXY, of IUV and of IUV_P.
std::span<const MeritFigure> MeritFigures();

// The figures a report has with or without a target, in that order.
std::vector<const MeritFigure*> MeritFiguresFor(bool withTarget);
// The figures there are over the sources, in that order.
std::vector<const MeritFigure*> MeritFiguresFor(const FigureSources& sources);

// The figure of the key; null when there is none.
const MeritFigure* FindMeritFigure(std::string_view key);

// The figure of the key, for a command with or without a target. Throws
// UsageError naming the keys to choose from, or that the figure needs
// --target.
const MeritFigure& MeritFigureNamed(std::string_view key, bool withTarget);
// The same over the sources: a figure of the cone needs --cone, one of the
// sheet a command that traces it, array.fill a lens array as the last surface.
const MeritFigure& MeritFigureNamed(std::string_view key, const FigureSources& sources);

// The keys of the figures there are with or without a target, separated by ", ".
std::string MeritFigureKeys(bool withTarget);

}  // namespace illumtrace::cli
