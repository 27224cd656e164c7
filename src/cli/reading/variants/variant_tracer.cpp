/*
 * Traces variant sheets one after another and hands on the bytes of each report, either by a whole
 * run through files in a scratch folder or onward from rays kept on a surface that the declared
 * sheets share. ShareRaysOf only settles that surface; the rays are traced and kept when the first
 * matching sheet comes up. TraceInTurn chooses the way for each sheet, and Trace goes through it
 * with a single one. Both ways share the thread team, the input sheet's file and the cone's light.
 */
#include "cli/reading/variants/variant_tracer.h"

#include <cerrno>
#include <cstring>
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

VariantTracer::VariantTracer(unsigned threads, std::optional<Cone> cone)
    : folder_(MakeScratchFolder("variants")), team_(TracingThreads(threads)), cone_(cone) {}

VariantTracer::~VariantTracer() {
  RemoveScratchFolder(folder_);
}

std::string VariantTracer::PathOf(const char* name) const {
  return (std::filesystem::path(folder_) / name).string();
}

void VariantTracer::PrepareSheet(SimulationModel& m, const char* name) {
  PrepareRun(m, PathOf(name).c_str());
}

// Drops what was kept for earlier sheets first, so that each early return leaves sharing off, with
// a note that says why.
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
  // Each comparison can only lower the surface: from 9, results of 6 and then 7 leave 6. At 0
  // nothing is shared, and the remaining sheets are not read.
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
  // Judged from the plan alone, before memory is taken for any ray.
  if (bytes > kKeptRaysBound)
    return sharingNote_ = "full traces: the rays kept on surface " + std::to_string(shared) +
                          " would take " + Megabytes(bytes) + ", past the bound of " +
                          Megabytes(kKeptRaysBound);
  sharedSurface_ = shared;
  reference_ = std::move(reference);
  return sharingNote_ =
             "rays kept on surface " + std::to_string(shared) + " (" + Megabytes(bytes) + ")";
}

// Needs the reference model, which ShareRaysOf sets along with a surface above 0. The kept rays
// are stored by block, so once they exist the model's plan must also cut its rays into the same
// blocks.
bool VariantTracer::SharesWithKept(const SimulationModel& m) const {
  if (LastSharedSurface(*reference_, m) < sharedSurface_)
    return false;
  // With nothing kept yet there is no plan to match: the rays will be kept by this model's own
  // plan.
  if (!kept_)
    return true;
  const TracePlan plan = PlanTrace(m, team_.Size());
  const TracePlan& keptPlan = kept_->Plan();
  return plan.blocks == keptPlan.blocks && plan.blockEntries == keptPlan.blockEntries &&
         plan.blocksPerPass == keptPlan.blocksPerPass;
}

// Reads the sheet that TraceInTurn has just written, and leaves it prepared in model_, from which
// TraceOnFromKeptRays takes its first variant.
bool VariantTracer::SharesKeptRays() {
  PrepareSheet(*model_, kInputSheetName);
  if (!SharesWithKept(*model_))
    return false;
  if (kept_)
    return true;
  try {
    kept_.emplace(*model_, PlanTrace(*model_, team_.Size()), sharedSurface_, team_,
                  &InterruptRequested());
  } catch (const std::bad_alloc&) {
    // A surface of 0 sends this sheet and the later ones to whole runs, rather than trying the
    // same allocation again for each.
    kept_.reset();
    sharedSurface_ = 0;
    sharingNote_ = "full traces: not memory enough to keep the rays";
    return false;
  }
  // Stopped while keeping: nothing is kept, and the variant ends here.
  if (kept_->Stopped())
    kept_.reset();
  // True also when the keeping was stopped: TraceOnFromKeptRays then finds no kept rays and
  // returns 0, so that no whole run is begun after an interrupt.
  return true;
}

int64_t VariantTracer::TraceOnFromKeptRays(const std::vector<std::string>& sheets, size_t first,
                                           const ReportInTurn& onReport,
                                           const ProgressInTurn& onLaunchPointDone) {
  if (!kept_)
    return 0;
  KeptRays::Variants variants;
  variants.prepare = [&](int64_t variant, SimulationModel& m) {
    // Variant 0 was read and compared by SharesKeptRays already, so its model is copied instead of
    // prepared again.
    if (variant == 0) {
      m = *model_;
      return true;
    }
    // Variants count from the first sheet of this stretch: with first at 4, variant 2 is
    // sheets[6].
    const size_t index = first + static_cast<size_t>(variant);
    if (index >= sheets.size())
      return false;
    WriteFileBytes(PathOf(kInputSheetName), sheets[index], "variant sheet");
    PrepareSheet(m, kInputSheetName);
    // A sheet that does not share the rays ends the stretch before it, and TraceInTurn takes it up
    // next.
    return SharesWithKept(m);
  };
  // The cone's light of each variant, from the model its rays are added to.
  const RayAdded addToCone = [this](const RayOutcome& ray) { coneLight_->Add(ray); };
  if (cone_) {
    // The light is renewed when the adding begins, not in prepare: later variants are prepared
    // while rays of an earlier one are still being added, and those would land in the wrong light.
    variants.beginAdding = [this](int64_t, const SimulationModel& m) {
      coneLight_ = std::make_unique<ConeLight>(*cone_, m);
    };
    variants.onRayAdded = &addToCone;
  }
  variants.done = [&](int64_t variant, SimulationModel& m) {
    return onReport(first + static_cast<size_t>(variant), ComposeReport(m));
  };
  variants.onLaunchPointDone = [&](int64_t variant, int64_t done, int64_t total) {
    if (onLaunchPointDone)
      onLaunchPointDone(first + static_cast<size_t>(variant), done, total);
  };
  return kept_->TraceVariants(static_cast<int64_t>(sheets.size() - first), team_, variants,
                              &InterruptRequested());
}

bool VariantTracer::TraceInTurn(const std::vector<std::string>& sheets,
                                const ReportInTurn& onReport,
                                const ProgressInTurn& onLaunchPointDone) {
  bool goOn = true;
  // Remembers the caller's answer, since TraceOnFromKeptRays gives back only a count, and the loop
  // here must end too once the caller has had enough.
  const ReportInTurn take = [&](size_t index, const std::string& report) {
    return goOn = onReport(index, report);
  };
  for (size_t index = 0; index < sheets.size() && goOn;) {
    // Written before the way is chosen, as SharesKeptRays and TraceWhole both read the sheet from
    // this file.
    WriteFileBytes(PathOf(kInputSheetName), sheets[index], "variant sheet");
    if (InterruptRequested())
      return false;
    if (sharedSurface_ > 0 && SharesKeptRays()) {
      // Those that share the kept rays, overlapped, up to one that does not.
      const int64_t done = TraceOnFromKeptRays(sheets, index, take, onLaunchPointDone);
      if (InterruptRequested())
        return false;
      // Four variants done from index 3 resume at 7. If that sheet does not share the rays it is
      // run whole, and the sheets after it may go on from the kept rays again.
      index += static_cast<size_t>(done);
      // Without progress the loop would take the same sheet again without end.
      if (done == 0)
        return false;
      continue;
    }
    const std::optional<std::string> report = TraceWhole([&](int64_t done, int64_t total) {
      if (onLaunchPointDone)
        onLaunchPointDone(index, done, total);
    });
    if (!report)
      return false;
    take(index++, *report);
  }
  return true;
}

// The report stays empty when the trace is interrupted before it is handed over.
std::optional<std::string> VariantTracer::Trace(const std::string& sheet,
                                                const LaunchPointDone& onLaunchPointDone) {
  std::optional<std::string> report;
  TraceInTurn(
      {sheet},
      [&](size_t, const std::string& bytes) {
        report = bytes;
        return true;
      },
      [&](size_t, int64_t done, int64_t total) {
        if (onLaunchPointDone)
          onLaunchPointDone(done, total);
      });
  return report;
}

std::optional<std::string> VariantTracer::TraceWhole(const LaunchPointDone& onLaunchPointDone) {
  const std::string sheetPath = PathOf(kInputSheetName);
  const std::string reportPath = PathOf(kReportName);
  // The run writes a report or fails; the last variant's can never pass for this one's.
  std::error_code ignored;
  std::filesystem::remove(reportPath, ignored);
  RunOptions options;
  options.team = &team_;
  options.onLaunchPointDone = onLaunchPointDone;
  options.stop = &InterruptRequested();
  if (cone_) {
    // A new light for each run, so that no ray of the variant before is counted in this one.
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
