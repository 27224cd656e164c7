/*
 * Runs one simulation across the ranks of a job. On rank 0 the lead replaces the run's
 * launch-point tracing with its own, which spreads the work over its links; the other ranks take
 * the sheet's bytes, prepare a model of their own and follow until the lead ends. The ranks must
 * make their joint calls in the same order: the Gather in the lead's constructor meets the one the
 * followers make after preparing.
 */
#include "cli/reading/mpi/shared_trace.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <numeric>
#include <optional>

#include "cli/reading/mpi/ranks_start.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/file_text.h"
#include "input/read_input_sheet.h"

namespace illumtrace::cli {

namespace {

unsigned Sum(const std::vector<unsigned>& threads) {
  return std::accumulate(threads.begin(), threads.end(), 0u);
}

}  // namespace

SheetCopy::SheetCopy(const std::string& sheet)
    : folder_(MakeScratchFolder("trace")),
      path_((std::filesystem::path(folder_) / kInputSheetName).string()) {
  try {
    WriteFileBytes(path_, sheet, "sheet copy");
  } catch (...) {
    // A constructor that throws gets no destructor call, so the folder must go here.
    RemoveScratchFolder(folder_);
    throw;
  }
}

SheetCopy::~SheetCopy() {
  if (!folder_.empty())
    RemoveScratchFolder(folder_);
}

SheetCopy::SheetCopy(SheetCopy&& other) noexcept
    : folder_(std::move(other.folder_)), path_(std::move(other.path_)) {
  // A moved-from string may keep its text; cleared, it stops the source's destructor from removing
  // the folder that this copy now owns.
  other.folder_.clear();
}

SharedTraceLead::SharedTraceLead(MpiJob& job, SheetCopy sheet, unsigned threads)
    : sheet_(std::move(sheet)), team_(threads), links_(job) {
  lead_.emplace(links_, job.Gather(threads));
}

SharedTraceLead::~SharedTraceLead() {
  End();
}

void SharedTraceLead::Share(RunOptions& options) {
  // The callback and the stop flag are copied now, so they must be set before Share; `this` is
  // captured, so the lead must outlive the run.
  options.traceLaunchPoints = [this, onLaunchPointDone = options.onLaunchPointDone,
                               stop = options.stop](SimulationModel& m) {
    // Read: a rank that mpirun ends leaves no copy behind.
    sheet_.reset();
    return lead_->Trace(m, team_, onLaunchPointDone, stop);
  };
}

void SharedTraceLead::End() {
  if (ended_)
    return;
  // Set before the call, so that the destructor does not try again after an EndTracing that threw.
  ended_ = true;
  lead_->EndTracing();
}

void FollowSharedTrace(MpiJob& job, unsigned threads, const std::atomic<bool>& stop) {
  // Rank 0 alone reads the sheet.
  const std::optional<std::string> sheet = ShareSheetOfLeader("", job);
  if (!sheet)
    return;  // rank 0 could not read it, and says so
  const auto m = std::make_unique<SimulationModel>();
  if (!PrepareEveryRank(job, "run", [&] {
        // The copy lives only while the model is prepared; its folder is gone before tracing
        // starts.
        const SheetCopy copy(*sheet);
        PrepareRun(*m, copy.path().c_str());
      }))
    return;
  const unsigned allThreads = Sum(job.Gather(threads));
  try {
    TracerTeam team(threads);
    LinkToAddingRank link(job);
    FollowSharedRun(*m, allThreads, team, link, &stop);
  } catch (const std::exception& error) {
    // Rank 0 waits for this one: end the whole job.
    std::cerr << "illumtrace trace: rank " << job.Rank() << ": " << error.what() << "\n";
    job.Abort(kExitFailure);
  }
}

}  // namespace illumtrace::cli
