#pragma once

// The file protocol of the server: the command loop over flag.txt, and (in
// main.cpp) the process entry. Everything a run does lies below, in run/.

#include "model/simulation_model.h"

namespace illumtrace {

// The life of the server. Takes the working folder's lock first and ends at once,
// leaving the flag alone, when another server holds it. Announces "0" in
// flag.txt, then polls the flag's first byte once a second, and at once whenever
// the flag changes. "1" runs one simulation and answers "2"; "3" answers "0"; "Z"
// ends the loop. An answer that cannot be written is written again every cycle
// until it can. A stop request (stop_requests.h) stops a run at its next block (it
// still answers "2", its report empty) and ends the loop, and so does the removal
// of the working folder, during a run too. A "Z" written during a run stops it in
// the same way, and is left in the flag, unanswered, even when the run ended
// before it could stop it. Returns the exit status, always 0.
int RunCommandLoop(SimulationModel& m);

}  // namespace illumtrace
