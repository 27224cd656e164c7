/*
 * Tells the files a sweep writes from others by their names alone. The name test is bound into
 * kSweepFolder, which both public functions pass to the shared results-folder code, so recognising
 * a file and preparing the folder follow one rule.
 */
#include "cli/reading/sweep/sweep_folder.h"

#include "cli/reading/variants/results_folder.h"

namespace illumtrace::cli {

namespace {

// Empty text is refused, so "variant-.IN_FM.txt" is not a variant's file.
bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// variant-N.IN_FM.txt or variant-N.OUT_M.XLS, N in digits.
bool IsVariantFileName(std::string_view name) {
  constexpr std::string_view kStem = "variant-";
  if (!name.starts_with(kStem))
    return false;
  name.remove_prefix(kStem.size());
  for (const std::string_view ending : {".IN_FM.txt", ".OUT_M.XLS"}) {
    // For "variant-07.OUT_M.XLS" the stem is already gone, and "07" is what must be digits.
    if (name.ends_with(ending) && IsDigits(name.substr(0, name.size() - ending.size())))
      return true;
  }
  return false;
}

// The files a sweep writes in place: NAME, not the hidden .NAME.PID-N.part.
bool IsPlacedSweepFileName(std::string_view name) {
  return name == "sweep.csv" || IsVariantFileName(name) || IsMeritFigureFileName(name);
}

constexpr ResultsFolder kSweepFolder{"sweep", IsPlacedSweepFileName};

}  // namespace

bool IsSweepFileName(std::string_view name) {
  return IsResultsFileName(kSweepFolder, name);
}

void PrepareSweepFolder(const std::string& folder, bool force) {
  PrepareResultsFolder(kSweepFolder, folder, force);
}

}  // namespace illumtrace::cli
