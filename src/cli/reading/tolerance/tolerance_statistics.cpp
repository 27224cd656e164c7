/*
 * Reduces traced evaluations to summary numbers, tracing nothing itself. SensitivityOf compares
 * the evaluations at the limits with the nominal one, keeps each tolerance's larger change and
 * orders the tolerances by it. MonteCarloOf takes over the finished trials, passes each chosen
 * figure through SpreadOf and the count of feasible trials through YieldOf. A score's figures are
 * indexed by goal column, but changes, effects, rss and spreads by position in study.chosen, so
 * the two must not be mixed.
 */
#include "cli/reading/tolerance/tolerance_statistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace illumtrace::cli {

namespace {

// The normal distribution's 97.5 % point: a two-sided 95 % interval.
constexpr double kZ95 = 1.959963984540054;
constexpr size_t kOffenders = 3;

// The value at the share of the sorted values, linear between them.
double PointOf(const std::vector<double>& sorted, double share) {
  // The list must not be empty, or size() - 1 wraps round. For five values and a share of 0.977,
  // `at` is 3.908: 90.8 % of the way from the fourth value to the fifth.
  const double at = share * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<size_t>(std::floor(at));
  const size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

}  // namespace

Sensitivity SensitivityOf(const ToleranceStudy& study, const Evaluation& nominal,
                          const std::vector<Evaluation>& atLimits) {
  Sensitivity result;
  result.nominal = nominal.score.figures;
  for (size_t column = 0; column < result.nominal.size(); ++column)
    result.nominalCensored.push_back(nominal.score.IsBound(column));
  if (!study.goal.constraints.empty()) {
    // Two lookups: the constraint's figure gives a goal column, and that column gives the position
    // in `chosen` by which the effects are indexed.
    const auto first = std::find(study.goal.columns.begin(), study.goal.columns.end(),
                                 study.goal.constraints.front().figure) -
                       study.goal.columns.begin();
    result.sortedBy = static_cast<size_t>(
        std::find(study.chosen.begin(), study.chosen.end(), static_cast<size_t>(first)) -
        study.chosen.begin());
  }
  const size_t count = study.tolerances.tolerances.size();
  std::vector<SensitivityEntry> entries;
  std::vector<std::vector<double>> effects(count, std::vector<double>(study.chosen.size(), 0.0));
  for (size_t t = 0; t < count; ++t) {
    for (const bool high : {false, true}) {
      // `high` counts as 0 or 1, so tolerance 3 reads items 6 (low) and 7 (high).
      const Score& score = atLimits[2 * t + high].score;
      SensitivityEntry entry{t, high, study.AtLimit(t, high)[t], score.figures, {}, {}};
      for (size_t column = 0; column < score.figures.size(); ++column)
        entry.censored.push_back(score.IsBound(column));
      for (size_t f = 0; f < study.chosen.size(); ++f) {
        const double change = entry.figures[study.chosen[f]] - result.nominal[study.chosen[f]];
        entry.changes.push_back(change);
        // Keeps the larger change with its sign: -0.3 at the low limit stays when the high one
        // gives 0.2. The negated comparison also lets through a change that is not a number, which
        // a plain > would skip.
        if (!(std::fabs(change) <= std::fabs(effects[t][f])))
          effects[t][f] = change;
      }
      entries.push_back(std::move(entry));
    }
  }
  // A change that is not a number ranks as infinite, ahead of the finite ones; compared as it is,
  // it would break the strict ordering the sort needs.
  const auto size = [](double change) { return std::isnan(change) ? HUGE_VAL : std::fabs(change); };
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return size(effects[a][result.sortedBy]) > size(effects[b][result.sortedBy]);
  });
  for (const size_t t : order) {
    result.entries.push_back(entries[2 * t]);
    result.entries.push_back(entries[2 * t + 1]);
  }
  for (size_t f = 0; f < study.chosen.size(); ++f) {
    double sum = 0;
    // Squaring drops the signs: effects of 3 and -4 give 5.
    for (size_t t = 0; t < count; ++t) sum += effects[t][f] * effects[t][f];
    result.rss.push_back(std::sqrt(sum));
  }
  result.offenders.assign(order.begin(), order.begin() + std::min(kOffenders, count));
  return result;
}

FigureSpread SpreadOf(std::vector<double> values) {
  // Values that are not numbers must go before the sums, which they would spoil, and before the
  // sort, which needs a consistent order.
  std::erase_if(values, [](double value) { return std::isnan(value); });
  FigureSpread spread;
  spread.count = static_cast<int64_t>(values.size());
  if (values.empty()) {
    spread.mean = spread.sd = spread.p2_3 = spread.p50 = spread.p97_7 = std::nan("");
    return spread;
  }
  double sum = 0;
  for (const double value : values) sum += value;
  spread.mean = sum / static_cast<double>(values.size());
  double squares = 0;
  for (const double value : values) squares += (value - spread.mean) * (value - spread.mean);
  // A single value has no n - 1 to divide by, so its deviation is set to 0.
  spread.sd = values.size() > 1 ? std::sqrt(squares / static_cast<double>(values.size() - 1)) : 0;
  std::sort(values.begin(), values.end());
  spread.p2_3 = PointOf(values, 0.023);
  spread.p50 = PointOf(values, 0.5);
  spread.p97_7 = PointOf(values, 0.977);
  return spread;
}

Yield YieldOf(int64_t met, int64_t trials) {
  Yield yield{met, trials, 0, 0, 0};
  if (trials == 0)
    return yield;
  const auto n = static_cast<double>(trials);
  const double p = static_cast<double>(met) / n;
  const double z2 = kZ95 * kZ95;
  // For 9 met of 10, the centre is about 0.789 and the half width 0.193, which gives 0.596 to
  // 0.982 around a share of 0.9.
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = kZ95 / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  yield.share = p;
  yield.low = std::max(0.0, centre - half);
  yield.high = std::min(1.0, centre + half);
  return yield;
}

MonteCarlo MonteCarloOf(const ToleranceStudy& study, std::map<int64_t, Evaluation> trials) {
  MonteCarlo result;
  result.trials = std::move(trials);
  int64_t met = 0;
  for (const auto& [trial, evaluation] : result.trials) {
    met += evaluation.score.feasible ? 1 : 0;
    // The first trial seeds `worst`; after that a trial replaces it only when the worst so far is
    // better than it. The map runs in rising trial number, so the lowest of equals stays.
    if (result.worst < 0 ||
        IsBetter(study.goal, result.trials.at(result.worst).score, evaluation.score))
      result.worst = trial;
  }
  for (const size_t column : study.chosen) {
    std::vector<double> values;
    bool bounded = false;
    for (const auto& [trial, evaluation] : result.trials) {
      values.push_back(evaluation.score.figures[column]);
      bounded = bounded || evaluation.score.IsBound(column);
    }
    result.spreads.push_back(SpreadOf(std::move(values)));
    result.bounded.push_back(bounded);
  }
  // The share is taken over every finished trial, including those whose figures SpreadOf left out,
  // so a spread's count can be smaller than yield.trials.
  result.yield = YieldOf(met, static_cast<int64_t>(result.trials.size()));
  return result;
}

}  // namespace illumtrace::cli
