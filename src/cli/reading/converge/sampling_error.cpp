#include "cli/reading/converge/sampling_error.h"

#include "cli/reading/converge/convergence_plan.h"
#include "cli/reading/converge/richardson.h"
#include "cli/reading/sheets/sheet_reading.h"

namespace illumtrace::cli {

bool Converges(const MeritFigure& figure) {
  return figure.unit != FigureUnit::kWeight && figure.unit != FigureUnit::kPerSquareMillimetre;
}

std::vector<const MeritFigure*> ConvergingFigures(bool withTarget) {
  std::vector<const MeritFigure*> figures;
  for (const MeritFigure* figure : MeritFiguresFor(withTarget)) {
    if (Converges(*figure))
      figures.push_back(figure);
  }
  return figures;
}

std::string FinerSheetOf(const std::string& sheet) {
  const SheetReading reading = ReadSheetFromBytes(sheet);
  return PlanConvergence(sheet, *reading.model, 2).Find(1, std::nullopt)->sampled.sheet;
}

double SamplingErrorOf(double value, double finer) {
  const double values[] = {value, finer};
  // Every axis doubles, so the samples double too.
  constexpr double kSamples[] = {1, 2};
  return value - ExtrapolateAlongAxis(values, kSamples).estimate;
}

std::vector<FigureSamplingError> SamplingErrorsOf(const ReportFigures& sheet,
                                                  const ReportFigures& finer, bool withTarget) {
  std::vector<FigureSamplingError> errors;
  for (const MeritFigure* figure : ConvergingFigures(withTarget)) {
    const double value = figure->of(sheet);
    const double atFiner = figure->of(finer);
    errors.push_back({figure, value, atFiner, SamplingErrorOf(value, atFiner)});
  }
  return errors;
}

std::optional<SheetSamplingErrors> TraceSamplingErrors(const std::string& sheet,
                                                       const std::optional<Rectangle>& target,
                                                       VariantTracer& tracer,
                                                       const std::optional<std::string>& report) {
  const SheetReading reading = ReadSheetFromBytes(sheet);
  const ConvergencePlan plan = PlanConvergence(sheet, *reading.model, 2);
  const ConvergenceVariant& finer = *plan.Find(1, std::nullopt);
  std::optional<std::string> own = report;
  if (!own && !(own = tracer.Trace(sheet)))
    return std::nullopt;
  std::optional<std::string> finerReport = tracer.Trace(finer.sampled.sheet);
  if (!finerReport)
    return std::nullopt;
  SheetSamplingErrors errors;
  errors.sampling = plan.variants.front().sampled.sampling;
  errors.finerSampling = finer.sampled.sampling;
  errors.finerSheet = finer.sampled.sheet;
  errors.figures = SamplingErrorsOf(FiguresOfReportBytes(*own, target),
                                    FiguresOfReportBytes(*finerReport, target), target.has_value());
  errors.finerReport = std::move(*finerReport);
  errors.notes = plan.Notes();
  return errors;
}

}  // namespace illumtrace::cli
