#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/reading/merit/rectangle.h"
#include "cli/reading/sheets/sheet_reading.h"
#include "cli/reading/variants/varied_cell.h"

namespace illumtrace::cli {

// The warnings about a sheet whose cells a command varies, before it traces
// its variants: the sheet's own, as check gives them (unless `quiet`), one for
// each varied cell that changes nothing for this sheet, and one for a target
// that reaches beyond IXY's cells of the sheet's cell size.
std::vector<std::string> VariedSheetWarnings(const SheetReading& reading,
                                             const std::vector<const VariedCell*>& cells,
                                             const std::optional<Rectangle>& target, bool quiet);

}  // namespace illumtrace::cli
