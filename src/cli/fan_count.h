#pragma once

#include <cstdint>

#include "model/simulation_model.h"

namespace illumtrace::cli {

// The size of the fan that the sheet's fan parameters describe, before the store
// of 10000 entries caps it: the rings and directions BuildDirectionFan generates.
struct FanSize {
  int64_t directions = 0;
  int64_t rings = 0;  // rings that hold at least one direction
};

FanSize CountFanDirections(const SimulationModel& m);

}  // namespace illumtrace::cli
