#pragma once

#include <string>

namespace illumtrace::cli {

// Whether the file at path reads as an input sheet: most of the cells where the
// reader finds the run's parameters hold numbers. For telling a user who gives
// a sheet where a report belongs what they gave.
bool IsInputSheet(const std::string& path);

}  // namespace illumtrace::cli
