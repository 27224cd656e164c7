#pragma once

// Where a sheet samples the lamp plainly too coarsely, from its counts alone:
//   along the lamp, SRC_NZ below 32 (for a lamp of some length): the launch
//     points start at the lamp's end nearest surface 1 and step SRC_L / SRC_NZ
//     away from it, so their centre lies SRC_L / (2 SRC_NZ) toward surface 1
//     of the lamp's centre, a bias of every figure that falls as 1 / SRC_NZ
//     (on the example sheet target.efficiency reads 4 % low at 8, 1 % at 32);
//   around the lamp, SRC_NPHI below 8 (for a lamp of some radius): fewer
//     azimuths than one every 45 degrees stand poorly for a round lamp (the
//     example reads 2.4 % low at 4, 0.2 % high at 8).
// Each warning names the cell, what it gives and the count to raise it to,
// and points at converge, which measures what a finer sampling changes.

#include <string>
#include <vector>

#include "cli/reading/sheets/sheet_reading.h"

namespace illumtrace::cli {

inline constexpr int kFewestAxialSamples = 32;
inline constexpr int kFewestAzimuths = 8;

std::vector<std::string> FindSamplingWarnings(const SheetReading& sheet);

}  // namespace illumtrace::cli
