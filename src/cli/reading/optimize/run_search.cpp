#include "cli/reading/optimize/run_search.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "cli/reading/optimize/local_search.h"
#include "cli/reading/optimize/search_ranks.h"
#include "cli/reading/optimize/space_filling.h"
#include "cli/reading/optimize/step_share.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/interrupts.h"

namespace illumtrace::cli {

namespace {

// The local method's first step: a tenth of each cell's range.
constexpr double kLocalStepShare = 0.1;

// The history as one process makes it: each design once, where first traced.
class History {
 public:
  explicit History(const Evaluations& evaluations) : evaluations_(evaluations) {}

  void Add(const std::vector<std::string>& texts) {
    const Evaluation* evaluation = evaluations_.Find(texts);
    if (evaluation != nullptr && seen_.insert(texts).second)
      outcome_.history.push_back(*evaluation);
  }

  SearchOutcome& Outcome() {
    return outcome_;
  }

 private:
  const Evaluations& evaluations_;
  std::set<std::vector<std::string>> seen_;
  SearchOutcome outcome_;
};

// The designs and local searches of one step that this rank takes on.
bool IsMine(size_t number, const SweepRanks& ranks) {
  return static_cast<int>(number % static_cast<size_t>(ranks.Count())) == ranks.Rank();
}

// Tells every rank what this one did in the step and takes in what the others
// did; true when an interrupt stopped any of them.
std::vector<StepShare> ShareStep(StepShare mine, const SweepRanks& ranks, const SearchGoal& goal,
                                 Evaluations& evaluations, size_t tracedBefore) {
  const auto& traced = evaluations.TracedHere();
  for (size_t t = tracedBefore; t < traced.size(); ++t)
    mine.traced.push_back(*evaluations.Find(traced[t]));
  if (const Evaluation* best = evaluations.BestHere())
    mine.best.emplace(best->texts, evaluations.BestReportHere());
  std::vector<StepShare> shares;
  for (const std::string& bytes : ShareAmongRanks(ranks, PackStepShare(mine)))
    shares.push_back(UnpackStepShare(bytes, goal));
  for (int rank = 0; rank < ranks.Count(); ++rank) {
    if (rank == ranks.Rank())
      continue;
    const StepShare& share = shares[static_cast<size_t>(rank)];
    for (const Evaluation& evaluation : share.traced)
      evaluations.Take(evaluation, share.best && share.best->first == evaluation.texts
                                       ? std::optional<std::string>(share.best->second)
                                       : std::nullopt);
  }
  return shares;
}

bool AnyInterrupted(const std::vector<StepShare>& shares) {
  return std::any_of(shares.begin(), shares.end(),
                     [](const StepShare& share) { return share.interrupted; });
}

// The first designs: the start, and for the global method the space-filling
// designs after it.
std::vector<std::vector<double>> FirstDesigns(const DesignSpace& space, const SearchPlan& plan,
                                              int spaceFilling) {
  std::vector<std::vector<double>> designs{space.start};
  if (plan.method == SearchMethod::kGlobal) {
    for (std::vector<double>& design : SpaceFillingDesigns(space, spaceFilling))
      designs.push_back(std::move(design));
  }
  return designs;
}

// How many space-filling designs the global method traces: a quarter of the
// evaluations, at least one more than there are cells, and room left for the
// start.
int SpaceFillingCount(const DesignSpace& space, const SearchPlan& plan) {
  if (plan.method != SearchMethod::kGlobal)
    return 0;
  const int wanted = std::max(plan.evaluations / 4, static_cast<int>(space.cells.size()) + 1);
  return std::min(wanted, plan.evaluations - 1);
}

// The local searches: from the start with a tenth of each range as the first
// step, or from the best designs so far with half the space-filling designs'
// spacing, the evaluations left shared among them.
std::vector<LocalStart> LocalStarts(const DesignSpace& space, const SearchGoal& goal,
                                    const SearchPlan& plan, int spaceFilling,
                                    const std::vector<Evaluation>& history) {
  const int left = plan.evaluations - static_cast<int>(history.size());
  std::vector<LocalStart> starts;
  if (plan.method == SearchMethod::kLocal) {
    LocalStart start{space.start, {}, plan.evaluations};
    for (const SpaceCell& cell : space.cells)
      start.step.push_back((cell.high - cell.low) * kLocalStepShare);
    starts.push_back(std::move(start));
    return starts;
  }
  std::vector<const Evaluation*> ranked;
  for (const Evaluation& evaluation : history) ranked.push_back(&evaluation);
  std::stable_sort(ranked.begin(), ranked.end(), [&goal](const Evaluation* a, const Evaluation* b) {
    return IsBetter(goal, a->score, b->score);
  });
  const int count = std::min(kPolishedDesigns, static_cast<int>(ranked.size()));
  const double spacing =
      1.0 / std::pow(spaceFilling, 1.0 / static_cast<double>(space.cells.size()));
  for (int s = 0; s < count; ++s) {
    // The search asks again for the design it starts from, which is known.
    const int evaluations = left / count + (s < left % count ? 1 : 0) + 1;
    LocalStart start{ranked[static_cast<size_t>(s)]->values, {}, evaluations};
    for (const SpaceCell& cell : space.cells)
      start.step.push_back((cell.high - cell.low) * spacing / 2);
    if (evaluations > 1)
      starts.push_back(std::move(start));
  }
  return starts;
}

// The history's best, the first of equals.
std::optional<size_t> BestOf(const SearchGoal& goal, const std::vector<Evaluation>& history) {
  std::optional<size_t> best;
  for (size_t e = 0; e < history.size(); ++e) {
    if (!best || IsBetter(goal, history[e].score, history[*best].score))
      best = e;
  }
  return best;
}

}  // namespace

SearchMethod ParseSearchMethod(const std::string& name) {
  if (name == "local")
    return SearchMethod::kLocal;
  if (name == "global")
    return SearchMethod::kGlobal;
  throw UsageError("--method '" + name + "': choose local or global");
}

SearchOutcome RunSearch(const DesignSpace& space, const SearchGoal& goal, const SearchPlan& plan,
                        const SweepRanks& ranks, Evaluations& evaluations) {
  History history(evaluations);
  const int spaceFilling = SpaceFillingCount(space, plan);

  // The first step: the start and the space-filling designs, shared out one by one.
  const std::vector<std::vector<double>> first = FirstDesigns(space, plan, spaceFilling);
  StepShare firstStep;
  size_t tracedBefore = evaluations.TracedHere().size();
  for (size_t d = 0; d < first.size() && !firstStep.interrupted; ++d) {
    if (!IsMine(d, ranks))
      continue;
    try {
      evaluations.Evaluate(first[d]);
    } catch (const Interrupted&) {
      firstStep.interrupted = true;
    }
  }
  const std::vector<StepShare> firstShares =
      ShareStep(std::move(firstStep), ranks, goal, evaluations, tracedBefore);
  for (const std::vector<double>& design : first) history.Add(space.TextsOf(space.Written(design)));
  bool interrupted = AnyInterrupted(firstShares);

  // The second step: the local searches, shared out whole.
  if (!interrupted) {
    const std::vector<LocalStart> starts =
        LocalStarts(space, goal, plan, spaceFilling, history.Outcome().history);
    StepShare secondStep;
    tracedBefore = evaluations.TracedHere().size();
    for (size_t s = 0; s < starts.size() && !secondStep.interrupted; ++s) {
      if (!IsMine(s, ranks))
        continue;
      LocalPath path = SearchLocally(space, goal, evaluations, starts[s]);
      secondStep.interrupted = path.interrupted;
      secondStep.paths.emplace_back(static_cast<int>(s), std::move(path.designs));
    }
    const std::vector<StepShare> secondShares =
        ShareStep(std::move(secondStep), ranks, goal, evaluations, tracedBefore);
    std::vector<std::pair<int, std::vector<std::vector<std::string>>>> paths;
    for (const StepShare& share : secondShares)
      paths.insert(paths.end(), share.paths.begin(), share.paths.end());
    std::sort(paths.begin(), paths.end());
    for (const auto& [search, designs] : paths) {
      for (const std::vector<std::string>& texts : designs) history.Add(texts);
    }
    interrupted = AnyInterrupted(secondShares);
  }

  SearchOutcome& outcome = history.Outcome();
  outcome.interrupted = interrupted;
  outcome.best = BestOf(goal, outcome.history);
  if (outcome.best) {
    const std::optional<std::string> report =
        evaluations.ReportOf(outcome.history[*outcome.best].texts);
    if (!report && ranks.Leads())
      throw CommandError("the best design's report did not reach rank 0");
    outcome.bestReport = report.value_or("");
  }
  return std::move(outcome);
}

}  // namespace illumtrace::cli
