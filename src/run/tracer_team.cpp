#include "run/tracer_team.h"

#include <algorithm>
#include <exception>

namespace illumtrace {

TracerTeam::~TracerTeam() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  jobGiven_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

unsigned TracerTeam::Enlist(unsigned wanted) {
  wanted = std::min(wanted, size_);
  try {
    while (threads_.size() < wanted) {
      tracers_.push_back(std::make_unique<SimulationModel>());
      // The new thread waits for the next job, not for one already given.
      threads_.emplace_back(&TracerTeam::Serve, this, static_cast<unsigned>(threads_.size()),
                            tracers_.back().get(), generation_);
    }
  } catch (const std::exception&) {
    // The system refuses more threads, or the memory for them (std::system_error,
    // std::bad_alloc): the run goes on with those it has.
    tracers_.resize(threads_.size());
  }
  return static_cast<unsigned>(std::min<size_t>(threads_.size(), wanted));
}

void TracerTeam::Start(unsigned workers, Job job) {
  {
    const std::lock_guard lock(mutex_);
    job_ = std::move(job);
    workers_ = workers;
    busy_ = workers;
    ++generation_;
  }
  jobGiven_.notify_all();
}

void TracerTeam::Finish() {
  std::unique_lock lock(mutex_);
  jobDone_.wait(lock, [&] { return busy_ == 0; });
  job_ = nullptr;
}

// A thread's life: waits for each job it takes part in, runs it on its own model.
void TracerTeam::Serve(unsigned index, SimulationModel* tracer, uint64_t seen) {
  std::unique_lock lock(mutex_);
  for (;;) {
    jobGiven_.wait(lock, [&] { return ending_ || (generation_ != seen && index < workers_); });
    if (ending_)
      return;
    seen = generation_;
    const Job& job = job_;
    lock.unlock();
    job(*tracer);
    lock.lock();
    if (--busy_ == 0)
      jobDone_.notify_one();
  }
}

}  // namespace illumtrace
