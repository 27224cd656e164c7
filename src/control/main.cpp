#include "control/command_loop.h"

// The server's one record, zeroed at process start and kept for the process's life.
static illumtrace::SimulationModel model;

int main() {
  return illumtrace::RunCommandLoop(model);
}
