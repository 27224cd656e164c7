/*
 * Estimates sampling errors from a pair of traces, the sheet and its level 1 with all axes
 * refined. One TraceSamplingErrors traces the sheet and passes its figures to the other, which
 * plans two levels, traces the finer sheet and pairs the figures through SamplingErrorsOf. A trace
 * that yields no report ends either with no result.
 */
#include "cli/reading/converge/sampling_error.h"

#include "cli/reading/converge/convergence_plan.h"
#include "cli/reading/converge/richardson.h"
#include "cli/reading/sheets/sheet_reading.h"
#include "cli/reading/variants/variant_measures.h"

namespace illumtrace::cli {

// Goes by the unit, so another figure in one of these two units is left out without being named
// here.
bool Converges(const MeritFigure& figure) {
  return figure.unit != FigureUnit::kWeight && figure.unit != FigureUnit::kPerSquareMillimetre;
}

std::vector<const MeritFigure*> ConvergingFigures(bool withTarget, bool withCone) {
  FigureSources sources;
  sources.target = withTarget;
  sources.cone = withCone;
  std::vector<const MeritFigure*> figures;
  for (const MeritFigure* figure : MeritFiguresFor(sources)) {
    if (Converges(*figure))
      figures.push_back(figure);
  }
  return figures;
}

// A plan of two levels holds level 1 of all axes, so Find does not return null here. The string is
// copied out while the temporary plan still lives.
std::string FinerSheetOf(const std::string& sheet) {
  const SheetReading reading = ReadSheetFromBytes(sheet);
  return PlanConvergence(sheet, *reading.model, 2).Find(1, std::nullopt)->sampled.sheet;
}

// A value of 10 and a finer one of 9 extrapolate to 9 + (9 - 10) / (2 - 1) = 8, so the error is 2,
// twice the difference. A positive error means the sheet's figure lies above the estimate.
double SamplingErrorOf(double value, double finer) {
  const double values[] = {value, finer};
  // Every axis doubles, so the samples double too.
  constexpr double kSamples[] = {1, 2};
  return value - ExtrapolateAlongAxis(values, kSamples).estimate;
}

// The sheet's figures alone decide which are listed, so the finer ones must be taken on the same
// target and cone.
std::vector<FigureSamplingError> SamplingErrorsOf(const ReportFigures& sheet,
                                                  const ReportFigures& finer) {
  std::vector<FigureSamplingError> errors;
  for (const MeritFigure* figure :
       ConvergingFigures(sheet.target.has_value(), sheet.cone.has_value())) {
    const double value = figure->of(sheet);
    const double atFiner = figure->of(finer);
    errors.push_back({figure, value, atFiner, SamplingErrorOf(value, atFiner)});
  }
  return errors;
}

namespace {

// The figures of the sheet the tracer has just traced, with its cone's light.
ReportFigures FiguresTraced(const VariantTracer& tracer, const std::string& sheet,
                            const std::string& report, const std::optional<Rectangle>& target) {
  const VariantMeasures measures = MeasureVariant(tracer, sheet, false);
  return FiguresOfReportBytes(report, target, measures.View());
}

}  // namespace

std::optional<SheetSamplingErrors> TraceSamplingErrors(const std::string& sheet,
                                                       const std::optional<Rectangle>& target,
                                                       VariantTracer& tracer) {
  const std::optional<std::string> own = tracer.Trace(sheet);
  if (!own)
    return std::nullopt;
  // The figures are an argument and so are taken before the other overload traces the finer sheet
  // with the same tracer.
  return TraceSamplingErrors(sheet, FiguresTraced(tracer, sheet, *own, target), target, tracer);
}

std::optional<SheetSamplingErrors> TraceSamplingErrors(const std::string& sheet,
                                                       const ReportFigures& sheetFigures,
                                                       const std::optional<Rectangle>& target,
                                                       VariantTracer& tracer) {
  const SheetReading reading = ReadSheetFromBytes(sheet);
  // The plan also holds each axis alone at level 1; those variants are not traced here.
  const ConvergencePlan plan = PlanConvergence(sheet, *reading.model, 2);
  const ConvergenceVariant& finer = *plan.Find(1, std::nullopt);
  std::optional<std::string> finerReport = tracer.Trace(finer.sampled.sheet);
  if (!finerReport)
    return std::nullopt;
  SheetSamplingErrors errors;
  errors.sampling = plan.variants.front().sampled.sampling;
  errors.finerSampling = finer.sampled.sampling;
  errors.finerSheet = finer.sampled.sheet;
  errors.figures = SamplingErrorsOf(
      sheetFigures, FiguresTraced(tracer, finer.sampled.sheet, *finerReport, target));
  // Moved only now, since FiguresTraced above still reads the report.
  errors.finerReport = std::move(*finerReport);
  errors.notes = plan.Notes();
  return errors;
}

}  // namespace illumtrace::cli
