#pragma once

// Every figure of a sheet with its sampling error from one finer level: the
// sheet traced again with SRC_NZ, SRC_NPHI and the fan's directions doubled
// (the fan held where doubling it would pass its cap), the error extrapolated
// at the order kAssumedOrder, since two levels show none: error = 2 x (value -
// finer value) where every axis doubles. What a decision (a design kept, a
// tolerance met) rests on is shown with this error; `converge` measures the
// orders on more levels.

#include <optional>
#include <string>
#include <vector>

#include "cli/reading/converge/sampling_levels.h"
#include "cli/reading/merit/rectangle.h"
#include "cli/reading/reports/report_figures.h"
#include "cli/reading/variants/variant_tracer.h"

namespace illumtrace::cli {

// Whether the figure converges as the sampling is refined: not one of ray
// weight (total, passed, ixy.peak, target.irradiance_mean), which grows with
// the rays launched and so has no converged value. converge and the sampling
// errors leave those out.
bool Converges(const MeritFigure& figure);

// The figures that converge, of those there are on the target and in the cone
// where given. Those of the sheet's lenses and of a lens array as the last
// surface are left out: they are the geometry's, not the sampling's.
std::vector<const MeritFigure*> ConvergingFigures(bool withTarget, bool withCone);

struct FigureSamplingError {
  const MeritFigure* figure = nullptr;
  double value = 0;  // at the sheet's sampling
  double finer = 0;  // at the finer level
  double error = 0;  // value less the extrapolated converged value
};

struct SheetSamplingErrors {
  Sampling sampling;       // the sheet's
  Sampling finerSampling;  // the finer level's
  std::string finerSheet;
  std::string finerReport;
  std::vector<FigureSamplingError> figures;  // ConvergingFigures of the target and cone
  std::vector<std::string> notes;            // the fan held at the cap, or cut short
};

// The sheet's figures and their sampling errors, from traces of the sheet and
// of its finer level through the tracer, in its cone when it has one; none when
// an interrupt stopped a trace. Throws CommandError when the sheet launches no
// ray, a count would pass its cell or a trace fails.
std::optional<SheetSamplingErrors> TraceSamplingErrors(const std::string& sheet,
                                                       const std::optional<Rectangle>& target,
                                                       VariantTracer& tracer);

// The same for a sheet already traced, from the figures of its report on the
// target and in the tracer's cone: only its finer level is traced.
std::optional<SheetSamplingErrors> TraceSamplingErrors(const std::string& sheet,
                                                       const ReportFigures& sheetFigures,
                                                       const std::optional<Rectangle>& target,
                                                       VariantTracer& tracer);

// The sheet's bytes one level finer: SRC_NZ, SRC_NPHI and the fan doubled, the
// fan held where it would pass its cap. Throws CommandError as
// TraceSamplingErrors does.
std::string FinerSheetOf(const std::string& sheet);

// The sampling error of a figure's value from its value one level finer.
double SamplingErrorOf(double value, double finer);

// The figures and errors of a sheet's report and its finer level's, over the
// target and cone the sheet's figures were taken on.
std::vector<FigureSamplingError> SamplingErrorsOf(const ReportFigures& sheet,
                                                  const ReportFigures& finer);

}  // namespace illumtrace::cli
