/*
 * Gives every rank the byte strings of all ranks in two collective calls: the lengths first, then
 * the bytes. The second call needs each rank's length and offset, which is why the lengths travel
 * ahead.
 */
#include "cli/reading/optimize/search_ranks.h"

#include <mpi.h>

#include <cstdint>

namespace illumtrace::cli {

std::vector<std::string> ShareAmongRanks(const SweepRanks& ranks, const std::string& mine) {
  if (ranks.Count() == 1)
    return {mine};
  const auto count = static_cast<size_t>(ranks.Count());
  const int size = static_cast<int>(mine.size());
  std::vector<int> sizes(count);
  MPI_Allgather(&size, 1, MPI_INT, sizes.data(), 1, MPI_INT, MPI_COMM_WORLD);
  std::vector<int> offsets(count);
  int total = 0;
  for (size_t rank = 0; rank < count; ++rank) {
    // Offsets are the running sum of the sizes: sizes 3, 0, 5 give offsets 0, 3, 3 and a total of
    // 8.
    offsets[rank] = total;
    total += sizes[rank];
  }
  std::string all(static_cast<size_t>(total), '\0');
  MPI_Allgatherv(mine.data(), size, MPI_BYTE, all.data(), sizes.data(), offsets.data(), MPI_BYTE,
                 MPI_COMM_WORLD);
  std::vector<std::string> shared;
  for (size_t rank = 0; rank < count; ++rank)
    shared.push_back(
        all.substr(static_cast<size_t>(offsets[rank]), static_cast<size_t>(sizes[rank])));
  return shared;
}

}  // namespace illumtrace::cli
