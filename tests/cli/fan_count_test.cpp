/*
 * Builds the real direction fan for a set of odd inputs and checks that counting alone, on the
 * same model, gives the same number of directions and the expected number of rings.
 */
#include "cli/fan_count.h"

#include <gtest/gtest.h>

#include <memory>

#include "fan/build_direction_fan.h"

namespace illumtrace::cli {
namespace {

// Below the cap the count must be the size of the fan that the server builds.
TEST(CountFanDirections, MatchesTheBuiltFanBelowTheCap) {
  struct Case {
    const char* name;
    double th0, th1;
    int32_t density, steps;
    int64_t rings;
  };
  // Rings without directions do not count: two steps from 0 to 0.5 give three angles, but the ring
  // at 0 is empty, which leaves 2. Forty steps give 41.
  const Case cases[] = {
      {"empty ring at theta 0", 0, 0.5, 10, 2, 2}, {"negative density", 0, 0.5, -10, 2, 2},
      {"no polar step: 0/0", 0.1, 0.5, 10, 0, 0},  {"negative steps", 0.1, 0.5, 10, -3, 0},
      {"backward rings", 2.0, 2.0, 4, 1, 2},       {"falling angles, dense", 1.5, 0.2, 300, 40, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = std::make_unique<SimulationModel>();
    m->PI_VALUE = 3.14159265358979;
    m->FAN_TH0 = c.th0;
    m->FAN_TH1 = c.th1;
    m->FAN_DENS = c.density;
    m->FAN_NTH = c.steps;
    BuildDirectionFan(*m);
    const FanSize size = CountFanDirections(*m);
    EXPECT_EQ(size.directions, m->FAN_N);
    EXPECT_EQ(size.rings, c.rings);
  }
}

}  // namespace
}  // namespace illumtrace::cli
