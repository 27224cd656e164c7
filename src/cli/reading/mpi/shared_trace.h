#pragma once

// One run traced by every rank of an MPI job (mpirun -n K illumtrace trace):
// rank 0 reads the sheet, shares its bytes, adds every rank's rays in the order of
// one process and writes the report; every rank traces its share of the run's
// blocks on its share of its machine's threads.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/reading/mpi/mpi_job.h"
#include "cli/reading/mpi/run_links.h"
#include "run/run_simulation.h"
#include "run/shared_run.h"
#include "run/tracer_team.h"

namespace illumtrace::cli {

// A copy of the sheet's bytes in a scratch folder of its own, removed with it.
class SheetCopy {
 public:
  // Throws CommandError when the folder or the file cannot be written.
  explicit SheetCopy(const std::string& sheet);
  ~SheetCopy();
  // The folder goes with the copy.
  SheetCopy(SheetCopy&& other) noexcept;
  SheetCopy& operator=(SheetCopy&&) = delete;

  const std::string& path() const {
    return path_;
  }

 private:
  std::string folder_;
  std::string path_;
};

// Rank 0's part, once every rank is prepared (ranks_start.h): the sheet's bytes
// shared and copied here, for the run to read as every rank reads them.
class SharedTraceLead {
 public:
  // Learns every rank's threads; `threads` trace here.
  SharedTraceLead(MpiJob& job, SheetCopy sheet, unsigned threads);
  // Ends the run on every rank, unless End has.
  ~SharedTraceLead();
  SharedTraceLead(const SharedTraceLead&) = delete;
  SharedTraceLead& operator=(const SharedTraceLead&) = delete;

  // The copy of the sheet that every rank reads, until the run has read it.
  const std::string& SheetPath() const {
    return sheet_->path();
  }
  // Has the run trace on every rank (options.traceLaunchPoints), with the
  // options' progress callback and stop flag.
  void Share(RunOptions& options);
  // How the run ended, once traced.
  const SharedRunEnd& RunEnd() const {
    return lead_->End();
  }
  // Ends the run on every rank and waits until each is done.
  void End();

  // The other ranks' traced ranges received: bytes, headers included, and rays.
  int64_t ReceivedBytes() const {
    return links_.ReceivedBytes();
  }
  int64_t ReceivedRays() const {
    return lead_->ReceivedRays();
  }

 private:
  std::optional<SheetCopy> sheet_;
  TracerTeam team_;
  LinksToTracingRanks links_;
  std::optional<SharedRunLead> lead_;
  bool ended_ = false;
};

// Another rank's part: takes the sheet's bytes from rank 0, prepares the run with
// every rank (ranks_start.h), and traces its share of it on `threads` threads
// until rank 0 ends it, or until an interrupt (`stop`). Rank 0 speaks for the
// job; a rank that cannot prepare says why (CommandError), and one that fails
// in the middle ends the whole job.
void FollowSharedTrace(MpiJob& job, unsigned threads, const std::atomic<bool>& stop);

}  // namespace illumtrace::cli
