#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/reading/sheets/sheet_reading.h"

namespace illumtrace::cli {

// One line for each thing in the sheet that makes a run silently useless or
// surprising: a UTF-16 file, zero cell sizes, an empty fan, zero pitches,
// curvatures and aperture radii that lose every ray, ellipsoid foci of
// opposite sign, counts above their caps, unknown type codes, a watched cell off
// the histogram, refractive indices of 0 or below that a refracting surface
// reads, numbers in cells that the server never reads beside the ones it does or
// beyond the grid, cells longer than the grid keeps, and cells whose text reads
// as something other than it shows. Empty when there is nothing to warn about.
std::vector<std::string> FindSheetWarnings(const SheetReading& sheet);

// Writes the warnings, one "warning: " line each.
void WriteWarnings(std::ostream& out, const std::vector<std::string>& warnings);

// Writes the warnings of the sheet at path, for a command about to trace it.
// Throws CommandError when the sheet cannot be read.
void WriteSheetWarnings(std::ostream& out, const std::string& sheetPath);

}  // namespace illumtrace::cli
