#include "cli/reading/mpi/shared_trace.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <numeric>
#include <optional>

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
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    throw;
  }
}

SheetCopy::~SheetCopy() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

// Every rank prepares the run from the same bytes. A rank that cannot says why,
// unless rank 0 cannot either and says it; then all of them stop. Then every
// rank's mathematics is held against rank 0's.
SharedTraceLead::SharedTraceLead(MpiJob& job, const std::string& sheet, unsigned threads)
    : team_(threads), links_(job) {
  job.ShareSheet(sheet);
  std::optional<std::string> failure;
  try {
    sheet_.emplace(sheet);
  } catch (const CommandError& error) {
    failure = error.what();
  }
  const MpiJob::Readiness readiness = job.ShareReadiness(!failure);
  if (failure)
    throw CommandError(*failure);
  if (!readiness.all)
    throw CommandError("a process of the MPI job could not prepare the run");
  if (const MpiJob::MathAgreement agreement = job.CompareMathBits(); !agreement.agree)
    throw CommandError(agreement.disagreement);
  lead_.emplace(links_, job.Gather(threads));
}

SharedTraceLead::~SharedTraceLead() {
  End();
}

void SharedTraceLead::Share(RunOptions& options) {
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
  ended_ = true;
  lead_->EndTracing();
}

void FollowSharedTrace(MpiJob& job, unsigned threads, const std::atomic<bool>& stop) {
  const std::optional<std::string> sheet = job.ShareSheet(std::nullopt);
  if (!sheet)
    return;  // rank 0 could not read it, and says so
  const auto m = std::make_unique<SimulationModel>();
  std::optional<std::string> failure;
  try {
    const SheetCopy copy(*sheet);
    PrepareRun(*m, copy.path().c_str());
  } catch (const std::exception& error) {
    failure = error.what();
  }
  const MpiJob::Readiness readiness = job.ShareReadiness(!failure);
  if (failure && readiness.leader)
    std::cerr << "illumtrace trace: rank " << job.Rank() << ": " << *failure << "\n";
  if (!readiness.all || !job.CompareMathBits().agree)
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
