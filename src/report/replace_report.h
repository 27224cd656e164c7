#pragma once

// The report file as a whole: emptied when a run starts (EmptyReport, in
// report_file.h), and replaced by the finished report only once that is
// completely on the disk, so that a reader finds it either empty or complete,
// never cut short.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>

#include "model/simulation_model.h"
#include "report/report_file.h"

namespace illumtrace {

// How long a report that another program holds open (a spreadsheet opens its
// files so that no one else may write them) is waited for, tried again every
// tenth of a second, before the run gives up on it.
inline constexpr std::chrono::milliseconds kHeldReportPatience{10000};

// The file a path names once every symbolic link in its place is followed, the
// last one too where it names no file yet (a file is then made where it leads),
// so that a link is written through and never replaced; the path itself when it
// is no link; nothing for a link that cannot be followed (a loop).
std::optional<std::filesystem::path> FollowLinks(const std::filesystem::path& path);

// Writes the report (ComposeReport) into a new file beside the one at path, or
// beside the file a symbolic link at path names, and renames it onto that file
// once every byte is on the disk; the new file takes the old one's permissions.
// A device, FIFO or socket at path (through links) is written straight into and
// never replaced; a folder, a block device or a loop of links is not written.
// While another program holds the file open against replacing, the rename is
// tried again for up to `patience`, or until *stop (when given) turns true. On any
// failure the new file is removed, the file at path left as it was and errno set
// to the reason (0 for a report held too long). Computes RAY_PASSED and RAY_RATIO
// in every case.
bool ReplaceReport(SimulationModel& m, const char* path, const std::atomic<bool>* stop = nullptr,
                   std::chrono::milliseconds patience = kHeldReportPatience);

}  // namespace illumtrace
