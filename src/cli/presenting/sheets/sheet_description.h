#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/reading/sheets/sheet_reading.h"

namespace illumtrace::cli {

// Writes what the server reads from the sheet, for a person: the parameters
// with their cells, values, units and meanings; what a run will trace (fan,
// launch points, passes, rays, the area the histograms cover, the watched
// cell); the surface table with each type's name, showing '-' for cells
// without effect; and what each column means for the types in the table.
void WriteSheetDescription(std::ostream& out, const SheetReading& sheet);

// What a run of the sheet traces, a line each: the fan, the launch points, the
// passes and rays, the area each histogram covers, the angle window (over two
// lines, the second indented) and the watched cell.
std::vector<std::string> RunSizeLines(const SheetReading& sheet);

}  // namespace illumtrace::cli
