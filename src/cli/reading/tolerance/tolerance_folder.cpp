/*
 * Decides which file names belong to a tolerance analysis and passes that test, through
 * kToleranceFolder, to the shared code for results folders.
 */
#include "cli/reading/tolerance/tolerance_folder.h"

#include <vector>

#include "cli/reading/reports/report_figures.h"
#include "cli/reading/variants/results_folder.h"

namespace illumtrace::cli {

namespace {

constexpr std::string_view kFiles[] = {"trials.csv",     "sensitivity.csv", "summary.txt",
                                       "tolerance.json", "worst.IN_FM.txt", "worst.OUT_M.XLS"};

// The fixed names must match exactly. Other names are tested as figure files against the keys of
// MeritFigures(), so a figure added there is recognised without a change here.
bool IsPlacedToleranceFileName(std::string_view name) {
  for (const std::string_view file : kFiles) {
    if (name == file)
      return true;
  }
  std::vector<std::string_view> keys;
  for (const MeritFigure& figure : MeritFigures()) keys.emplace_back(figure.key);
  return IsFigureFileName(name, keys);
}

// Both public functions use this one description, so they agree on which files are the analysis's
// own.
constexpr ResultsFolder kToleranceFolder{"tolerance analysis", IsPlacedToleranceFileName};

}  // namespace

bool IsToleranceFileName(std::string_view name) {
  return IsResultsFileName(kToleranceFolder, name);
}

void PrepareToleranceFolder(const std::string& folder, bool force) {
  PrepareResultsFolder(kToleranceFolder, folder, force);
}

}  // namespace illumtrace::cli
