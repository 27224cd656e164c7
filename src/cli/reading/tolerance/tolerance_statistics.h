#pragma once

// What the traced builds of a tolerance analysis say: each tolerance's effect
// at its limits, their root-sum-square, the spread of the figures over the
// Monte-Carlo trials and the yield against the constraints.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "cli/reading/converge/sampling_error.h"
#include "cli/reading/optimize/evaluations.h"
#include "cli/reading/tolerance/tolerance_study.h"

namespace illumtrace::cli {

// One tolerance at one of its limits, the others at 0.
struct SensitivityEntry {
  size_t tolerance = 0;
  bool high = false;
  double deviation = 0;
  std::vector<double> figures;  // every figure, in the goal's columns
  std::vector<double> changes;  // each chosen figure's change from the nominal
  std::vector<char> censored;   // by column: the figure is only a lower bound
};

struct Sensitivity {
  std::vector<double> nominal;        // every figure of the sheet as given
  std::vector<char> nominalCensored;  // by column: the figure is only a lower bound
  // Each tolerance's two entries together, the tolerances sorted by the largest
  // change of the figure of the first constraint (or the first chosen figure),
  // the largest first; equals in the order given.
  std::vector<SensitivityEntry> entries;
  // For each chosen figure, the root-sum-square over the tolerances of the
  // larger of its two changes: the change predicted at the limits.
  std::vector<double> rss;
  std::vector<size_t> offenders;  // the tolerances of the largest changes, at most three
  size_t sortedBy = 0;            // the chosen figure sorted by, among `chosen`
};

// The sensitivity of the nominal evaluation and those at the limits, in the
// order of the study's items: tolerance t low at 2t, high at 2t + 1.
Sensitivity SensitivityOf(const ToleranceStudy& study, const Evaluation& nominal,
                          const std::vector<Evaluation>& atLimits);

struct FigureSpread {
  int64_t count = 0;  // the trials whose figure is a number
  double mean = 0;    // and over them: the mean, the standard deviation
  double sd = 0;      // (of the sample, n - 1), and the 2.3, 50 and 97.7 %
  double p2_3 = 0;    // points (linear between the sorted values)
  double p50 = 0;
  double p97_7 = 0;
};

FigureSpread SpreadOf(std::vector<double> values);

// The share of the trials that met every constraint, with its binomial 95 %
// interval (Wilson's score interval).
struct Yield {
  int64_t met = 0;
  int64_t trials = 0;
  double share = 0;
  double low = 0;
  double high = 0;
};

Yield YieldOf(int64_t met, int64_t trials);

struct MonteCarlo {
  std::map<int64_t, Evaluation> trials;  // by trial number, those done
  std::vector<FigureSpread> spreads;     // of each chosen figure
  // By chosen figure: some trial's value is only a lower bound, and so are the
  // mean and the points of the spread.
  std::vector<char> bounded;
  Yield yield;
  int64_t worst = -1;  // the trial IsBetter puts last (the first of equals)
};

MonteCarlo MonteCarloOf(const ToleranceStudy& study, std::map<int64_t, Evaluation> trials);

}  // namespace illumtrace::cli

namespace illumtrace::cli {

// All that an analysis found, as far as it got.
struct ToleranceOutcome {
  std::optional<Sensitivity> sensitivity;  // none when interrupted before its end
  // Each tolerance's inverse limit, when asked for, by tolerance; those found.
  std::map<size_t, InverseLimit> inverse;
  std::optional<MonteCarlo> monteCarlo;  // when trials were asked for and begun
  // The nominal design's figures with their errors from one finer level, when
  // asked for (--verify) and measured.
  std::optional<SheetSamplingErrors> samplingErrors;
  bool interrupted = false;
};

}  // namespace illumtrace::cli
