#pragma once

// The report file as a whole: emptied when a run starts, and replaced by the
// finished report only once that is completely on the disk, so that a reader
// finds it either empty or complete, never cut short.

#include "model/simulation_model.h"

namespace illumtrace {

// Creates the report at path, or cuts it to empty (through a symbolic link, the
// file it names). Does not wait for a FIFO in its place. False when it cannot.
bool EmptyReport(const char* path);

// Writes the report (WriteReport) into a new file beside the one at path, or
// beside the file a symbolic link at path names, and renames it onto that file
// once every write, the flush to the disk and the close have succeeded; the new
// file takes the old one's permissions. On any failure the new file is removed and
// the file at path left as it was. Computes RAY_PASSED and RAY_RATIO in every case.
bool ReplaceReport(SimulationModel& m, const char* path);

}  // namespace illumtrace
