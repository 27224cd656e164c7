#pragma once

// A report and its figures of merit as one JSON object, for programs: what
// --json writes on standard output in place of the text. Every figure stands
// under its key, the dots of the key nesting it ("target.efficiency" as
// {"target": {"efficiency": ...}}); a figure that is not a number is null.

#include <optional>
#include <string>
#include <vector>

#include "cli/reading/converge/sampling_error.h"
#include "cli/reading/reports/report_figures.h"
#include "cli/reading/reports/result_report.h"

namespace illumtrace::cli {

inline constexpr std::string_view kJsonOption = "--json";

// Where a figure stands in a JSON object: "target.nine_point.min_max" as the
// JSON pointer "/target/nine_point/min_max".
std::string FigurePointer(const char* key);

// {"report": PATH, "bin_xy_mm": ..., "bin_uv_rad": ..., "watched_cell": [P_I, P_J],
//  "target_mm": {"width": .., "height": .., "centre_x": .., "centre_y": ..} (with a target),
//  "total": ..., "passed": ..., "ratio": ..., "target": {...}, "field": {...},
//  "ixy": {...}, "iuv": {...}, "iuv_p": {...}, "files": [the files written]},
// indented, with a closing line end.
// With sampling errors, also "sampling_error": {"finer": {"SRC_NZ", "SRC_NPHI",
// "FAN_NTH", "FAN_DENS", "directions"}, "notes": [...], every figure by its key:
// {"finer": its value one level finer, "error": the sampling error}}.
std::string ReportJson(const std::string& reportPath, const ResultReport& report,
                       const ReportFigures& figures, const std::vector<std::string>& files,
                       const SheetSamplingErrors* errors = nullptr);

// {"a": <A as ReportJson>, "b": <B>, "difference": {every figure, B - A},
//  "normalise": "none", "total" or "target", "same_bytes": true or false,
//  "first_different_line": N or null, "files": [...]}.
std::string ComparisonJson(const std::string& pathA, const ResultReport& a,
                           const ReportFigures& figuresA, const std::string& pathB,
                           const ResultReport& b, const ReportFigures& figuresB,
                           const std::string& normalise, std::optional<int> firstDifferentLine,
                           const std::vector<std::string>& files);

}  // namespace illumtrace::cli
