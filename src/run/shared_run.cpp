/*
 * Shares one run among processes. Process 0 leads: it hands out ranges, traces some itself and
 * adds the results in block order, while the others trace what they are sent. Each side's loop
 * empties the link, collects what its own threads have finished and pauses only when nothing came
 * over the link. Both sides must build the same plan, and a follower stays in its loop until the
 * lead's end word.
 */
#include "run/shared_run.h"

#include <numeric>
#include <thread>
#include <utility>

#include "run/block_grants.h"

namespace illumtrace {

namespace {

// How long a process waits for its threads before it looks at its link again:
// short against the time a range takes, long against a look at the link.
constexpr auto kLinkInterval = std::chrono::microseconds(500);

bool Stopped(const std::atomic<bool>* stop) {
  return stop != nullptr && stop->load(std::memory_order_relaxed);
}

}  // namespace

SharedRunLead::SharedRunLead(TracingProcesses& processes, std::vector<unsigned> threads)
    : processes_(processes), threads_(std::move(threads)), done_(threads_.size(), false) {
  allThreads_ = std::accumulate(threads_.begin(), threads_.end(), 0u);
}

bool SharedRunLead::Trace(SimulationModel& m, TracerTeam& team,
                          const LaunchPointDone& onLaunchPointDone, const std::atomic<bool>* stop) {
  const TracePlan plan = PlanTrace(m, allThreads_);
  if (plan.blocks == 0) {
    // No ray to launch: the plain loop, here alone.
    const bool traced = TraceLaunchPoints(m, team, onLaunchPointDone, stop);
    end_ = {traced ? SharedRunEnd::kCompleted : SharedRunEnd::kStopped, 0};
    return traced;
  }
  // Built before any range is added, as its threads copy the model that the adder then changes.
  RangeTracer own(m, plan, team);
  adder_.emplace(m, plan, onLaunchPointDone);
  BlockGrants grants(plan, threads_);
  auto topUp = [&] {
    for (int process = 0; process < processes_.Count(); ++process) {
      for (const BlockRange& range : grants.TopUp(process, adder_->NextBlock())) {
        // Recorded by first block, so that each report can be checked against what was given and
        // to whom.
        given_.insert({range.first, {process, range.count}});
        if (process == 0)
          own.Give(range);
        else
          processes_.Give(process, range);
      }
    }
  };
  topUp();
  while (!adder_->Complete()) {
    if (Stopped(stop)) {
      end_ = {SharedRunEnd::kStopped, 0};
      return false;
    }
    bool received = false;
    while (std::optional<TracingReport> report = processes_.Receive()) {
      received = true;
      const int process = report->process;
      if (!Take(std::move(*report)))
        return false;
      grants.Received(process);
    }
    while (std::optional<TracedRange> traced = own.TakeTraced()) {
      if (!Take({0, std::move(*traced)}))
        return false;
      grants.Received(0);
    }
    if (!adder_->AddHeld()) {
      // A range that fails stays next, and its entry is erased only after success, so the lookup
      // finds the process that traced it.
      end_ = {SharedRunEnd::kMismatched, given_.at(adder_->NextBlock()).process};
      return false;
    }
    // With ranges at 0, 16 and 32 and the next block 32, the entries 0 and 16 go and 32 stays.
    given_.erase(given_.begin(), given_.lower_bound(adder_->NextBlock()));
    topUp();
    if (!received)
      own.AwaitTraced(kLinkInterval);
  }
  adder_->LeaveModel();
  end_ = {SharedRunEnd::kCompleted, 0};
  return true;
}

// Takes a process's report into the run: false when the run ends with it.
bool SharedRunLead::Take(TracingReport report) {
  const int process = report.process;
  if (!report.traced) {
    // Noted so that EndTracing does not wait for a second done report.
    done_[process] = true;
    end_ = {
        report.done == TracingDone::kOtherPlan ? SharedRunEnd::kMismatched : SharedRunEnd::kStopped,
        process};
    return false;
  }
  const BlockRange range = report.traced->range;
  const auto given = given_.find(range.first);
  // Refuses a range never given, given to another process, of another length or received twice;
  // once added, a range has no entry and is refused as well.
  if (given == given_.end() || given->second.process != process ||
      given->second.count != range.count || given->second.received) {
    end_ = {SharedRunEnd::kMismatched, process};
    return false;
  }
  given->second.received = true;
  if (process != 0)
    receivedRays_ += report.traced->tracedRays;
  adder_->Hold(std::move(*report.traced));
  return true;
}

void SharedRunLead::EndTracing() {
  // All are told before any is awaited, so that they wind down side by side; ranges that still
  // arrive are read and dropped.
  for (int process = 1; process < processes_.Count(); ++process) processes_.End(process);
  auto allDone = [&] {
    for (int process = 1; process < processes_.Count(); ++process) {
      if (!done_[process])
        return false;
    }
    return true;
  };
  while (!allDone()) {
    std::optional<TracingReport> report = processes_.Receive();
    if (!report) {
      std::this_thread::sleep_for(kLinkInterval);
      continue;
    }
    if (!report->traced)
      done_[report->process] = true;
  }
}

bool FollowSharedRun(const SimulationModel& m, unsigned allThreads, TracerTeam& team,
                     AddingProcess& adding, const std::atomic<bool>* stop) {
  const TracePlan plan = PlanTrace(m, allThreads);
  std::optional<RangeTracer> tracer;
  if (plan.blocks > 0)
    tracer.emplace(m, plan, team);
  // Once done, early, it only waits for the end of the run.
  bool done = false;
  bool stopped = false;
  auto sayDone = [&](TracingDone why) {
    // The tracer goes first, so that its threads have finished and no range follows the done
    // report.
    tracer.reset();
    adding.SendDone(why);
    done = true;
  };
  for (;;) {
    bool heard = false;
    while (std::optional<AddingProcess::Word> word = adding.Receive()) {
      heard = true;
      if (word->end) {
        if (!done)
          sayDone(TracingDone::kEnded);
        return !stopped;
      }
      // Ranges sent before the lead knew are discarded, to reach the end word behind them.
      if (done)
        continue;
      const BlockRange range = word->range;
      // With no blocks in the plan there is no tracer, and every range fails this test, since
      // first + count is then at least 1.
      if (range.first < 0 || range.count < 1 || range.first + range.count > plan.blocks)
        sayDone(TracingDone::kOtherPlan);
      else
        tracer->Give(range);
    }
    if (!done && Stopped(stop)) {
      stopped = true;
      sayDone(TracingDone::kStopped);
    }
    if (!done && tracer) {
      while (std::optional<TracedRange> traced = tracer->TakeTraced()) {
        heard = true;
        adding.Send(*traced);
      }
    }
    if (heard)
      continue;
    if (!done && tracer && tracer->Pending() > 0)
      tracer->AwaitTraced(kLinkInterval);
    else
      std::this_thread::sleep_for(kLinkInterval);
  }
}

}  // namespace illumtrace
