#pragma once

// The report file as a whole: emptied when a run starts (EmptyReport, in
// report_file.h), and replaced by the finished report only once that is
// completely on the disk, so that a reader finds it either empty or complete,
// never cut short.

#include <atomic>
#include <chrono>

#include "model/simulation_model.h"
#include "report/report_file.h"

namespace illumtrace {

// How long a report that another program holds open (a spreadsheet opens its
// files so that no one else may write them) is waited for, tried again every
// tenth of a second, before the run gives up on it.
inline constexpr std::chrono::milliseconds kHeldReportPatience{10000};

// Writes the report (ComposeReport) into a new file beside the one at path, or
// beside the file a symbolic link at path names, and renames it onto that file
// once every byte is on the disk; the new file takes the old one's permissions.
// While another program holds the file open against replacing, the rename is
// tried again for up to `patience`, or until *stop (when given) turns true. On any
// failure the new file is removed and the file at path left as it was. Computes
// RAY_PASSED and RAY_RATIO in every case.
bool ReplaceReport(SimulationModel& m, const char* path, const std::atomic<bool>* stop = nullptr,
                   std::chrono::milliseconds patience = kHeldReportPatience);

}  // namespace illumtrace
