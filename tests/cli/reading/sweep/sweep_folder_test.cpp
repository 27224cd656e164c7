/*
 * Checks which file names IsSweepFileName takes for a sweep's own output, temporary files
 * included, and which it leaves alone.
 */
#include "cli/reading/sweep/sweep_folder.h"

#include <gtest/gtest.h>

namespace illumtrace::cli {
namespace {

TEST(SweepFolder, KnowsTheFilesASweepWrites) {
  struct Case {
    const char* name;
    bool sweeps;
  };
  // A temporary name is a dot, a sweep file's name, two numbers joined by a hyphen, and .part. So
  // .notes.txt.17-3.part fails on the name inside it and .sweep.csv.part on the absent numbers.
  const Case cases[] = {
      {"sweep.csv", true},
      {"variant-1.IN_FM.txt", true},
      {"variant-011.OUT_M.XLS", true},
      {"plot-ratio.png", true},
      {"aperture plot-target.efficiency.svg", true},
      {"map-field.uniformity.cv.pdf", true},
      {"map-cv.pdf", false},
      {".variant-07.OUT_M.XLS.4242-0.part", true},
      {".sweep.csv.17-3.part", true},
      {"sweep.csv.bak", false},
      {"variant-.IN_FM.txt", false},
      {"variant-1a.OUT_M.XLS", false},
      {"variant-1.IN_FM.txt.orig", false},
      {"IN_FM.txt", false},
      {"plot-brightness.png", false},
      {"ratio.png", false},
      {"plot-ratio.jpg", false},
      {".notes.txt.17-3.part", false},
      {".sweep.csv.part", false},
      {"notes.txt", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSweepFileName(c.name), c.sweeps) << c.name;
}

}  // namespace
}  // namespace illumtrace::cli
