#pragma once

// tolerance.json: everything a tolerance analysis found, for programs that
// read it (the review's report): numbers as numbers, a figure that is not a
// number as null, a section left out when it was not computed.

#include <optional>
#include <string>

#include "cli/reading/tolerance/tolerance_statistics.h"
#include "cli/reading/tolerance/tolerance_study.h"

namespace illumtrace::cli {

// The sheet as given on the command line, and the constraints and the inverse
// constraint (if any) as given.
std::string ToleranceJson(const std::string& sheetPath, const ToleranceStudy& study,
                          const std::vector<std::string>& constraintTexts,
                          const std::string& inverseText, const ToleranceOutcome& outcome);

}  // namespace illumtrace::cli
