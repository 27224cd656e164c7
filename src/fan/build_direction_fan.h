#pragma once

// The fan of emission directions that every launch point of the lamp sends.

#include "model/simulation_model.h"

namespace illumtrace {

// Builds the fan of emission directions that every launch point uses: rings of
// equal polar angle from FAN_TH0 to FAN_TH1 in FAN_NTH steps, each holding
// |FAN_DENS sin(theta)| (rounded) equally spaced azimuths. Fills FAN_U, FAN_V from
// entry 1 and FAN_N; past 10000 directions every further one lands in entry 10000.
void BuildDirectionFan(SimulationModel& m);

}  // namespace illumtrace
