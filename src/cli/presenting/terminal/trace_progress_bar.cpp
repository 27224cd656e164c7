/*
 * Turns the launch points done and the time since construction into a rate and a time left, and
 * passes them to the status line.
 */
#include "cli/presenting/terminal/trace_progress_bar.h"

namespace illumtrace::cli {

void TraceProgressBar::Update(int64_t done, int64_t total) {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const int64_t raysPerLaunchPoint = int64_t{m_.NSET > 0 ? m_.NSET : 0} * m_.FAN_N;
  const double raysPerSecond = seconds > 0 ? done * raysPerLaunchPoint / seconds : 0;
  // 10 of 40 done in 5 s leaves 5 / 10 * 30 = 15 s; -1 makes ClockTime print the unknown time.
  const double secondsLeft = done > 0 ? seconds / done * (total - done) : -1;
  line_.Show(TraceProgress(done, total, raysPerSecond, secondsLeft), done == total);
}

}  // namespace illumtrace::cli
