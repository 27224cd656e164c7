// A run shared among processes, with the processes as threads of this one linked
// by queues: whatever the number of processes and their threads, and whatever the
// order the ranges arrive in, the report and the model are those of the run on one
// thread, byte for byte; a process whose ranges do not fit, or that stops, ends the
// run without a report, and no process is left waiting.
#include "run/shared_run.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

#include "run/run_simulation.h"
#include "support/model_bits.h"
#include "support/scratch_folder.h"
#include "support/shared_run_sheets.h"
#include "support/sheet_text.h"

namespace illumtrace {
namespace {

namespace fs = std::filesystem;

// A queue that many threads may push into, with the reader choosing which end to take from.
// Neither pop waits: an empty queue gives nullopt at once, so a caller learns that nothing is
// there yet and must ask again. Holding a mutex, it can be neither copied nor moved and has to
// stay where it was built.
template <typename T>
class Mailbox {
 public:
  void Push(T item) {
    const std::lock_guard lock(mutex_);
    items_.push_back(std::move(item));
  }
  // Gives items in the order they were pushed, which the words to a tracing process need: an end
  // pushed after two ranges is read after both.
  std::optional<T> PopOldest() {
    const std::lock_guard lock(mutex_);
    if (items_.empty())
      return std::nullopt;
    // The item is moved out first because pop_front destroys the element and returns nothing. The
    // lock taken before the emptiness test still holds here, so no other reader can take the item
    // in between.
    T item = std::move(items_.front());
    items_.pop_front();
    return item;
  }
  // Takes from the back: after pushes of A, B and C with no pop between them, three calls give C,
  // B, A.
  std::optional<T> PopNewest() {
    const std::lock_guard lock(mutex_);
    if (items_.empty())
      return std::nullopt;
    T item = std::move(items_.back());
    items_.pop_back();
    return item;
  }

 private:
  std::mutex mutex_;
  std::deque<T> items_;
};

using Tamper = std::function<void(int process, TracedRange& traced)>;

// The links of a run among threads of this process. The adding process receives
// the newest report first, so that ranges come out of block order.
class LocalProcesses : public TracingProcesses {
 public:
  // The words' queues are sized here once and for all, since a mailbox cannot move to a larger
  // vector. Each link keeps a reference to this object, so it must stay in place for as long as a
  // link is used. Process 0, the adding one, gets a link too, which keeps a link's index equal to
  // its process number.
  LocalProcesses(int count, Tamper tamper) : words_(count), tamper_(std::move(tamper)) {
    for (int process = 0; process < count; ++process) links_.emplace_back(*this, process);
  }
  int Count() const override {
    return static_cast<int>(words_.size());
  }
  void Give(int process, BlockRange range) override {
    words_[process].Push({false, range});
  }
  // The range beside a true flag is empty and carries no work; the flag alone tells the process to
  // finish.
  void End(int process) override {
    words_[process].Push({true, {}});
  }
  std::optional<TracingReport> Receive() override {
    return reports_.PopNewest();
  }
  AddingProcess& LinkOf(int process) {
    return links_[process];
  }

 private:
  class Link : public AddingProcess {
   public:
    Link(LocalProcesses& processes, int process) : processes_(processes), process_(process) {}
    std::optional<Word> Receive() override {
      return processes_.words_[process_].PopOldest();
    }
    // Runs on the sending process's own thread. The range arrives const, so the tamper function
    // changes a copy and the tracing process's own data stays as it traced them; only the adding
    // process sees the change.
    void Send(const TracedRange& traced) override {
      TracedRange sent = traced;
      if (processes_.tamper_)
        processes_.tamper_(process_, sent);
      processes_.reports_.Push({process_, std::move(sent)});
    }
    // Travels through the same queue as the ranges, with no range in it. As the newest report is
    // taken first, it can overtake ranges that the same process sent earlier.
    void SendDone(TracingDone why) override {
      processes_.reports_.Push({process_, std::nullopt, why});
    }

   private:
    LocalProcesses& processes_;
    const int process_;
  };

  std::vector<Mailbox<AddingProcess::Word>> words_;
  Mailbox<TracingReport> reports_;
  // A deque builds its links in place and never moves them when it grows, so the reference from
  // LinkOf stays valid.
  std::deque<Link> links_;
  Tamper tamper_;
};

// One run to set up. The size of threads is the number of processes and must be at least one;
// entry 0 belongs to the adding process, the others to the tracing ones. An empty tamper function
// passes every range on unchanged.
struct SharedRun {
  std::vector<unsigned> threads = {};
  Tamper tamper = {};
  // The sheet each tracing process reads; the adding process's when empty.
  fs::path tracingSheet = {};
  // Process 1's stop flag, and the adding process's.
  const std::atomic<bool>* tracingStop = nullptr;
  const std::atomic<bool>* addingStop = nullptr;
};

struct SharedResult {
  std::unique_ptr<SimulationModel> model = std::make_unique<SimulationModel>();
  RunStatus status = RunStatus::kFailed;
  std::string report;
  SharedRunEnd end;
  // What FollowSharedRun returned on each tracing process: a byte each, since the
  // processes' threads write their own at once (vector<bool> packs them into one word).
  std::vector<char> followed;
  std::vector<int64_t> launchPointsDone;
};

// Runs the adding process on the calling thread and each tracing process on a thread of its own
// with its own model, so that they share nothing but the queues, the stop flags and their separate
// bytes of the result.
SharedResult RunShared(const fs::path& sheet, const fs::path& report, const SharedRun& run) {
  SharedResult result;
  const int count = static_cast<int>(run.threads.size());
  // Every tracing process is told the sum, while its team gets only its own share: with {2, 1, 3}
  // each hears 6 and the teams have 2, 1 and 3 threads.
  const unsigned allThreads = std::accumulate(run.threads.begin(), run.threads.end(), 0u);
  LocalProcesses processes(count, run.tamper);
  result.followed.assign(count, false);
  std::vector<std::thread> tracing;
  for (int process = 1; process < count; ++process) {
    tracing.emplace_back([&, process] {
      auto m = std::make_unique<SimulationModel>();
      PrepareRun(*m, (run.tracingSheet.empty() ? sheet : run.tracingSheet).c_str());
      TracerTeam team(run.threads[process]);
      result.followed[process] = FollowSharedRun(*m, allThreads, team, processes.LinkOf(process),
                                                 process == 1 ? run.tracingStop : nullptr);
    });
  }
  SharedRunLead lead(processes, run.threads);
  TracerTeam team(run.threads[0]);
  RunOptions options;
  // The shared tracing takes the place of the run's own, inside an otherwise ordinary
  // RunSimulation. The function refers to locals of this one, which outlive the call.
  options.traceLaunchPoints = [&](SimulationModel& m) {
    return lead.Trace(
        m, team, [&](int64_t done, int64_t) { result.launchPointsDone.push_back(done); },
        run.addingStop);
  };
  // Callers use the same report path for several runs; without this, a run that wrote nothing
  // could be credited with the report of the one before.
  std::remove(report.c_str());
  result.status = RunSimulation(*result.model, sheet.c_str(), report.c_str(), options);
  // Tracing has to be ended before the join, also when the run failed early, because a process not
  // yet told to finish would keep the join waiting.
  lead.EndTracing();
  for (std::thread& thread : tracing) thread.join();
  result.end = lead.End();
  result.report = FileBytes(report);
  return result;
}

struct OneThread {
  std::unique_ptr<SimulationModel> model = std::make_unique<SimulationModel>();
  std::string report;
};

OneThread RunOnOneThread(const fs::path& sheet, const fs::path& report) {
  OneThread run;
  RunOptions options;
  options.threads = 1;
  RunSimulation(*run.model, sheet.c_str(), report.c_str(), options);
  run.report = FileBytes(report);
  return run;
}

// Zero here would mean that comparing the watched cell's histogram proves nothing.
double WatchedSum(const SimulationModel& m) {
  double sum = 0;
  for (const auto& row : m.IUV_P) {
    for (const double cell : row) sum += cell;
  }
  return sum;
}

TEST(SharedRun, AddsEveryProcesssRaysAsOneThreadDoes) {
  ScratchFolder folder;
  std::vector<std::pair<std::string, fs::path>> sheets;
  for (const SharedRunSheet& sheet : SharedRunSheets()) {
    sheets.emplace_back(sheet.name, folder / (std::to_string(sheets.size()) + ".txt"));
    WriteSheet(sheets.back().second, sheet.text);
  }
  // Four azimuths at zero axial positions make no launch point, so the processes have nothing to
  // trace and must still finish.
  SheetParameters nothing{.fanFirstPolar = 0.1,
                          .fanLastPolar = 0.5,
                          .fanDensity = 20,
                          .fanPolarSteps = 4,
                          .sourceRadius = 1,
                          .azimuths = 4,
                          .axialPositions = 0,
                          .cellXY = 1,
                          .cellUV = 0.1};
  sheets.emplace_back("no launch point", folder / "nothing.txt");
  WriteSheet(sheets.back().second, SheetText(nothing, {{.dist = 5, .indices = {1}}}));
  const std::vector<unsigned> threadSets[] = {{1, 1}, {2, 1, 3}, {1, 1, 1, 1, 1}};
  for (const auto& [name, sheet] : sheets) {
    SCOPED_TRACE(name);
    const OneThread one = RunOnOneThread(sheet, folder / "one.XLS");
    for (const std::vector<unsigned>& threads : threadSets) {
      SCOPED_TRACE(threads.size());
      const SharedResult shared = RunShared(sheet, folder / "shared.XLS", {.threads = threads});
      EXPECT_EQ(shared.status, RunStatus::kCompleted);
      EXPECT_EQ(shared.end.kind, SharedRunEnd::kCompleted);
      EXPECT_EQ(shared.report, one.report);
      ExpectSameModel(*shared.model, *one.model);
      // Progress must count 1, 2, 3 and so on without gap or repeat, even though the ranges arrive
      // out of order.
      std::vector<int64_t> inOrder(shared.launchPointsDone.size());
      std::iota(inOrder.begin(), inOrder.end(), 1);
      EXPECT_EQ(shared.launchPointsDone, inOrder);
      for (size_t process = 1; process < threads.size(); ++process)
        EXPECT_TRUE(shared.followed[process]) << process;
    }
    if (name != "no launch point") {
      EXPECT_GT(WatchedSum(*one.model), 0) << "no ray lands in the watched cell";
      EXPECT_GT(one.model->RAY_TOTAL, one.model->RAY_PASSED) << "every ray lands";
    }
  }
}

// Ranges whose outcomes do not fit the rays their blocks trace, as when another
// machine's mathematics dropped or traced other rays: the run ends without a
// report and names the process.
TEST(SharedRun, EndsWithoutAReportWhenAProcesssRangeDoesNotFit) {
  ScratchFolder folder;
  const fs::path sheet = folder / "sheet.txt";
  WriteSheet(sheet, SharedRunSheets()[0].text);
  struct Case {
    const char* name;
    std::function<void(TracedRange&)> tamper;
  };
  const Case cases[] = {
      {"a traced ray more", [](TracedRange& t) { ++t.tracedRays; }},
      {"a byte short", [](TracedRange& t) { t.outcomes.pop_back(); }},
      {"a byte over", [](TracedRange& t) { t.outcomes.push_back('\0'); }},
      {"every ray binned beyond the last cell",
       [](TracedRange& t) { t.outcomes.assign(t.outcomes.size(), '\xff'); }},
      {"another range", [](TracedRange& t) { ++t.range.first; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool tampered = false;
    SharedRun run{.threads = {1, 2, 1}};
    run.tamper = [&](int process, TracedRange& traced) {
      // Only the first range with outcomes is changed, as removing a byte needs one to remove. The
      // process number is tested first, so only process 2's thread ever touches the flag.
      if (process == 2 && !tampered && !traced.outcomes.empty()) {
        c.tamper(traced);
        tampered = true;
      }
    };
    const SharedResult shared = RunShared(sheet, folder / "shared.XLS", run);
    EXPECT_EQ(shared.end.kind, SharedRunEnd::kMismatched);
    EXPECT_EQ(shared.end.process, 2);
    EXPECT_NE(shared.status, RunStatus::kCompleted);
    EXPECT_EQ(shared.report, "");
  }
}

TEST(SharedRun, EndsWhenAProcessPlansAnotherRun) {
  ScratchFolder folder;
  const fs::path sheet = folder / "sheet.txt";
  WriteSheet(sheet, SharedRunSheets()[0].text);
  // The same sheet with one axial position: far fewer blocks.
  std::string fewer = SharedRunSheets()[0].text;
  const std::string axial = "axial positions\t6";
  // If the sheet's wording changed, find would give npos and replace would throw, so the test
  // cannot go on with two equal sheets.
  fewer.replace(fewer.find(axial), axial.size(), "axial positions\t1");
  WriteSheet(folder / "fewer.txt", fewer);
  SharedRun run{.threads = {1, 1}};
  run.tracingSheet = folder / "fewer.txt";
  const SharedResult shared = RunShared(sheet, folder / "shared.XLS", run);
  EXPECT_EQ(shared.end.kind, SharedRunEnd::kMismatched);
  EXPECT_EQ(shared.end.process, 1);
  EXPECT_EQ(shared.report, "");
}

TEST(SharedRun, StopsEveryProcessWhenOneIsInterrupted) {
  ScratchFolder folder;
  const fs::path sheet = folder / "sheet.txt";
  WriteSheet(sheet, SharedRunSheets()[1].text);
  // Set before the run starts, so the interruption does not depend on timing.
  const std::atomic<bool> stop{true};
  struct Case {
    const char* name;
    bool adding;
    int process;
  };
  for (const Case c : {Case{"a tracing process", false, 1}, Case{"the adding one", true, 0}}) {
    SCOPED_TRACE(c.name);
    SharedRun run{.threads = {1, 1, 1}};
    (c.adding ? run.addingStop : run.tracingStop) = &stop;
    const SharedResult shared = RunShared(sheet, folder / "shared.XLS", run);
    EXPECT_EQ(shared.status, RunStatus::kStopped);
    EXPECT_EQ(shared.end.kind, SharedRunEnd::kStopped);
    EXPECT_EQ(shared.end.process, c.process);
    EXPECT_EQ(shared.report, "");
    // Process 1 reports failure when its own flag stopped it, but success when the adding process
    // was interrupted and ended it in the regular way.
    EXPECT_EQ(shared.followed[1] != 0, c.adding);
    EXPECT_TRUE(shared.followed[2]);
  }
}

}  // namespace
}  // namespace illumtrace
