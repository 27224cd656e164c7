#pragma once

// The random deviations of a Monte-Carlo trial, from a counter-based
// generator: the deviation of tolerance t in trial n under seed s is a
// function of (s, n, t) alone, so that a trial's build is the same whatever
// the number of threads or processes and whichever trial is drawn first.
//
// The generator hashes the key with SplitMix64's finaliser (Steele, Lea and
// Flood's "Fast splittable pseudorandom number generators"; the
// constants of its reference code): word k of the key's stream is
//   Mix(Mix(Mix(Mix(s) ^ n) ^ t) ^ k),   Mix(x) = the finaliser of x + 0x9e3779b97f4a7c15,
// and its top 53 bits give a uniform number in [0, 1). A normal deviation takes
// two words at a time (Box and Muller's cosine branch) until one lies within 2
// standard deviations: the normal distribution truncated at the limits.

#include <cstdint>

#include "cli/reading/tolerance/tolerance_list.h"

namespace illumtrace::cli {

// Word k of the stream of the key (seed, trial, tolerance).
uint64_t StreamWord(uint64_t seed, uint64_t trial, uint64_t tolerance, uint64_t k);

// The tolerance's deviation in the trial under the seed, between its limits
// (both included), drawn from its distribution.
double DrawDeviation(const Tolerance& tolerance, uint64_t seed, uint64_t trial, uint64_t index);

}  // namespace illumtrace::cli
