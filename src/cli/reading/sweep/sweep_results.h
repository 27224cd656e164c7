#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/reading/sweep/sweep_figures.h"
#include "cli/reading/sweep/sweep_plan.h"

namespace illumtrace::cli {

// One traced variant: its number (from 0) and its figures, in the order of
// the sweep's columns of figures.
struct SweepRow {
  int64_t variant = 0;
  std::vector<double> figures;
  std::vector<char> censored;  // by figure: only a lower bound
  // With --sampling-error, each column's sampling error from the variant one
  // level finer: not a number for a figure of ray weight or one not traced.
  std::vector<double> errors;
};

// The stem of a variant's files in the output folder, numbered from 1 and as
// wide as the last number: "variant-07" of 16.
std::string VariantFileStem(int64_t variant, int64_t count);

// What the leading rank keeps of the traced variants, in whatever order they
// come: each one's row of figures and, with an output folder, its sheet and
// report there (STEM.IN_FM.txt and STEM.OUT_M.XLS), written in variant order.
class SweepResults {
 public:
  SweepResults(const SweepPlan& plan, const SweepFigures& figures,
               std::optional<std::string> folder);

  // Takes a variant's report, with what was measured as it was traced. Throws
  // ReportFormatError when it is not one, and CommandError when a file cannot
  // be written.
  void Add(int64_t variant, const std::string& report, const TracedMeasures& measures = {});

  // The variants taken so far.
  int64_t Done() const {
    return static_cast<int64_t>(rows_.size());
  }

  // Takes the report of a variant traced one sampling level finer, for the
  // sampling errors of its row. Throws ReportFormatError when it is not one.
  void AddFiner(int64_t variant, const std::string& report, const TracedMeasures& measures = {});

  // Writes the files of the variants still held back behind one not traced.
  void WriteHeldBack();

  // The rows in variant order.
  std::vector<SweepRow> Rows() const;

 private:
  void WriteFiles(int64_t variant, const std::string& report);

  const SweepPlan& plan_;
  const SweepFigures& figures_;
  std::optional<std::string> folder_;
  std::map<int64_t, SweepRow> rows_;
  std::map<int64_t, std::vector<double>> finer_;  // the finer level's figures
  std::map<int64_t, std::string> heldBack_;  // reports waiting for an earlier variant
  int64_t nextToWrite_ = 0;
};

}  // namespace illumtrace::cli
