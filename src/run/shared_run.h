#pragma once

// One run shared among processes, over a link that the caller provides: every
// process traces the ranges of blocks that the adding process hands it, and the
// adding process adds them all in block order, for the report of the run on one
// thread, byte for byte. The link carries, per traced ray, one bit and for a
// binned ray its cells (packed_outcomes.h).

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "model/simulation_model.h"
#include "run/range_adder.h"
#include "run/range_tracer.h"
#include "run/trace_launch_points.h"
#include "run/tracer_team.h"

namespace illumtrace {

// Why a tracing process is done.
enum class TracingDone {
  kEnded,      // the adding process ended the run
  kStopped,    // an interrupt stopped it
  kOtherPlan,  // it was given blocks that its plan of the run does not have
};

// What a tracing process sends: traced ranges, then, last of all, that it is done.
struct TracingReport {
  int process = 0;
  std::optional<TracedRange> traced;  // none: done
  TracingDone done = TracingDone::kEnded;
};

// The adding process's link to the tracing processes, numbered 1 on.
class TracingProcesses {
 public:
  virtual ~TracingProcesses() = default;
  virtual int Count() const = 0;  // the processes of the run, the adding one included
  virtual void Give(int process, BlockRange range) = 0;
  // Tells the process that the run has ended: it answers that it is done.
  virtual void End(int process) = 0;
  // What a process has sent, if anything has come; never waits.
  virtual std::optional<TracingReport> Receive() = 0;
};

// A tracing process's link to the adding process.
class AddingProcess {
 public:
  virtual ~AddingProcess() = default;
  // A range to trace, if one has come, or the end of the run; never waits.
  struct Word {
    bool end = false;
    BlockRange range;
  };
  virtual std::optional<Word> Receive() = 0;
  virtual void Send(const TracedRange& traced) = 0;
  // The last message.
  virtual void SendDone(TracingDone why) = 0;
};

// How a shared run ended, on the adding process.
struct SharedRunEnd {
  enum Kind {
    kCompleted,
    kStopped,     // by an interrupt, here or on `process`
    kMismatched,  // `process` traced rays other than this one computes
  };
  Kind kind = kCompleted;
  int process = 0;
};

// The adding process's part. The tracing threads of every process are given,
// this one's first.
class SharedRunLead {
 public:
  SharedRunLead(TracingProcesses& processes, std::vector<unsigned> threads);

  // Traces this process's share on the team and adds every process's ranges in
  // block order to the accumulators, calling onLaunchPointDone after each launch
  // point, until the run is complete, *stop turns true (when given), a process
  // stops or one's ranges do not fit; for RunOptions::traceLaunchPoints. The
  // model is prepared; the plan is that of every process's threads together.
  // True when complete, the model then left as the run on one thread leaves it.
  bool Trace(SimulationModel& m, TracerTeam& team, const LaunchPointDone& onLaunchPointDone,
             const std::atomic<bool>* stop);
  const SharedRunEnd& End() const {
    return end_;
  }

  // Ends the run on every tracing process and waits until each has said it is
  // done, taking in what they sent until then. Once, after Trace or in its place.
  void EndTracing();

  // The rays traced by the other processes, whose ranges were received.
  int64_t ReceivedRays() const {
    return receivedRays_;
  }

 private:
  struct Given {
    int process;
    int64_t count;
    bool received = false;
  };
  bool Take(TracingReport report);

  TracingProcesses& processes_;
  const std::vector<unsigned> threads_;
  unsigned allThreads_ = 0;
  std::vector<bool> done_;
  SharedRunEnd end_;
  int64_t receivedRays_ = 0;
  // The ranges handed out and not yet added, by first block.
  std::map<int64_t, Given> given_;
  std::optional<RangeAdder> adder_;
};

// A tracing process's part: traces the ranges it is given on the team, on copies
// of the prepared model, in the plan of the given tracing threads of all the
// processes, and sends them, until the adding process ends the run. Once *stop
// turns true (when given) it traces no more and says so at once. Then it says it
// is done. False when it stopped early.
bool FollowSharedRun(const SimulationModel& m, unsigned allThreads, TracerTeam& team,
                     AddingProcess& adding, const std::atomic<bool>* stop);

}  // namespace illumtrace
