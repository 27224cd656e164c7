#include "cli/reading/sweep/sweep_ranks.h"

#include <mpi.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "run/run_simulation.h"

namespace illumtrace::cli {

namespace {

// Reports and end messages to rank 0 carry the variant first (-1: finished);
// rank 0's stop messages are empty.
constexpr int kResultTag = 1;
constexpr int kStopTag = 2;
constexpr int64_t kFinished = -1;

bool StartedByMpirun() {
  return std::getenv("OMPI_COMM_WORLD_SIZE") != nullptr;
}

// The cores of the machine that the rank's launcher (mpirun, or its daemon on
// another machine) may run on: all of them, or those that taskset or a batch
// system left it. The ranks on the machine share these; mpirun's binding may
// leave a rank fewer of its own.
unsigned LauncherCores(unsigned hardwareThreads) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(getppid(), sizeof allowed, &allowed) != 0)
    return hardwareThreads;
  const auto cores = static_cast<unsigned>(CPU_COUNT(&allowed));
  return cores > 0 && cores < hardwareThreads ? cores : hardwareThreads;
}

}  // namespace

struct SweepRanks::PendingSend {
  std::string bytes;
  MPI_Request request = MPI_REQUEST_NULL;
};

SweepRanks::SweepRanks() {
  threads_ = TracingThreads(0);
  if (!StartedByMpirun())
    return;
  int provided = 0;
  // Only this thread calls MPI; the tracing threads never do.
  MPI_Init_thread(nullptr, nullptr, MPI_THREAD_FUNNELED, &provided);
  mpi_ = true;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
  MPI_Comm_size(MPI_COMM_WORLD, &count_);
  MPI_Comm machine;
  MPI_Comm_split_type(MPI_COMM_WORLD, MPI_COMM_TYPE_SHARED, 0, MPI_INFO_NULL, &machine);
  int here = 0;
  int ranksHere = 1;
  MPI_Comm_rank(machine, &here);
  MPI_Comm_size(machine, &ranksHere);
  MPI_Comm_free(&machine);
  threads_ = LauncherCores(threads_);
  const unsigned share = threads_ / ranksHere;
  const unsigned extra = static_cast<unsigned>(here) < threads_ % ranksHere ? 1 : 0;
  threads_ = share + extra > 0 ? share + extra : 1;
  // mpirun binds each of a few ranks to one core unless told --bind-to none;
  // more threads than the rank's cores would only take turns. A rank has fewer
  // cores than its share only when it was bound below what its launcher has.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const auto cores = static_cast<unsigned>(CPU_COUNT(&allowed));
    if (cores < threads_) {
      share_ = threads_;
      threads_ = cores > 0 ? cores : 1;
    }
  }
}

std::string SweepRanks::BindingWarning() const {
  if (share_ == 0)
    return "";
  return "rank " + std::to_string(rank_) + " traces on " + std::to_string(threads_) +
         " cores, not on its share of " + std::to_string(share_) +
         ", as mpirun bound it to them: start mpirun with --bind-to none";
}

SweepRanks::~SweepRanks() {
  if (mpi_)
    MPI_Finalize();
}

unsigned SweepRanks::Threads() const {
  return threads_;
}

std::optional<std::string> SweepRanks::ShareSheet(const std::optional<std::string>& sheet) {
  if (count_ == 1)
    return sheet;
  int64_t size = sheet ? static_cast<int64_t>(sheet->size()) : -1;
  MPI_Bcast(&size, 1, MPI_INT64_T, 0, MPI_COMM_WORLD);
  if (size < 0)
    return std::nullopt;
  std::string bytes = Leads() ? *sheet : std::string(static_cast<size_t>(size), '\0');
  MPI_Bcast(bytes.data(), static_cast<int>(size), MPI_BYTE, 0, MPI_COMM_WORLD);
  return bytes;
}

SweepRanks::Readiness SweepRanks::ShareReadiness(bool ready) {
  if (count_ == 1)
    return {ready, ready};
  const int mine[2] = {Leads() && !ready ? 0 : 1, ready ? 1 : 0};
  int least[2] = {0, 0};
  MPI_Allreduce(mine, least, 2, MPI_INT, MPI_MIN, MPI_COMM_WORLD);
  return {least[0] == 1, least[1] == 1};
}

void SweepRanks::Abort(int status) {
  if (mpi_)
    MPI_Abort(MPI_COMM_WORLD, status);
  std::exit(status);
}

void SweepRanks::SendReport(int64_t variant, const std::string& report) {
  PendingSend& send = sends_.emplace_back();
  send.bytes.resize(sizeof variant);
  std::memcpy(send.bytes.data(), &variant, sizeof variant);
  send.bytes += report;
  MPI_Isend(send.bytes.data(), static_cast<int>(send.bytes.size()), MPI_BYTE, 0, kResultTag,
            MPI_COMM_WORLD, &send.request);
  CompleteSends(false);
}

void SweepRanks::SendFinished() {
  SendReport(kFinished, "");
}

void SweepRanks::CompleteSends(bool wait) {
  for (auto send = sends_.begin(); send != sends_.end();) {
    int done = 0;
    if (wait)
      MPI_Wait(&send->request, MPI_STATUS_IGNORE);
    else
      MPI_Test(&send->request, &done, MPI_STATUS_IGNORE);
    send = wait || done ? sends_.erase(send) : std::next(send);
  }
}

bool SweepRanks::StopArrived() {
  if (count_ == 1 || stopped_)
    return stopped_;
  int waiting = 0;
  MPI_Iprobe(0, kStopTag, MPI_COMM_WORLD, &waiting, MPI_STATUS_IGNORE);
  if (waiting) {
    MPI_Recv(nullptr, 0, MPI_BYTE, 0, kStopTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
    stopped_ = true;
  }
  CompleteSends(false);
  return stopped_;
}

void SweepRanks::WaitForStop() {
  if (count_ == 1)
    return;
  if (!stopped_)
    MPI_Recv(nullptr, 0, MPI_BYTE, 0, kStopTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
  stopped_ = true;
  CompleteSends(true);
}

std::optional<SweepRanks::Message> SweepRanks::NextMessage() {
  if (count_ == 1)
    return std::nullopt;
  int waiting = 0;
  MPI_Status status;
  MPI_Iprobe(MPI_ANY_SOURCE, kResultTag, MPI_COMM_WORLD, &waiting, &status);
  if (!waiting)
    return std::nullopt;
  int size = 0;
  MPI_Get_count(&status, MPI_BYTE, &size);
  std::string bytes(static_cast<size_t>(size), '\0');
  MPI_Recv(bytes.data(), size, MPI_BYTE, status.MPI_SOURCE, kResultTag, MPI_COMM_WORLD,
           MPI_STATUS_IGNORE);
  Message message{status.MPI_SOURCE, false, 0, {}};
  std::memcpy(&message.variant, bytes.data(), sizeof message.variant);
  message.finished = message.variant == kFinished;
  message.report = bytes.substr(sizeof message.variant);
  return message;
}

void SweepRanks::SendStop(int rank) {
  MPI_Send(nullptr, 0, MPI_BYTE, rank, kStopTag, MPI_COMM_WORLD);
}

}  // namespace illumtrace::cli
