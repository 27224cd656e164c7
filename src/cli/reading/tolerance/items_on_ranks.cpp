#include "cli/reading/tolerance/items_on_ranks.h"

#include <vector>

#include "cli/reading/optimize/search_ranks.h"
#include "cli/shared/interrupts.h"

namespace illumtrace::cli {

ItemResults DoItemsOnRanks(const SweepRanks& ranks, int64_t count, const ItemWork& work,
                           const ItemsDone& told) {
  ItemResults results;
  const int64_t width = ranks.Count();
  for (int64_t first = 0; first < count && !results.interrupted; first += width) {
    const int64_t item = first + ranks.Rank();
    // A first byte '1' says the item was done, its result following; '0' that
    // it was stopped or that there was none left for this rank.
    std::string mine = "0";
    if (item < count && CaughtInterrupt() == 0) {
      if (const std::optional<std::string> result = work(item)) {
        mine = '1';
        mine += *result;
      }
    }
    const bool stopped = item < count && mine == "0";
    const std::vector<std::string> shared =
        ShareAmongRanks(ranks, std::string(1, stopped ? 's' : 'g') + mine);
    for (int64_t rank = 0; rank < width; ++rank) {
      const std::string& bytes = shared[static_cast<size_t>(rank)];
      if (bytes[0] == 's')
        results.interrupted = true;
      if (bytes[1] == '1')
        results.done[first + rank] = bytes.substr(2);
    }
    if (told)
      told(static_cast<int64_t>(results.done.size()));
  }
  return results;
}

}  // namespace illumtrace::cli
