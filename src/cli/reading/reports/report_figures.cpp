/*
 * Computes the figures of merit of one report and looks them up by key. FiguresOfReport fills a
 * ReportFigures once, with the cone, lens and lenslet parts only where the caller measured them.
 * The constant table kFigures pairs a key with a function that picks its number, or a quotient of
 * two numbers, out of that struct. The lookups filter this table by a FigureSources, keep its
 * order, and return pointers or references into it, which stay valid for the whole run.
 */
#include "cli/reading/reports/report_figures.h"

#include <limits>
#include <memory>

#include "cli/shared/exit_status.h"
#include "cli/shared/number_text.h"
#include "report/report_format.h"

namespace illumtrace::cli {

namespace {

// Stands for a value that cannot be had. It carries through arithmetic, so a quotient built on it
// is not a number either.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using F = ReportFigures;
using enum FigureUnit;
using enum Better;
using enum FigureNeeds;

// clang-format off
constexpr MeritFigure kFigures[] = {
    {"total", kWeight, kNeither, "launched weight (RAY_TOTAL)", false,
     [](const F& f) { return f.total; }},
    {"passed", kWeight, kHigher, "weight counted in IXY (RAY_PASSED)", false,
     [](const F& f) { return f.passed; }},
    {"ratio", kRatio, kHigher, "passed / total (RAY_RATIO)", false,
     [](const F& f) { return f.ratio; }},

    {"target.efficiency", kRatio, kHigher, "share of launched weight on target", true,
     [](const F& f) { return f.onTarget.efficiency; }},
    {"target.share_of_passed", kRatio, kHigher, "share of IXY's weight on target", true,
     [](const F& f) { return f.onTarget.shareOfPassed; }},
    {"target.spill", kRatio, kLower, "share of IXY's weight off target", true,
     [](const F& f) { return f.onTarget.spill; }},
    {"target.irradiance_mean", kPerSquareMillimetre, kHigher, "weight per mm² on target", true,
     [](const F& f) { return f.onTarget.irradianceMean; }},
    {"target.nine_point.min_max", kRatio, kHigher, "min / max of the nine ninths", true,
     [](const F& f) { return f.onTarget.ninePointMinOverMax; }},
    {"target.nine_point.min_mean", kRatio, kHigher, "min / mean of the nine ninths", true,
     [](const F& f) { return f.onTarget.ninePointMinOverMean; }},
    {"target.corner_centre", kRatio, kHigher, "mean corner ninth / centre ninth", true,
     [](const F& f) { return f.onTarget.cornerOverCentre; }},
    {"target.edge_centre", kRatio, kHigher, "mean edge ninth / centre ninth", true,
     [](const F& f) { return f.onTarget.edgeOverCentre; }},
    {"target.cells.min_max", kRatio, kHigher, "min / max of cells on target", true,
     [](const F& f) { return f.onTarget.cells.minOverMax; }},
    {"target.cells.min_mean", kRatio, kHigher, "min / mean of cells on target", true,
     [](const F& f) { return f.onTarget.cells.minOverMean; }},
    {"target.cells.cv", kRatio, kLower, "CV of cells on target", true,
     [](const F& f) { return f.onTarget.cells.coefficientOfVariation; }},
    {"target.peak_mean", kRatio, kLower, "peak / mean of cells on target", true,
     [](const F& f) { return f.onTarget.cells.peakOverMean; }},
    {"target.cone_efficiency", kRatio, kHigher, "launched weight on target in cone", true,
     [](const F& f) { return f.coneLightOnTarget / f.total; }, nullptr, kCone},
    {"target.cone_share", kRatio, kHigher, "share of target's weight in cone", true,
     [](const F& f) { return f.coneLightOnTarget / f.onTarget.weight; }, nullptr, kCone},

    {"cone.efficiency", kRatio, kHigher, "launched weight in IXY and cone", false,
     [](const F& f) { return f.coneLight / f.total; }, nullptr, kCone},

    {"field.width_mm", kMillimetre, kNeither, "field width at half plateau", false,
     [](const F& f) { return f.field.width; }, [](const F& f) { return f.field.alongX.open; }},
    {"field.height_mm", kMillimetre, kNeither, "field height at half plateau", false,
     [](const F& f) { return f.field.height; }, [](const F& f) { return f.field.alongY.open; }},
    {"field.centre_x_mm", kMillimetre, kNeither, "field centre x", false,
     [](const F& f) { return f.field.centreX; }},
    {"field.centre_y_mm", kMillimetre, kNeither, "field centre y", false,
     [](const F& f) { return f.field.centreY; }},
    {"field.uniformity.min_max", kRatio, kHigher, "min / max, central part of field", false,
     [](const F& f) { return f.field.uniformity.minOverMax; }},
    {"field.uniformity.min_mean", kRatio, kHigher, "min / mean, central part of field", false,
     [](const F& f) { return f.field.uniformity.minOverMean; }},
    {"field.uniformity.cv", kRatio, kLower, "CV, central part of field", false,
     [](const F& f) { return f.field.uniformity.coefficientOfVariation; }},

    {"ixy.peak", kWeight, kNeither, "peak cell value", false,
     [](const F& f) { return f.ixy.peakValue; }},
    {"ixy.peak_x_mm", kMillimetre, kNeither, "peak cell centre x", false,
     [](const F& f) { return f.ixy.peakX; }},
    {"ixy.peak_y_mm", kMillimetre, kNeither, "peak cell centre y", false,
     [](const F& f) { return f.ixy.peakY; }},
    {"ixy.centroid_x_mm", kMillimetre, kNeither, "weighted centroid x", false,
     [](const F& f) { return f.ixy.centroidX; }},
    {"ixy.centroid_y_mm", kMillimetre, kNeither, "weighted centroid y", false,
     [](const F& f) { return f.ixy.centroidY; }},
    {"ixy.rms_radius_mm", kMillimetre, kNeither, "rms radius about the centroid", false,
     [](const F& f) { return f.ixy.rmsRadius; }},

    {"iuv.centroid_u_rad", kRadian, kNeither, "weighted centroid of u", false,
     [](const F& f) { return f.iuv.centroidU; }},
    {"iuv.centroid_v_rad", kRadian, kNeither, "weighted centroid of v", false,
     [](const F& f) { return f.iuv.centroidV; }},
    {"iuv.rms_spread_rad", kRadian, kNeither, "rms spread of the angles", false,
     [](const F& f) { return f.iuv.rmsSpread; }},

    {"iuv_p.centroid_u_rad", kRadian, kNeither, "centroid of u, watched cell", false,
     [](const F& f) { return f.iuvP.centroidU; }},
    {"iuv_p.centroid_v_rad", kRadian, kNeither, "centroid of v, watched cell", false,
     [](const F& f) { return f.iuvP.centroidV; }},
    {"iuv_p.rms_spread_rad", kRadian, kNeither, "rms spread, watched cell", false,
     [](const F& f) { return f.iuvP.rmsSpread; }},

    {"lens.min_edge_mm", kMillimetre, kHigher, "least lens edge at its rays' reach", false,
     [](const F& f) { return f.lenses->leastEdge; }, nullptr, kSheet},
    {"lens.crossings", kCount, kLower, "lenses crossed below their rays", false,
     [](const F& f) { return static_cast<double>(f.lenses->crossings); }, nullptr, kSheet},

    {"array.fill", kRatio, kHigher, "lenslets lit above half plateau", false,
     [](const F& f) { return f.array->lenslets > 0 ? static_cast<double>(f.array->lit) / f.array->lenslets : kNaN; },
     nullptr, kLensArray},
};
// clang-format on

std::string AllMeritFigureKeys() {
  // Takes every row whatever its sources, because it serves the message for an unknown key. The
  // separator goes before each key but the first, as in "total, passed, ratio".
  std::string keys;
  for (const MeritFigure& figure : kFigures)
    keys += (keys.empty() ? "" : ", ") + std::string(figure.key);
  return keys;
}

// The values are matched to TargetFigures by position: nine plain members, then a nested group
// that starts with 0 and goes on with four NaNs. A member added to the end of either without a
// value here would take its default instead of NaN.
TargetFigures NoTargetFigures() {
  return {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, {0, kNaN, kNaN, kNaN, kNaN}};
}

}  // namespace

const char* UnitText(FigureUnit unit) {
  switch (unit) {
    case kWeight:
    case kRatio:
    case kCount:
      return "";
    case kMillimetre:
      return "mm";
    case kRadian:
      return "rad";
    case kPerSquareMillimetre:
      // The two escaped bytes are the superscript two in UTF-8, so the text does not depend on the
      // source file's encoding.
      return "1/mm\xc2\xb2";
  }
  return "";
}

// FindField must run before the lenslets are measured, because FillOfLenslets needs the field's
// plateau. The optional members are set only when their measure was passed in, and Sources() later
// reads exactly that to tell which figures exist.
ReportFigures FiguresOfReport(const ResultReport& report, const std::optional<Rectangle>& target,
                              const TracedMeasures& measures) {
  ReportFigures figures;
  figures.total = report.RAY_TOTAL;
  figures.passed = report.RAY_PASSED;
  figures.ratio = report.RAY_RATIO;
  figures.target = target;
  const Histogram ixy{report.IXY, report.BIN_XY};
  figures.onTarget = target ? FiguresOnTarget(ixy, report.RAY_TOTAL, report.RAY_PASSED, *target)
                            : NoTargetFigures();
  figures.field = FindField(ixy);
  figures.ixy = FiguresOfPositions(ixy);
  figures.iuv = FiguresOfDirections({report.IUV, report.BIN_UV});
  figures.iuvP = FiguresOfDirections({report.IUV_P, report.BIN_UV});
  // Without a cone, coneLight and coneLightOnTarget both stay 0, so a cone figure read then could
  // look like a real zero; kCone in the table keeps it out of the filtered lists.
  if (measures.cone != nullptr) {
    figures.cone = measures.cone->cone();
    // At the report's precision, as IXY is read: a cone that holds every binned
    // direction gives the figures of IXY itself.
    const auto reported = std::make_unique<double[][kCells]>(kCells);
    for (int a = 0; a < kCells; ++a) {
      for (int b = 0; b < kCells; ++b) {
        // Writes the cell as text and reads it back, so it is rounded just as the cells of IXY
        // were. Leading blanks are cut before parsing, and a text that does not parse becomes NaN.
        std::string text;
        AppendCell(text, measures.cone->Cells()[a][b]);
        reported[a][b] = ParseNumberText<double>(text.substr(text.find_first_not_of(' ')))
                             .value_or(kNaN);
      }
    }
    const Histogram inCone{reported.get(), report.BIN_XY};
    // With no target there is no inside or outside, so both parts are NaN, while coneLight below
    // is still summed over the whole map.
    const LightSplit split = target ? SplitLight(inCone, *target) : LightSplit{kNaN, kNaN};
    for (int a = 0; a < kCells; ++a) {
      for (int b = 0; b < kCells; ++b) figures.coneLight += CellLight(inCone.cells[a][b]);
    }
    figures.coneLightOnTarget = split.inside;
  }
  if (measures.lenses != nullptr)
    figures.lenses = *measures.lenses;
  if (measures.lenslets != nullptr)
    figures.array = FillOfLenslets(ixy, *measures.lenslets, figures.field.plateau);
  return figures;
}

// The two conditions add up: target.cone_share asks for a target and a cone, so with a target
// alone it passes the first test and fails at kCone. Check this before calling a row's function,
// since those of lens. and array. dereference an optional that is empty without its measure.
bool MeritFigure::HasSources(const FigureSources& sources) const {
  if (needsTarget && !sources.target)
    return false;
  switch (needs) {
    case kReport:
      return true;
    case kCone:
      return sources.cone;
    case kSheet:
      return sources.sheet;
    case kLensArray:
      return sources.lensArray;
  }
  return false;
}

ReportFigures FiguresOfReportBytes(std::string_view bytes,
                                   const std::optional<Rectangle>& target,
                                   const TracedMeasures& measures) {
  // Held on the heap because of its size: three maps of 41 by 41 doubles are 5043 values, or about
  // 40 KB.
  const auto report = std::make_unique<ResultReport>();
  ParseReport(bytes, *report);
  return FiguresOfReport(*report, target, measures);
}

std::span<const MeritFigure> MeritFigures() {
  return kFigures;
}

std::vector<const MeritFigure*> MeritFiguresFor(bool withTarget) {
  // Only the first member of FigureSources is set and the other three default to false, so cone,
  // sheet and lens array figures are left out even with a target: 22 figures without one, 34 with
  // one.
  return MeritFiguresFor(FigureSources{withTarget});
}

std::vector<const MeritFigure*> MeritFiguresFor(const FigureSources& sources) {
  std::vector<const MeritFigure*> figures;
  for (const MeritFigure& figure : kFigures) {
    if (figure.HasSources(sources))
      figures.push_back(&figure);
  }
  return figures;
}

const MeritFigure* FindMeritFigure(std::string_view key) {
  for (const MeritFigure& figure : kFigures) {
    // Compares the characters, not the pointers, since the key is converted to a string_view; the
    // match is exact, with no prefixes and no change of case.
    if (figure.key == key)
      return &figure;
  }
  return nullptr;
}

const MeritFigure& MeritFigureNamed(std::string_view key, bool withTarget) {
  return MeritFigureNamed(key, FigureSources{withTarget});
}

const MeritFigure& MeritFigureNamed(std::string_view key, const FigureSources& sources) {
  const MeritFigure* figure = FindMeritFigure(key);
  if (figure == nullptr)
    throw UsageError("unknown figure '" + std::string(key) + "'; choose one of " +
                     AllMeritFigureKeys() +
                     " (those of target. need --target WxH, those of the cone --cone F#)");
  if (figure->needsTarget && !sources.target)
    throw UsageError("the figure " + std::string(key) + " needs --target WxH");
  // The target is settled by now, so only the row's needs can fail. kReport never fails, which
  // leaves the last branch to kLensArray; a new kind of need would fall into that text too unless
  // it gets a branch.
  if (!figure->HasSources(sources)) {
    const char* why = figure->needs == kCone ? " needs --cone F# or --cone-deg HALF_ANGLE"
                      : figure->needs == kSheet
                          ? " needs a command that traces the sheet (trace, sweep, optimize)"
                          : " needs a lens array as the last surface (trace --surface K)";
    throw UsageError("the figure " + std::string(key) + why);
  }
  return *figure;
}

std::string MeritFigureKeys(bool withTarget) {
  // Lists only figures that need nothing traced, unlike AllMeritFigureKeys, so a key missing here
  // may still be known to FindMeritFigure.
  std::string keys;
  for (const MeritFigure* figure : MeritFiguresFor(withTarget))
    keys += (keys.empty() ? "" : ", ") + std::string(figure->key);
  return keys;
}

}  // namespace illumtrace::cli
