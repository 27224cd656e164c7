#include "cli/reading/converge/sampling_error.h"

#include <memory>

#include "cli/reading/converge/convergence_plan.h"
#include "cli/reading/converge/richardson.h"
#include "cli/reading/sheets/sheet_reading.h"

namespace illumtrace::cli {

namespace {

ReportFigures FiguresOfBytes(const std::string& bytes, const std::optional<Rectangle>& target) {
  const auto report = std::make_unique<ResultReport>();
  ParseReport(bytes, *report);
  return FiguresOfReport(*report, target);
}

}  // namespace

std::vector<FigureSamplingError> SamplingErrorsOf(const ReportFigures& sheet,
                                                  const ReportFigures& finer, bool withTarget) {
  std::vector<FigureSamplingError> errors;
  for (const MeritFigure* figure : MeritFiguresFor(withTarget)) {
    const double values[] = {figure->of(sheet), figure->of(finer)};
    // Every axis doubles, so the samples double too.
    constexpr double kSamples[] = {1, 2};
    const double estimate = ExtrapolateAlongAxis(values, kSamples).estimate;
    errors.push_back({figure, values[0], values[1], values[0] - estimate});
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
  errors.figures = SamplingErrorsOf(FiguresOfBytes(*own, target),
                                    FiguresOfBytes(*finerReport, target), target.has_value());
  errors.finerReport = std::move(*finerReport);
  errors.notes = plan.Notes();
  return errors;
}

}  // namespace illumtrace::cli
