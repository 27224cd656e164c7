#pragma once

// Figures with their sampling errors from one finer level: every figure, as
// the text of --sampling-error shows it after the figures of merit, and the
// figures and constraints a decision rests on (optimize --verify, tolerance
// --verify).

#include <ostream>
#include <string>
#include <vector>

#include "cli/reading/converge/sampling_error.h"
#include "cli/reading/optimize/search_goal.h"

namespace illumtrace::cli {

// "Sampling error, from one finer level (SRC_NZ 16, SRC_NPHI 24, 8312
// directions):", then a line per figure: its key, its value, the finer
// level's and the error ('-' where a number is none).
void WriteSamplingErrors(std::ostream& out, const SheetSamplingErrors& errors);

// "Sampling error of DESIGN, from one finer level (...):", the notes, then a
// table: each figure and each constraint with its value (under valueColumn),
// the finer level's and the error, '-' for a figure the sampling does not
// change; a constraint that holds only within its error is flagged on its row
// and said again after the table.
std::string ConstraintErrorsText(const std::string& design, const std::string& valueColumn,
                                 const std::vector<const MeritFigure*>& figures,
                                 const std::vector<Constraint>& constraints,
                                 const SheetSamplingErrors& errors);

// "SRC_NZ 16, SRC_NPHI 24, 8312 directions": the finer level.
std::string FinerLevelText(const Sampling& finer);

}  // namespace illumtrace::cli
