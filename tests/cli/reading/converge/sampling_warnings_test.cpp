/*
 * Runs a table of lamp sizes and launch point counts through the sheet reader and checks which
 * sampling warnings come back, in what order and with what opening words.
 */
#include "cli/reading/converge/sampling_warnings.h"

#include <gtest/gtest.h>

#include <string>

#include "cli/cli_test_support.h"

namespace illumtrace::cli {
namespace {

TEST(FindSamplingWarnings, WarnsOfTooFewLaunchPointsAlongOrAroundALampOfSomeSize) {
  struct Case {
    const char* name;
    const char* length;
    const char* radius;
    const char* nz;
    const char* nphi;
    std::vector<std::string> starts;  // of each warning, in order
  };
  // Each limit is pinned from both sides: 31 points along the lamp warn and 32 do not, 7 azimuths
  // warn and 8 do not. With 8 points on 4 mm the step is 4 / 8 = 0.5 mm; counted from one end they
  // stand at 0 to 3.5 mm, mean 1.75 instead of 2, hence the 0.25 mm shift.
  const Case cases[] = {
      {"fine enough", "4", "1", "32", "8", {}},
      {"the example's 8 along a 4 mm lamp", "4", "1", "8", "12",
       {"SRC_NZ (C10) is 8: the launch points stand 0.5 mm apart along the lamp from its end "
        "nearest surface 1, so their centre lies 0.25 mm toward surface 1"}},
      {"one point along", "2", "1", "1", "8", {"SRC_NZ (C10) is 1: the launch points stand 2 mm"}},
      {"four azimuths", "4", "1", "32", "4",
       {"SRC_NPHI (C9) is 4: the lamp's mantle is sampled at 4 azimuths, 1.57 rad apart"}},
      {"both", "4", "1", "31", "7", {"SRC_NZ (C10) is 31", "SRC_NPHI (C9) is 7"}},
      {"a lamp of no length needs one point along", "0", "1", "1", "8", {}},
      {"a line lamp needs one azimuth", "4", "0", "32", "1", {}},
      {"no launch point: nothing to sample", "4", "1", "0", "0", {}},
  };
  for (const Case& c : cases) {
    // Keys are row and column counted from 0, so {9, 2} is the cell the warnings call C10.
    const std::string sheet = testing::SheetText({{{2, 2}, "0.2"},
                                                  {{3, 2}, "1"},
                                                  {{4, 2}, "20"},
                                                  {{5, 2}, "4"},
                                                  {{6, 2}, c.radius},
                                                  {{7, 2}, c.length},
                                                  {{8, 2}, c.nphi},
                                                  {{9, 2}, c.nz},
                                                  {{14, 1}, "0"},
                                                  {{15, 1}, "1"}});
    const std::vector<std::string> warnings = FindSamplingWarnings(ReadSheetFromBytes(sheet));
    // Must stop here on a mismatch, since the loop below indexes starts by the warnings' count.
    ASSERT_EQ(warnings.size(), c.starts.size()) << c.name;
    for (size_t i = 0; i < warnings.size(); ++i) {
      // Position 0 means the warning begins with the expected text, so a case may give only its
      // first words.
      EXPECT_EQ(warnings[i].find(c.starts[i]), 0u) << c.name << ": " << warnings[i];
      EXPECT_NE(warnings[i].find("'illumtrace converge'"), std::string::npos) << c.name;
    }
  }
}

}  // namespace
}  // namespace illumtrace::cli
