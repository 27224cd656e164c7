/*
 * Mirrors a running search to disk, one CSV line per evaluation, through a descriptor that is -1
 * while there is no file to write. A failed open, a short write and Remove() all lead there, and
 * Add then does nothing.
 */
#include "cli/presenting/optimize/partial_history.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "cli/presenting/optimize/optimize_text.h"

namespace illumtrace::cli {

// The goal is kept by reference and must outlive this object.
PartialHistory::PartialHistory(const std::string& folder, const DesignSpace& space,
                               const SearchGoal& goal)
    : goal_(goal), path_((std::filesystem::path(folder) / kPartialHistoryName).string()) {
  descriptor_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
  if (descriptor_ >= 0) {
    const std::string heading = HistoryCsvHeading(space, goal);
    if (write(descriptor_, heading.data(), heading.size()) != static_cast<ssize_t>(heading.size()))
      Remove();
  }
}

PartialHistory::~PartialHistory() {
  if (descriptor_ >= 0)
    close(descriptor_);
}

void PartialHistory::Add(const Evaluation& evaluation) {
  if (descriptor_ < 0)
    return;
  const std::string line = HistoryCsvLine(goal_, ++lines_, evaluation);
  if (write(descriptor_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
    Remove();
}

void PartialHistory::Remove() {
  if (descriptor_ >= 0)
    close(descriptor_);
  // Stops later Adds and keeps the destructor from closing the descriptor twice.
  descriptor_ = -1;
  unlink(path_.c_str());
}

}  // namespace illumtrace::cli
