/*
 * Runs a table of names through IsConvergeFileName to pin down which ones count as output of a
 * converge study and which, such as a sweep's files, do not.
 */
#include "cli/reading/converge/converge_folder.h"

#include <gtest/gtest.h>

namespace illumtrace::cli {
namespace {

TEST(ConvergeFolder, KnowsTheFilesAStudyWrites) {
  struct Case {
    const char* name;
    bool converge;
  };
  // A level needs digits, and an axis after it must match in case: fan passes, FAN does not. A
  // temporary .part name counts too.
  const Case cases[] = {
      {"convergence.csv", true},
      {"level-0.IN_FM.txt", true},
      {"level-2-all.OUT_M.XLS", true},
      {"level-12-SRC_NZ.IN_FM.txt", true},
      {"level-1-SRC_NPHI.OUT_M.XLS", true},
      {"level-3-fan.IN_FM.txt", true},
      {"plot-target.efficiency.png", true},
      {".level-1-all.OUT_M.XLS.4242-0.part", true},
      {"level-.IN_FM.txt", false},
      {"level-1-FAN.IN_FM.txt", false},
      {"level-1-SRC_R.IN_FM.txt", false},
      {"level-1-all.txt", false},
      {"level-x.OUT_M.XLS", false},
      {"sweep.csv", false},
      {"variant-1.IN_FM.txt", false},
      {"notes.txt", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsConvergeFileName(c.name), c.converge) << c.name;
}

}  // namespace
}  // namespace illumtrace::cli
