#pragma once

#include <string>
#include <vector>

#include "cli/reading/sheets/sheet_reading.h"

namespace illumtrace::cli {

// Every warning that check gives about the sheet: those of its cells, a lamp
// sampled plainly too coarsely, then the lenses whose surfaces cross below the
// run's rays, which it traces for. A
// sheet saved as UTF-16 reads as zeros: its encoding is then the one warning.
std::vector<std::string> FindCheckWarnings(const SheetReading& sheet);

}  // namespace illumtrace::cli
