#pragma once

#include <chrono>
#include <cstdint>

#include "cli/presenting/terminal/status_line.h"
#include "model/simulation_model.h"

namespace illumtrace::cli {

// Redraws the progress bar of a trace on standard error after each launch
// point of the run of the model: the launch points done, rays per second and
// the time left.
class TraceProgressBar {
 public:
  TraceProgressBar(const SimulationModel& m, bool rankOfMpiJob)
      : line_(stderr, rankOfMpiJob), m_(m) {}

  // The run calls it once it has read the sheet and built the fan, so the
  // model's NSET and FAN_N are the run's own.
  void Update(int64_t done, int64_t total);

 private:
  StatusLine line_;
  const SimulationModel& m_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace illumtrace::cli
