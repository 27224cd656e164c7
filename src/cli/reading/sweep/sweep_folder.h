#pragma once

#include <string>
#include <string_view>

namespace illumtrace::cli {

// Whether a file of the name is one that a sweep writes into its output
// folder: sweep.csv, a variant's sheet or report (variant-N.IN_FM.txt,
// variant-N.OUT_M.XLS), a plot whose prefix lies in the folder
// (PREFIX-KEY.png, .svg or .pdf, KEY a figure of merit's), or the hidden file
// that one of them is written into before it is put in place.
bool IsSweepFileName(std::string_view name);

// Readies the output folder of a sweep as PrepareResultsFolder does, so that
// the results of two sweeps never mix. Throws CommandError.
void PrepareSweepFolder(const std::string& folder, bool force);

}  // namespace illumtrace::cli
