#pragma once

#include <string>
#include <string_view>

namespace illumtrace::cli {

// Whether a file of the name is one that a tolerance analysis writes into its
// output folder: trials.csv, sensitivity.csv, summary.txt, tolerance.json,
// worst.IN_FM.txt, worst.OUT_M.XLS, a figure whose prefix lies in the folder
// (PREFIX-KEY.png, .svg or .pdf, KEY a figure of merit's), or the hidden file
// that one of them is written into before it is put in place.
bool IsToleranceFileName(std::string_view name);

// Readies the output folder of a tolerance analysis as PrepareResultsFolder
// does. Throws CommandError.
void PrepareToleranceFolder(const std::string& folder, bool force);

}  // namespace illumtrace::cli
