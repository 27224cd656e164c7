#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace illumtrace::cli {

// One line of status on a terminal, redrawn in place. Shows nothing when the
// stream is not a terminal, so that logs and pipes stay clean; but a rank of an
// MPI job draws it in any case, once a second: Open MPI passes a rank's standard
// error on to mpirun's through a pipe, and the rank cannot tell whether that is
// a terminal.
class StatusLine {
 public:
  explicit StatusLine(std::FILE* stream, bool rankOfMpiJob = false);
  ~StatusLine();

  // Redraws the line, at most ten times a second (once for a rank of an MPI
  // job) unless `now` is set.
  void Show(const std::string& text, bool now = false);
  // Removes the line.
  void Clear();

 private:
  std::FILE* stream_;
  bool shows_;
  std::chrono::milliseconds interval_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point lastDrawn_{};
};

// A duration as m:ss, or h:mm:ss from an hour on.
std::string ClockTime(double seconds);

// The progress of a trace: a bar, the launch points done of the total, the rays
// per second and the time left, e.g.
// "[#######-------------]  12/40 launch points  1.2M rays/s  0:31 left".
std::string TraceProgress(int64_t done, int64_t total, double raysPerSecond, double secondsLeft);

// The progress of a sweep: a bar, the variants done of the total and the time
// left, e.g. "[#####---------------]   4/16 variants  1:05 left".
std::string SweepProgress(int64_t done, int64_t total, double secondsLeft);

// The progress over things of any kind, as that of a sweep over its variants:
// "[#####---------------]  125/500 trials  0:41 left"; "-:--" while the time
// left is unknown (below 0).
std::string CountProgress(int64_t done, int64_t total, const std::string& things,
                          double secondsLeft);

}  // namespace illumtrace::cli
