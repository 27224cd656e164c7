#pragma once

#include "model/simulation_model.h"

namespace illumtrace {

inline constexpr const char* kFlagName = "flag.txt";

// The life of the server: announces "0" in flag.txt, then once a second polls the
// flag's first byte. "1" runs one simulation and answers "2"; "3" answers "0";
// "Z" ends the loop after that cycle's sleep. Returns the exit status, always 0.
int RunCommandLoop(SimulationModel& m);

}  // namespace illumtrace
