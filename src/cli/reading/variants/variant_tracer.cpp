#include "cli/reading/variants/variant_tracer.h"

#include <filesystem>
#include <new>

#include "cli/reading/reports/result_report.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/file_text.h"
#include "cli/shared/interrupts.h"
#include "cli/shared/number_text.h"
#include "input/read_input_sheet.h"
#include "report/write_report.h"
#include "run/run_simulation.h"

namespace illumtrace::cli {

namespace {

// Where the declared variants' sheets are read.
constexpr const char* kDeclaredSheetName = "declared.txt";

std::string Megabytes(double bytes) {
  return ShortNumber(bytes / 1e6, 3) + " MB";
}

}  // namespace

VariantTracer::VariantTracer(unsigned threads)
    : folder_(MakeScratchFolder("variants")), team_(TracingThreads(threads)) {}

VariantTracer::~VariantTracer() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string VariantTracer::PathOf(const char* name) const {
  return (std::filesystem::path(folder_) / name).string();
}

void VariantTracer::PrepareSheet(SimulationModel& m, const char* name) {
  PrepareRun(m, PathOf(name).c_str());
}

std::string VariantTracer::ShareRaysOf(const std::vector<std::string>& sheets) {
  kept_.reset();
  sharedSurface_ = 0;
  reference_.reset();
  if (sheets.empty())
    return sharingNote_ = "";
  // Read beside the sheet being traced, which stays the one in the folder.
  auto reference = std::make_unique<SimulationModel>();
  WriteFileBytes(PathOf(kDeclaredSheetName), sheets.front(), "variant sheet");
  PrepareSheet(*reference, kDeclaredSheetName);
  int shared = LastSurface(*reference);
  const auto other = std::make_unique<SimulationModel>();
  for (size_t i = 1; i < sheets.size() && shared > 0; ++i) {
    WriteFileBytes(PathOf(kDeclaredSheetName), sheets[i], "variant sheet");
    PrepareSheet(*other, kDeclaredSheetName);
    shared = std::min(shared, LastSharedSurface(*reference, *other));
  }
  const TracePlan plan = PlanTrace(*reference, team_.Size());
  if (plan.blocks == 0)
    return sharingNote_ = "full traces: no ray to keep";
  if (shared == 0)
    return sharingNote_ = "full traces: the variants change the first surface or the launch";
  const double bytes = KeptRayBytes(*reference, plan);
  if (bytes > kKeptRaysBound)
    return sharingNote_ = "full traces: the rays kept on surface " + std::to_string(shared) +
                          " would take " + Megabytes(bytes) + ", past the bound of " +
                          Megabytes(kKeptRaysBound);
  sharedSurface_ = shared;
  reference_ = std::move(reference);
  return sharingNote_ =
             "rays kept on surface " + std::to_string(shared) + " (" + Megabytes(bytes) + ")";
}

bool VariantTracer::SharesKeptRays() {
  PrepareSheet(*model_, kInputSheetName);
  if (LastSharedSurface(*reference_, *model_) < sharedSurface_)
    return false;
  const TracePlan plan = PlanTrace(*model_, team_.Size());
  if (kept_) {
    const TracePlan& keptPlan = kept_->Plan();
    return plan.blocks == keptPlan.blocks && plan.blockEntries == keptPlan.blockEntries &&
           plan.blocksPerPass == keptPlan.blocksPerPass;
  }
  try {
    kept_.emplace(*model_, plan, sharedSurface_, team_, &InterruptRequested());
  } catch (const std::bad_alloc&) {
    kept_.reset();
    sharedSurface_ = 0;
    sharingNote_ = "full traces: not memory enough to keep the rays";
    return false;
  }
  // Stopped while keeping: nothing is kept, and the variant ends here.
  if (kept_->Stopped())
    kept_.reset();
  return true;
}

std::optional<std::string> VariantTracer::TraceOnFromKeptRays(
    const LaunchPointDone& onLaunchPointDone) {
  if (!kept_)
    return std::nullopt;
  if (!kept_->TraceVariant(*model_, team_, onLaunchPointDone, &InterruptRequested()))
    return std::nullopt;
  return ComposeReport(*model_);
}

std::optional<std::string> VariantTracer::Trace(const std::string& sheet,
                                                const LaunchPointDone& onLaunchPointDone) {
  const std::string sheetPath = PathOf(kInputSheetName);
  const std::string reportPath = PathOf(kReportName);
  WriteFileBytes(sheetPath, sheet, "variant sheet");
  if (InterruptRequested())
    return std::nullopt;
  if (sharedSurface_ > 0 && SharesKeptRays())
    return TraceOnFromKeptRays(onLaunchPointDone);
  // The run writes a report or fails; the last variant's can never pass for this one's.
  std::error_code ignored;
  std::filesystem::remove(reportPath, ignored);
  RunOptions options;
  options.team = &team_;
  options.onLaunchPointDone = onLaunchPointDone;
  options.stop = &InterruptRequested();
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
