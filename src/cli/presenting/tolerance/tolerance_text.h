#pragma once

// A tolerance analysis as text: the summary the command prints (and writes
// into summary.txt), the table of trials and that of sensitivity as CSV, and
// its progress on a terminal.

#include <cstdint>
#include <string>

#include "cli/reading/tolerance/tolerance_statistics.h"
#include "cli/reading/tolerance/tolerance_study.h"

namespace illumtrace::cli {

// The heading: the sheet, the target, the figures, the constraints, the
// compensators and the tolerances, each with its cells, limits and distribution.
std::string ToleranceHeading(const std::string& sheetPath, const ToleranceStudy& study);

// What the analysis found: the nominal figures; the sensitivity table with
// the root-sum-square and the worst offenders; the inverse limits; the
// Monte-Carlo spreads, the yield and the worst trial.
std::string ToleranceFindings(const ToleranceStudy& study, const ToleranceOutcome& outcome);

// trials.csv: a header line (trial, every tolerance cell and compensator by its
// name, every figure's key, met), then a line for each trial done (numbered
// from 1): the texts written into its sheet, its figures in the shortest text
// that reads back exactly (empty where not a number), each that may be only a
// lower bound followed by its column KEY.bound, and yes or no. CR LF line
// ends, as sweep.csv.
std::string TrialsCsv(const ToleranceStudy& study, const MonteCarlo& monteCarlo);

// The texts of a trial's sheet, as trials.csv holds them: the tolerances'
// cells, then the compensators'.
std::vector<std::string> TrialTexts(const ToleranceStudy& study, int64_t trial,
                                    const Evaluation& evaluation);

// sensitivity.csv: a header line (tolerance, limit, deviation, and for each
// chosen figure its key, KEY.bound where it may be only a lower bound, and
// "change of KEY"), the nominal line, then a line for each tolerance at each
// limit in the order of the table.
std::string SensitivityCsv(const ToleranceStudy& study, const Sensitivity& sensitivity);

}  // namespace illumtrace::cli
