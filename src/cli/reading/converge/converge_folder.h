#pragma once

// The output folder of converge: new or empty, or holding an earlier
// convergence study's files, which --force removes (results_folder.h).

#include <string>
#include <string_view>

namespace illumtrace::cli {

// Whether converge writes a file of the name: convergence.csv, LEVEL.IN_FM.txt
// and LEVEL.OUT_M.XLS for each variant (level-0, level-1-all, level-2-SRC_NZ,
// ...), PREFIX-KEY.png, .svg or .pdf for a figure; or one of these staged.
bool IsConvergeFileName(std::string_view name);

// Readies the folder (PrepareResultsFolder). Throws CommandError.
void PrepareConvergeFolder(const std::string& folder, bool force);

}  // namespace illumtrace::cli
