#pragma once

// The processes that share a sweep: this one alone, or the ranks of an MPI job
// when mpirun started it. Rank 0 leads: it reads the sheet, gathers every
// variant's report and writes the results; the other ranks trace their share
// and send their reports to it.

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

namespace illumtrace::cli {

class SweepRanks {
 public:
  // Sets up MPI when the process was started by mpirun (OMPI_COMM_WORLD_SIZE in
  // the environment); otherwise never touches MPI and is a job of one.
  SweepRanks();
  // Finishes MPI: every rank must get here, or Abort must have been called.
  ~SweepRanks();
  SweepRanks(const SweepRanks&) = delete;
  SweepRanks& operator=(const SweepRanks&) = delete;

  int Rank() const {
    return rank_;
  }
  int Count() const {
    return count_;
  }
  bool Leads() const {
    return rank_ == 0;
  }

  // This rank's share of the machine's hardware threads: those its launcher may
  // use (taskset may leave it fewer) are divided among the ranks that run on the
  // same machine.
  unsigned Threads() const;
  // When mpirun bound this rank to fewer cores than its share: why it traces on
  // fewer threads, and what to do; empty otherwise.
  std::string BindingWarning() const;

  // Rank 0's sheet, given there, returned on every rank; none everywhere when
  // rank 0 gives none (it could not read it).
  std::optional<std::string> ShareSheet(const std::optional<std::string>& sheet);

  // Whether rank 0 is ready, and whether every rank is, told to every rank.
  struct Readiness {
    bool leader;
    bool all;
  };
  Readiness ShareReadiness(bool ready);

  // Ends the whole job at once with the status, after a failure in one rank.
  [[noreturn]] void Abort(int status);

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
  void CompleteSends(bool wait);

  bool mpi_ = false;
  int rank_ = 0;
  int count_ = 1;
  unsigned threads_ = 0;
  unsigned share_ = 0;  // the share of cores, when mpirun bound this rank to fewer
  bool stopped_ = false;
  struct PendingSend;
  std::list<PendingSend> sends_;
};

}  // namespace illumtrace::cli
