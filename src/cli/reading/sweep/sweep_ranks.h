#pragma once

// The processes that share a sweep: this one alone, or the ranks of an MPI job
// when mpirun started it. Rank 0 leads: it reads the sheet, gathers every
// variant's report and writes the results; the other ranks trace their share
// and send their reports to it.

#include <cstdint>
#include <optional>
#include <string>

#include "cli/reading/mpi/mpi_job.h"

namespace illumtrace::cli {

class SweepRanks : public MpiJob {
 public:
  // On the other ranks: sends rank 0 a variant's report, without waiting for
  // it to be received; then, once, that this rank has finished.
  void SendReport(int64_t variant, const std::string& report);
  void SendFinished();
  // On the other ranks: whether rank 0 has told this rank to stop; and, after
  // SendFinished, waits until it has and every send has been received.
  bool StopArrived();
  void WaitForStop();

  // On rank 0: the next report or end message of another rank, if one has come.
  struct Message {
    int rank;
    bool finished;  // the rank has finished: no report
    int64_t variant;
    std::string report;
  };
  std::optional<Message> NextMessage();
  // On rank 0: tells a rank to stop after its variant, or, once it has
  // finished, that it may end. Once per rank.
  void SendStop(int rank);

 private:
  bool stopped_ = false;
};

}  // namespace illumtrace::cli
