/*
 * Joins this process to its MPI job, or runs it as a job of one, and carries what the ranks tell
 * each other. The constructor finds the rank, the count and a fair number of threads. ShareSheet,
 * ShareReadiness, CompareMathBits and Gather are collective: with several ranks, each must call
 * them in the same order, or the others wait. Send and Receive work between single ranks, with
 * unfinished sends kept in sends_ until CompleteSends lets them go.
 */
#include "cli/reading/mpi/mpi_job.h"

#include <mpi.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "cli/reading/mpi/math_bits.h"
#include "run/run_simulation.h"

namespace illumtrace::cli {

namespace {

bool StartedByMpirun() {
  return std::getenv("OMPI_COMM_WORLD_SIZE") != nullptr;
}

// The cores of the machine that the rank's launcher (mpirun, or its daemon on
// another machine) may run on: all of them, or those that taskset or a batch
// system left it. The ranks on the machine share these; mpirun's binding may
// leave a rank fewer of its own.
unsigned LauncherCores(unsigned hardwareThreads) {
  // The parent's mask is asked for, not this process's own, which binding may already have
  // narrowed. If it cannot be read, the machine's full thread count stands.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(getppid(), sizeof allowed, &allowed) != 0)
    return hardwareThreads;
  const auto cores = static_cast<unsigned>(CPU_COUNT(&allowed));
  return cores > 0 && cores < hardwareThreads ? cores : hardwareThreads;
}

// "sin, cos and atan"
std::string NamesOf(const std::vector<const char*>& names) {
  std::string text;
  for (size_t n = 0; n < names.size(); ++n)
    text += (n == 0 ? "" : n + 1 == names.size() ? " and " : ", ") + std::string(names[n]);
  return text;
}

}  // namespace

// MPI reads the bytes and updates the request until the send completes, so neither may move or be
// freed before then. A std::list keeps its elements in place while others come and go.
struct MpiJob::PendingSend {
  std::string bytes;
  MPI_Request request = MPI_REQUEST_NULL;
};

MpiJob::MpiJob() {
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
  // Groups the ranks that can share memory, which are those on one machine; the equal keys keep
  // them in world order.
  MPI_Comm_split_type(MPI_COMM_WORLD, MPI_COMM_TYPE_SHARED, 0, MPI_INFO_NULL, &machine);
  int here = 0;
  int ranksHere = 1;
  MPI_Comm_rank(machine, &here);
  MPI_Comm_size(machine, &ranksHere);
  MPI_Comm_free(&machine);
  threads_ = LauncherCores(threads_);
  // The first ranks take one core each of the remainder: 16 cores for 3 ranks give 6, 5 and 5.
  // With more ranks than cores some shares are 0, and those ranks still get one thread.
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
      // A share_ other than 0 is what makes BindingWarning speak, so it is set only here.
      share_ = threads_;
      threads_ = cores > 0 ? cores : 1;
    }
  }
}

MpiJob::~MpiJob() {
  if (!mpi_)
    return;
  // The buffers belong to sends_, so the sends must complete before MPI is shut down and the list
  // destroyed.
  CompleteSends(true);
  MPI_Finalize();
}

std::string MpiJob::BindingWarning() const {
  if (share_ == 0)
    return "";
  return "rank " + std::to_string(rank_) + " traces on " + std::to_string(threads_) +
         " cores, not on its share of " + std::to_string(share_) +
         ", as mpirun bound it to them: start mpirun with --bind-to none";
}

std::optional<std::string> MpiJob::ShareSheet(const std::optional<std::string>& sheet) {
  if (count_ == 1)
    return sheet;
  // The size goes ahead so that the other ranks can make room for the bytes. -1 stands for no
  // sheet, which keeps it apart from an empty sheet of size 0.
  int64_t size = sheet ? static_cast<int64_t>(sheet->size()) : -1;
  MPI_Bcast(&size, 1, MPI_INT64_T, 0, MPI_COMM_WORLD);
  if (size < 0)
    return std::nullopt;
  std::string bytes = Leads() ? *sheet : std::string(static_cast<size_t>(size), '\0');
  MPI_Bcast(bytes.data(), static_cast<int>(size), MPI_BYTE, 0, MPI_COMM_WORLD);
  return bytes;
}

MpiJob::Readiness MpiJob::ShareReadiness(bool ready) {
  if (count_ == 1)
    return {ready, ready};
  // The minimum over all ranks answers both questions at once. Ranks other than 0 put 1 in the
  // first place, so only rank 0 decides it: if rank 0 is ready and rank 2 is not, the result is
  // {1, 0}.
  const int mine[2] = {Leads() && !ready ? 0 : 1, ready ? 1 : 0};
  int least[2] = {0, 0};
  MPI_Allreduce(mine, least, 2, MPI_INT, MPI_MIN, MPI_COMM_WORLD);
  return {least[0] == 1, least[1] == 1};
}

MpiJob::MathAgreement MpiJob::CompareMathBits() {
  if (count_ == 1)
    return {true, ""};
  const std::array<uint64_t, kMathFunctions> mine = HashMathBits();
  std::array<char, MPI_MAX_PROCESSOR_NAME> host{};
  int length = 0;
  MPI_Get_processor_name(host.data(), &length);
  // MPI_Gather fills the receiving buffers on rank 0 alone, so the others leave theirs empty.
  std::vector<uint64_t> hashes(Leads() ? mine.size() * count_ : 0);
  std::vector<char> hosts(Leads() ? host.size() * count_ : 0);
  MPI_Gather(mine.data(), kMathFunctions, MPI_UINT64_T, hashes.data(), kMathFunctions, MPI_UINT64_T,
             0, MPI_COMM_WORLD);
  MPI_Gather(host.data(), static_cast<int>(host.size()), MPI_CHAR, hosts.data(),
             static_cast<int>(host.size()), MPI_CHAR, 0, MPI_COMM_WORLD);
  MathAgreement agreement{true, ""};
  // Stops at the first rank that differs, so the sentence names one rank even when several
  // disagree.
  for (int rank = 1; Leads() && rank < count_ && agreement.agree; ++rank) {
    std::vector<const char*> differing;
    for (int f = 0; f < kMathFunctions; ++f) {
      // The hashes lie rank by rank: with 8 functions, function 3 of rank 2 is at 2 * 8 + 3 = 19.
      if (hashes[rank * kMathFunctions + f] != mine[f])
        differing.push_back(MathFunctionName(f));
    }
    if (differing.empty())
      continue;
    agreement.agree = false;
    agreement.disagreement = "rank " + std::to_string(rank) + " (" +
                             std::string(&hosts[rank * host.size()]) + ") computes " +
                             NamesOf(differing) + " with other bits than rank 0 (" + host.data() +
                             ") does, as its C library picks its mathematics by processor: "
                             "its rays would land in other cells; run the job on machines "
                             "that agree";
  }
  // Only the verdict is broadcast; the sentence stays on rank 0.
  int agree = agreement.agree ? 1 : 0;
  MPI_Bcast(&agree, 1, MPI_INT, 0, MPI_COMM_WORLD);
  agreement.agree = agree == 1;
  return agreement;
}

std::vector<unsigned> MpiJob::Gather(unsigned value) {
  // Filled with the rank's own value, which is already the whole answer for a job of one.
  std::vector<unsigned> values(static_cast<size_t>(count_), value);
  if (count_ > 1)
    MPI_Allgather(&value, 1, MPI_UNSIGNED, values.data(), 1, MPI_UNSIGNED, MPI_COMM_WORLD);
  return values;
}

void MpiJob::Abort(int status) {
  if (mpi_)
    MPI_Abort(MPI_COMM_WORLD, status);
  std::exit(status);
}

void MpiJob::Send(int rank, int tag, std::string bytes) {
  // The entry is made in the list before MPI sees it, so that the addresses handed to MPI_Isend
  // are final; moving a short string afterwards could change where its bytes lie.
  PendingSend& send = sends_.emplace_back();
  send.bytes = std::move(bytes);
  MPI_Isend(send.bytes.data(), static_cast<int>(send.bytes.size()), MPI_BYTE, rank, tag,
            MPI_COMM_WORLD, &send.request);
  // Clears out sends that have finished, so the list does not keep their buffers until the end.
  CompleteSends(false);
}

std::optional<MpiJob::Message> MpiJob::Receive(int tag) {
  if (count_ == 1)
    return std::nullopt;
  int waiting = 0;
  MPI_Status status;
  // The probe tells the sender and size without taking the message. Receiving from that same
  // source and tag then gets this message, as no other thread calls MPI.
  MPI_Iprobe(MPI_ANY_SOURCE, tag, MPI_COMM_WORLD, &waiting, &status);
  if (!waiting)
    return std::nullopt;
  int size = 0;
  MPI_Get_count(&status, MPI_BYTE, &size);
  Message message{status.MPI_SOURCE, std::string(static_cast<size_t>(size), '\0')};
  MPI_Recv(message.bytes.data(), size, MPI_BYTE, status.MPI_SOURCE, tag, MPI_COMM_WORLD,
           MPI_STATUS_IGNORE);
  return message;
}

void MpiJob::CompleteSends(bool wait) {
  for (auto send = sends_.begin(); send != sends_.end();) {
    int done = 0;
    if (wait)
      MPI_Wait(&send->request, MPI_STATUS_IGNORE);
    else
      MPI_Test(&send->request, &done, MPI_STATUS_IGNORE);
    // When waiting, done stays 0 and `wait` alone decides the removal. erase returns the next
    // element, so the loop goes on safely.
    send = wait || done ? sends_.erase(send) : std::next(send);
  }
}

}  // namespace illumtrace::cli
