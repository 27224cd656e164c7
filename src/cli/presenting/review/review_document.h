#pragma once

// The review document: one PDF that gathers what the other commands show of a
// design, drawn by the same code, for the review at which it is signed.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/presenting/review/page_flow.h"
#include "cli/reading/converge/sampling_error.h"
#include "cli/reading/layout/train_layout.h"
#include "cli/reading/optimize/search_history_file.h"
#include "cli/reading/reports/report_figures.h"
#include "cli/reading/reports/result_report.h"
#include "cli/reading/review/tolerance_results.h"
#include "cli/reading/sheets/sheet_reading.h"
#include "cli/reading/sweep/sweep_table_file.h"

namespace illumtrace::cli {

// The light on a lens array's surface: the train traced up to it and binned
// there.
struct ArrayLight {
  int surface = 0;
  std::string name;  // in column A of its row
  std::unique_ptr<ResultReport> report;
  ReportFigures figures;  // with the lenslets' grid
};

struct ReviewInput {
  std::string title;
  std::string sheetPath;
  std::string sheetBytes;
  std::string sheetHash;
  const SheetReading* sheet = nullptr;
  std::vector<std::string> warnings;  // as check gives them
  const TrainLayout* layout = nullptr;
  const ResultReport* report = nullptr;
  ReportFigures figures;  // on the target and in the cone given
  std::vector<ArrayLight> arrays;
  // Each converging figure's sampling error from one finer level.
  std::optional<SheetSamplingErrors> samplingErrors;
  std::optional<SearchHistory> optimize;
  std::optional<SweepTable> sweep;
  std::optional<ToleranceResults> tolerance;
  // What makes each part again, a line each: the commands that draw its
  // figures on their own, and the review's own command.
  std::vector<std::string> commands;
};

// Writes the document into the file, on paper of the size, staged. Throws
// CommandError when it cannot be written.
void WriteReviewDocument(const std::string& path, PaperSize paper, const ReviewInput& input);

}  // namespace illumtrace::cli
