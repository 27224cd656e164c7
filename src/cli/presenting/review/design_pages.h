#pragma once

#include "cli/presenting/review/page_flow.h"
#include "cli/reading/sheets/sheet_reading.h"

namespace illumtrace::cli {

// The design in the engineer's words: the source and what a run samples, the
// parameters with their cells, and the surface table, every surface by the
// name in column A of its row, its type in words, curvature and radius,
// distance to the next vertex, decentre, lenslet pitch, what else its type
// reads, and the refractive indices behind it. A cell the type never reads is
// '-'.
void WriteDesignPages(PageFlow& flow, const SheetReading& sheet);

// The surface table of the sheet, its heading row first.
TextTable SurfaceTable(const SheetReading& sheet);

}  // namespace illumtrace::cli
