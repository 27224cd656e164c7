#include "cli/reading/variants/variant_tracer.h"

#include <filesystem>

#include "cli/reading/reports/result_report.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/file_text.h"
#include "cli/shared/interrupts.h"
#include "input/read_input_sheet.h"
#include "report/write_report.h"
#include "run/run_simulation.h"

namespace illumtrace::cli {

VariantTracer::VariantTracer(unsigned threads, std::optional<Cone> cone)
    : folder_(MakeScratchFolder("variants")), team_(TracingThreads(threads)), cone_(cone) {}

VariantTracer::~VariantTracer() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string VariantTracer::PathOf(const char* name) const {
  return (std::filesystem::path(folder_) / name).string();
}

std::optional<std::string> VariantTracer::Trace(const std::string& sheet,
                                                const LaunchPointDone& onLaunchPointDone) {
  const std::string sheetPath = PathOf(kInputSheetName);
  const std::string reportPath = PathOf(kReportName);
  WriteFileBytes(sheetPath, sheet, "variant sheet");
  // The run writes a report or fails; the last variant's can never pass for this one's.
  std::error_code ignored;
  std::filesystem::remove(reportPath, ignored);
  RunOptions options;
  options.team = &team_;
  options.onLaunchPointDone = onLaunchPointDone;
  options.stop = &InterruptRequested();
  if (cone_) {
    coneLight_ = std::make_unique<ConeLight>(*cone_, *model_);
    options.onRayAdded = [this](const RayOutcome& ray) { coneLight_->Add(ray); };
  }
  switch (RunSimulation(*model_, sheetPath.c_str(), reportPath.c_str(), options)) {
    case RunStatus::kStopped:
      return std::nullopt;
    case RunStatus::kFailed:
      throw CommandError("the run of a variant failed: its report could not be written in " +
                         folder_);
    case RunStatus::kCompleted:
      break;
  }
  return ReadReportBytes(reportPath, "variant report");
}

}  // namespace illumtrace::cli
