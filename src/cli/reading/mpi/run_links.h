#pragma once

// The links of a run shared among the ranks of an MPI job: rank 0 adds, every
// rank traces. A range to trace is two numbers; a traced range is three (its
// first block, its block count, its traced rays) and the packed outcomes.

#include <cstdint>
#include <optional>

#include "cli/reading/mpi/mpi_job.h"
#include "run/shared_run.h"

namespace illumtrace::cli {

// Rank 0's links to the other ranks.
class LinksToTracingRanks : public TracingProcesses {
 public:
  explicit LinksToTracingRanks(MpiJob& job) : job_(job) {}
  int Count() const override {
    return job_.Count();
  }
  void Give(int process, BlockRange range) override;
  void End(int process) override;
  std::optional<TracingReport> Receive() override;

  // The bytes of the traced ranges received, headers included.
  int64_t ReceivedBytes() const {
    return receivedBytes_;
  }

 private:
  MpiJob& job_;
  int64_t receivedBytes_ = 0;
};

// Another rank's link to rank 0.
class LinkToAddingRank : public AddingProcess {
 public:
  explicit LinkToAddingRank(MpiJob& job) : job_(job) {}
  std::optional<Word> Receive() override;
  void Send(const TracedRange& traced) override;
  void SendDone(TracingDone why) override;

 private:
  MpiJob& job_;
};

}  // namespace illumtrace::cli
