#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "model/simulation_model.h"

namespace illumtrace {

// Threads that trace, kept from one run to the next: starting and ending a thread
// costs about as much as tracing a few hundred rays, which would cost a short run
// a good part of its speedup. Each thread owns the model it traces on, allocated
// once. The threads are started by the first run that needs them and ended when
// the team is destroyed. One run at a time.
class TracerTeam {
 public:
  using Job = std::function<void(SimulationModel& tracer)>;

  explicit TracerTeam(unsigned threads) : size_(threads) {}
  ~TracerTeam();
  TracerTeam(const TracerTeam&) = delete;
  TracerTeam& operator=(const TracerTeam&) = delete;

  // The number of threads the team may have.
  unsigned Size() const {
    return size_;
  }

  // Starts threads until `wanted` (at most Size()) are ready and returns how many
  // are: fewer when the system refuses a thread or the memory for one.
  unsigned Enlist(unsigned wanted);

  // Gives the job to the first `workers` ready threads, each with its own model,
  // and returns at once; Finish waits until every one of them has returned.
  void Start(unsigned workers, Job job);
  void Finish();

 private:
  void Serve(unsigned index, SimulationModel* tracer, uint64_t seen);

  const unsigned size_;
  std::vector<std::thread> threads_;
  std::vector<std::unique_ptr<SimulationModel>> tracers_;
  std::mutex mutex_;
  std::condition_variable jobGiven_;
  std::condition_variable jobDone_;
  Job job_;
  uint64_t generation_ = 0;  // jobs given so far
  unsigned workers_ = 0;     // threads that take the current job
  unsigned busy_ = 0;        // of those, still working on it
  bool ending_ = false;
};

}  // namespace illumtrace
