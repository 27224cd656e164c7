/*
 * Divides numbered variants among the ranks and brings their reports to rank 0. Rank 0 traces its
 * own share, polling for messages from within the tracer's callbacks, and then waits until each
 * other rank has said it is finished. The other ranks send a report per variant, then a finished
 * message, and then wait for a stop. Rank 0 therefore owes each of them one stop, sent on an
 * interrupt or in answer to the finished message.
 */
#include "cli/reading/sweep/trace_sweep.h"

#include <chrono>
#include <thread>
#include <vector>

#include "cli/shared/interrupts.h"

namespace illumtrace::cli {

namespace {

// The pause after a poll that found nothing, so that a waiting rank 0 does not keep a core busy.
constexpr auto kMessagePollInterval = std::chrono::milliseconds(2);

bool Interrupted() {
  return CaughtInterrupt() != 0;
}

// The variants that the rank traces: every Count()-th from its own rank on.
std::vector<int64_t> VariantsOfRank(int64_t count, const SweepRanks& ranks) {
  std::vector<int64_t> variants;
  // With 10 variants on 4 ranks, rank 1 gets 1, 5 and 9. A rank numbered at or above the count
  // gets none.
  for (int64_t variant = ranks.Rank(); variant < count; variant += ranks.Count())
    variants.push_back(variant);
  return variants;
}

// Keeps the order of the variants, so the index the tracer hands back picks the matching entry of
// that list.
std::vector<std::string> SheetsOf(const VariantList& list, const std::vector<int64_t>& variants) {
  std::vector<std::string> sheets;
  for (const int64_t variant : variants) sheets.push_back(list.sheetOf(variant));
  return sheets;
}

// Rank 0's part: its own variants, the other ranks' reports, the progress.
class LeadingRank {
 public:
  LeadingRank(const VariantList& variants, SweepRanks& ranks, VariantTracer& tracer,
              const SweepProgressShown& showProgress)
      : variants_(variants),
        ranks_(ranks),
        tracer_(tracer),
        showProgress_(showProgress),
        stopSent_(static_cast<size_t>(ranks.Count()), false) {}

  void Run() {
    const std::vector<int64_t> variants = VariantsOfRank(variants_.count, ranks_);
    const std::vector<std::string> sheets = SheetsOf(variants_, variants);
    tracer_.TraceInTurn(
        sheets,
        [&](size_t index, const std::string& report) {
          // The variant is about to count in full through taken_; keeping its share as well would
          // count it twice.
          currentShare_ = 0;
          // What the tracer measured is this variant's until the next is added.
          variants_.take(variants[index], report, true);
          ++taken_;
          Receive();
          // Other ranks' reports are taken here, between two variants, and not in the progress
          // callback below, which only stores them.
          TakeInbox();
          ShowProgress();
          return !Interrupted();
        },
        [this](size_t, int64_t done, int64_t total) {
          currentShare_ = static_cast<double>(done) / static_cast<double>(total);
          Receive();
          ShowProgress();
        });
    // A variant stopped midway leaves its share behind, which must not count as progress any more.
    currentShare_ = 0;
    // Waits for finished messages, not for a number of reports, because after an interrupt fewer
    // reports come than there are variants.
    while (finishedRanks_ < ranks_.Count() - 1) {
      if (Interrupted())
        StopEveryRank();
      if (!Receive())
        std::this_thread::sleep_for(kMessagePollInterval);
      // Runs after Receive in the same pass, so reports that came together with the last finished
      // message are still taken before the loop ends.
      TakeInbox();
      ShowProgress();
    }
    ShowProgress(true);
  }

 private:
  // Receives the messages that have come; false when none had. It runs while
  // a variant is traced here too, so it only keeps the reports for TakeInbox.
  bool Receive() {
    bool any = false;
    while (auto message = ranks_.NextMessage()) {
      any = true;
      if (message->finished) {
        ++finishedRanks_;
        // The rank that finished is waiting for this stop before it returns.
        Stop(message->rank);
      } else {
        inbox_.push_back(std::move(*message));
      }
    }
    return any;
  }

  void TakeInbox() {
    for (const SweepRanks::Message& message : inbox_) {
      variants_.take(message.variant, message.report, false);
      ++taken_;
    }
    inbox_.clear();
  }

  // Sends a rank at most one stop. A rank stopped by an interrupt still reports that it finished,
  // and StopEveryRank runs again on each pass, so both would otherwise send more.
  void Stop(int rank) {
    if (!stopSent_[rank])
      ranks_.SendStop(rank);
    stopSent_[rank] = true;
  }

  void StopEveryRank() {
    for (int rank = 1; rank < ranks_.Count(); ++rank) Stop(rank);
  }

  // Reports in the inbox count as received although not yet taken. The time left assumes the
  // average pace so far: 2.5 of 10 variants in 10 seconds gives 10 / 2.5 * 7.5 = 30 seconds.
  void ShowProgress(bool now = false) {
    const int64_t count = variants_.count;
    const int64_t received = taken_ + static_cast<int64_t>(inbox_.size());
    const double done = static_cast<double>(received) + currentShare_;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double secondsLeft = done > 0 ? seconds / done * (count - done) : -1;
    showProgress_(received, count, secondsLeft, now);
  }

  const VariantList& variants_;
  SweepRanks& ranks_;
  VariantTracer& tracer_;
  const SweepProgressShown& showProgress_;
  std::vector<SweepRanks::Message> inbox_;  // received, not yet taken
  std::vector<bool> stopSent_;
  int finishedRanks_ = 0;
  int64_t taken_ = 0;
  double currentShare_ = 0;  // of the variant being traced here
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The finished message goes out even when nothing was traced or a stop has already come, because
// rank 0 counts these messages to end its loop. The wait for the stop must come last.
void RunOtherRank(const VariantList& list, SweepRanks& ranks, VariantTracer& tracer) {
  const std::vector<int64_t> variants = VariantsOfRank(list.count, ranks);
  if (!Interrupted() && !ranks.StopArrived()) {
    tracer.TraceInTurn(SheetsOf(list, variants), [&](size_t index, const std::string& report) {
      ranks.SendReport(variants[index], report);
      return !Interrupted() && !ranks.StopArrived();
    });
  }
  ranks.SendFinished();
  ranks.WaitForStop();
}

}  // namespace

void TraceVariants(const VariantList& variants, SweepRanks& ranks, VariantTracer& tracer,
                   const SweepProgressShown& showProgress) {
  if (ranks.Leads())
    LeadingRank(variants, ranks, tracer, showProgress).Run();
  else
    RunOtherRank(variants, ranks, tracer);
}

}  // namespace illumtrace::cli
