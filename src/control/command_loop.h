#pragma once

// The file protocol of the server: the command loop over flag.txt, and (in
// main.cpp) the process entry. Everything a run does lies below, in run/.

#include "model/simulation_model.h"

namespace illumtrace {

// The life of the server: announces "0" in flag.txt, then once a second polls the
// flag's first byte. "1" runs one simulation and answers "2"; "3" answers "0";
// "Z" ends the loop after that cycle's sleep. Returns the exit status, always 0.
int RunCommandLoop(SimulationModel& m);

}  // namespace illumtrace
