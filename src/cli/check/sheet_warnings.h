#pragma once

#include <string>
#include <vector>

#include "cli/check/sheet_reading.h"

namespace illumtrace::cli {

// One line for each thing in the sheet that makes a run silently useless or
// surprising: zero cell sizes, an empty fan, zero pitches and curvatures that
// lose every ray, ellipsoid foci of opposite sign, counts above their caps,
// unknown type codes, a watched cell off the histogram, numbers in cells that
// the server never reads beside the ones it does, and cells whose text reads as
// something other than it shows. Empty when there is nothing to warn about.
std::vector<std::string> FindSheetWarnings(const SheetReading& sheet);

}  // namespace illumtrace::cli
