#pragma once

// The processes of an MPI job when mpirun started this one, or this one alone.
// Rank 0 leads: it reads the sheet, which it shares with the others, so that only
// its machine needs it, and it speaks for the job.

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

namespace illumtrace::cli {

class MpiJob {
 public:
  // Sets up MPI when the process was started by mpirun (OMPI_COMM_WORLD_SIZE in
  // the environment); otherwise never touches MPI and is a job of one.
  MpiJob();
  // Waits for the messages this rank sent and finishes MPI: every rank must get
  // here, or Abort must have been called.
  ~MpiJob();
  MpiJob(const MpiJob&) = delete;
  MpiJob& operator=(const MpiJob&) = delete;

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
  unsigned Threads() const {
    return threads_;
  }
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

  // Whether every rank's mathematics gives rank 0's bits (math_bits.h), told to
  // every rank; on rank 0, when one does not, which one and how, in a sentence.
  struct MathAgreement {
    bool agree;
    std::string disagreement;
  };
  MathAgreement CompareMathBits();

  // Every rank's value, in rank order, on every rank.
  std::vector<unsigned> Gather(unsigned value);

  // Ends the whole job at once with the status, after a failure in one rank.
  [[noreturn]] void Abort(int status);

  // Sends the bytes to the rank without waiting for them to be received; they
  // arrive in the order sent.
  void Send(int rank, int tag, std::string bytes);
  // The next message with the tag from any rank, if one has come; never waits.
  struct Message {
    int rank;
    std::string bytes;
  };
  std::optional<Message> Receive(int tag);
  // Lets the sends finished by now go; with `wait`, waits for every one.
  void CompleteSends(bool wait);

 private:
  bool mpi_ = false;
  int rank_ = 0;
  int count_ = 1;
  unsigned threads_ = 0;
  unsigned share_ = 0;  // the share of cores, when mpirun bound this rank to fewer
  struct PendingSend;
  std::list<PendingSend> sends_;
};

}  // namespace illumtrace::cli
