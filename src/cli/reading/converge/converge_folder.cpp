/*
 * Recognises the files of a convergence study by name alone and lends that test to the shared
 * results-folder code, which both public functions go through. A name passes as the table, as a
 * variant's sheet or report, or as a merit figure's file.
 */
#include "cli/reading/converge/converge_folder.h"

#include "cli/reading/converge/sampling_levels.h"
#include "cli/reading/variants/results_folder.h"

namespace illumtrace::cli {

namespace {

// level-N, or level-N-all, level-N-SRC_NZ, level-N-SRC_NPHI, level-N-fan, N in digits.
bool IsVariantStem(std::string_view stem) {
  constexpr std::string_view kLevel = "level-";
  if (!stem.starts_with(kLevel))
    return false;
  stem.remove_prefix(kLevel.size());
  const size_t digits = stem.find_first_not_of("0123456789");
  // Must come before the npos test: "level-" leaves an empty stem, which also gives npos and would
  // pass as all digits. "level-x" gives 0.
  if (digits == 0 || stem.empty())
    return false;
  if (digits == std::string_view::npos)
    return true;
  // For "level-2-SRC_NZ" this is "-SRC_NZ", hyphen included.
  const std::string_view refined = stem.substr(digits);
  if (refined == "-all")
    return true;
  for (const SamplingAxis axis : kSamplingAxes) {
    if (refined == std::string("-") + AxisName(axis))
      return true;
  }
  return false;
}

bool IsVariantFileName(std::string_view name) {
  for (const std::string_view ending : {".IN_FM.txt", ".OUT_M.XLS"}) {
    if (name.ends_with(ending) && IsVariantStem(name.substr(0, name.size() - ending.size())))
      return true;
  }
  return false;
}

bool IsPlacedConvergeFileName(std::string_view name) {
  return name == "convergence.csv" || IsVariantFileName(name) || IsMeritFigureFileName(name);
}

constexpr ResultsFolder kConvergeFolder{"convergence study", IsPlacedConvergeFileName};

}  // namespace

bool IsConvergeFileName(std::string_view name) {
  return IsResultsFileName(kConvergeFolder, name);
}

void PrepareConvergeFolder(const std::string& folder, bool force) {
  PrepareResultsFolder(kConvergeFolder, folder, force);
}

}  // namespace illumtrace::cli
