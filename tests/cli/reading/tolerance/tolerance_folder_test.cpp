/*
 * Checks which file names count as the output of a tolerance analysis, unfinished .part files
 * included.
 */
#include "cli/reading/tolerance/tolerance_folder.h"

#include <gtest/gtest.h>

namespace illumtrace::cli {
namespace {

TEST(ToleranceFolder, KnowsTheFilesAnAnalysisWrites) {
  struct Case {
    const char* name;
    bool written;
  };
  // A familiar beginning or ending is not enough: cdf-yield.png has the prefix and image type of
  // accepted names, and trials.csv.bak starts with one, yet both are turned down.
  const Case cases[] = {
      {"trials.csv", true},
      {"sensitivity.csv", true},
      {"summary.txt", true},
      {"tolerance.json", true},
      {"worst.IN_FM.txt", true},
      {"worst.OUT_M.XLS", true},
      {"cdf-target.efficiency.png", true},
      {"cdf-target.nine_point.min_max.pdf", true},
      {".trials.csv.4242-0.part", true},
      {"best.IN_FM.txt", false},
      {"sweep.csv", false},
      {"cdf-yield.png", false},
      {"trials.csv.bak", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsToleranceFileName(c.name), c.written) << c.name;
}

}  // namespace
}  // namespace illumtrace::cli
