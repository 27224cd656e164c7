#pragma once

// Every figure with its sampling error from one finer level, as the text of
// --sampling-error shows it after the figures of merit.

#include <ostream>

#include "cli/reading/converge/sampling_error.h"

namespace illumtrace::cli {

// "Sampling error, from one finer level (SRC_NZ 16, SRC_NPHI 24, 8312
// directions):", then a line per figure: its key, its value, the finer
// level's and the error ('-' where a number is none).
void WriteSamplingErrors(std::ostream& out, const SheetSamplingErrors& errors);

// "SRC_NZ 16, SRC_NPHI 24, 8312 directions": the finer level.
std::string FinerLevelText(const Sampling& finer);

}  // namespace illumtrace::cli
