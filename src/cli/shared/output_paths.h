#pragma once

// Output paths checked before any work is done, so that a long trace does not
// end in an error about a path that was wrong from the start.

#include <string>
#include <string_view>

#include "cli/shared/command_line.h"

namespace illumtrace::cli {

// The options that write figures under a PREFIX, each PREFIX-NAME with its own
// extension, and the one that writes tables (CSV) under one.
inline constexpr std::string_view kFigureOptions[] = {"--png", "--svg", "--pdf"};
inline constexpr std::string_view kCsvOption = "--csv";

// Throws CommandError "cannot write the WHAT PATH: REASON" unless a file can be
// written at the path (write_target.h): a regular or new file whose folder,
// links followed, exists and may be written in, and that may be written; or
// "-", or a device, FIFO or socket that may be written. Nothing is opened.
void CheckOutputFile(const std::string& path, const char* what);

// Throws CommandError "cannot write in WHAT FOLDER: REASON" unless new files can
// be made in the folder.
void CheckOutputFolder(const std::string& folder, const std::string& what);

// Throws CommandError unless the folder of the PREFIX of every option that
// writes files under one (--png, --svg, --pdf, --csv) exists and may be
// written in, and unless the PREFIX names no stream ("-", a device, a FIFO),
// which cannot take the several files PREFIX-NAME.
void CheckOutputPrefixes(const CommandLine& line);

}  // namespace illumtrace::cli
