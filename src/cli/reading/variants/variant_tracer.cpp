#include "cli/reading/variants/variant_tracer.h"

#include <cerrno>
#include <cstring>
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
  RemoveScratchFolder(folder_);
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
  const RunStatus status = RunSimulation(*model_, sheetPath.c_str(), reportPath.c_str(), options);
  // The run leaves the system's reason for a report it could not write.
  const int failure = errno;
  switch (status) {
    case RunStatus::kStopped:
      return std::nullopt;
    case RunStatus::kFailed:
      throw CommandError("the run of a variant failed: its report could not be written in " +
                         folder_ + ": " +
                         (failure != 0 ? std::strerror(failure) : "out of memory"));
    case RunStatus::kCompleted:
      break;
  }
  return ReadReportBytes(reportPath, "variant report");
}

}  // namespace illumtrace::cli
