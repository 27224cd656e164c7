#pragma once

#include <string>
#include <string_view>

namespace illumtrace::cli {

// Whether a file of the name is one that an optimisation writes into its
// output folder: best.IN_FM.txt, best.OUT_M.XLS, history.csv, summary.txt, a
// figure whose prefix lies in the folder (PREFIX-goal or PREFIX-path, .png,
// .svg or .pdf), or the hidden file that one of them is written into before
// it is put in place.
bool IsOptimizeFileName(std::string_view name);

// Readies the output folder of an optimisation as PrepareResultsFolder does,
// so that the results of two optimisations (or of a sweep and one) never mix.
// Throws CommandError.
void PrepareOptimizeFolder(const std::string& folder, bool force);

}  // namespace illumtrace::cli
