/*
 * Ties the file names of an optimisation to the shared handling of results folders. The name test
 * and a label form one constant, which both public functions pass on, so recognising a file and
 * preparing the folder follow the same rule.
 */
#include "cli/reading/optimize/optimize_folder.h"

#include "cli/reading/variants/results_folder.h"

namespace illumtrace::cli {

namespace {

// history.partial.csv grows while the search goes on (partial_history.h).
constexpr std::string_view kFiles[] = {"best.IN_FM.txt", "best.OUT_M.XLS", "history.csv",
                                       "history.partial.csv", "summary.txt"};
constexpr std::string_view kFigures[] = {"goal", "path"};

// A fixed name must match in full; other names count only as figures.
bool IsPlacedOptimizeFileName(std::string_view name) {
  for (const std::string_view file : kFiles) {
    if (name == file)
      return true;
  }
  return IsFigureFileName(name, kFigures);
}

constexpr ResultsFolder kOptimizeFolder{"optimisation", IsPlacedOptimizeFileName};

}  // namespace

bool IsOptimizeFileName(std::string_view name) {
  return IsResultsFileName(kOptimizeFolder, name);
}

void PrepareOptimizeFolder(const std::string& folder, bool force) {
  PrepareResultsFolder(kOptimizeFolder, folder, force);
}

}  // namespace illumtrace::cli
