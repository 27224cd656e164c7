/*
 * Collects the reports of traced variants, which may arrive in any order. Add parses a report into
 * a row of figures and, with an output folder, holds its text until all earlier variants are
 * written; AddFiner keeps a second set of figures for the same variant. Rows joins the two by
 * variant number to give the sampling errors.
 */
#include "cli/reading/sweep/sweep_results.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "cli/reading/converge/sampling_error.h"
#include "cli/reading/reports/result_report.h"
#include "cli/shared/file_text.h"

namespace illumtrace::cli {

// Variant 6 of 16 has number "7" and width 2, so one zero is added: "variant-07". The comparison
// keeps the unsigned subtraction from wrapping.
std::string VariantFileStem(int64_t variant, int64_t count) {
  const std::string number = std::to_string(variant + 1);
  const size_t width = std::to_string(count).size();
  return "variant-" + std::string(width > number.size() ? width - number.size() : 0, '0') + number;
}

// The plan and the figures are held by reference and must outlive this object.
SweepResults::SweepResults(const SweepPlan& plan, const SweepFigures& figures,
                           std::optional<std::string> folder)
    : plan_(plan), figures_(figures), folder_(std::move(folder)) {}

void SweepResults::Add(int64_t variant, const std::string& report,
                       const TracedMeasures& measures) {
  const auto parsed = std::make_unique<ResultReport>();
  ParseReport(report, *parsed);
  // Reached only once the report has parsed, so a malformed one leaves no row and does not count
  // in Done.
  SweepRow& row = rows_[variant];
  row.variant = variant;
  figures_.ValuesOf(*parsed, measures, row.figures, row.censored);
  if (!folder_)
    return;
  // If variants arrive as 2, 0, 1, then 2 waits, 0 is written at once, and 1 releases both itself
  // and 2. An entry is erased only after its files are written.
  heldBack_[variant] = report;
  for (auto next = heldBack_.find(nextToWrite_); next != heldBack_.end();
       next = heldBack_.find(nextToWrite_)) {
    WriteFiles(next->first, next->second);
    heldBack_.erase(next);
    ++nextToWrite_;
  }
}

void SweepResults::WriteHeldBack() {
  // The map's order keeps the writing in variant order across the gaps.
  for (const auto& [variant, report] : heldBack_) WriteFiles(variant, report);
  heldBack_.clear();
}

void SweepResults::WriteFiles(int64_t variant, const std::string& report) {
  const std::filesystem::path stem =
      std::filesystem::path(*folder_) / VariantFileStem(variant, plan_.VariantCount());
  WriteFileBytes(stem.string() + ".IN_FM.txt", plan_.VariantSheet(variant), "variant sheet");
  WriteFileBytes(stem.string() + ".OUT_M.XLS", report, "variant report");
}

void SweepResults::AddFiner(int64_t variant, const std::string& report,
                            const TracedMeasures& measures) {
  const auto parsed = std::make_unique<ResultReport>();
  ParseReport(report, *parsed);
  std::vector<char> censored;
  figures_.ValuesOf(*parsed, measures, finer_[variant], censored);
}

std::vector<SweepRow> SweepResults::Rows() const {
  std::vector<SweepRow> rows;
  for (const auto& [variant, row] : rows_) {
    rows.push_back(row);
    // Without a finer report the row's errors stay empty; with one, they get an entry for each
    // figure, NAN where the figure does not converge.
    const auto finer = finer_.find(variant);
    if (finer == finer_.end())
      continue;
    for (size_t c = 0; c < row.figures.size(); ++c)
      rows.back().errors.push_back(Converges(*figures_.columns[c])
                                       ? SamplingErrorOf(row.figures[c], finer->second[c])
                                       : NAN);
  }
  return rows;
}

}  // namespace illumtrace::cli
