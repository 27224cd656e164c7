#pragma once

// Independent pieces of work (a tolerance at one limit, a Monte-Carlo trial)
// shared among the processes of an MPI job: in rounds, rank r doing item
// round * K + r of each, after which every rank's results are told to every
// rank. An item's result depends on the item alone, so that the results are
// one process's whatever the number of ranks.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "cli/reading/sweep/sweep_ranks.h"

namespace illumtrace::cli {

// An item's result as bytes; none when an interrupt stopped it.
using ItemWork = std::function<std::optional<std::string>(int64_t item)>;
// Told on every rank after each round: the items done so far.
using ItemsDone = std::function<void(int64_t done)>;

struct ItemResults {
  std::map<int64_t, std::string> done;  // by item
  bool interrupted = false;             // an interrupt on some rank ended the rounds
};

// Does the items 0 to count - 1 on every rank of the job; all ranks call it
// together. The round in which an interrupt stops any rank is the last; the
// items finished in it are kept.
ItemResults DoItemsOnRanks(const SweepRanks& ranks, int64_t count, const ItemWork& work,
                           const ItemsDone& told = {});

}  // namespace illumtrace::cli
