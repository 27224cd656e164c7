// How long a front end waits for its answer: the time from writing "1" into
// flag.txt to reading "2" there, against the real server on the example sheet,
// for requests written at random moments of the server's one-second poll cycle,
// next to the time the run itself takes (read, fan, trace, report) on every core
// in this process. Prints both medians and whether the answer comes within the
// run's time plus 20 ms; exits non-zero when it does not.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "control/flag_file.h"
#include "control/flag_watch.h"
#include "run/run_simulation.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr int kRequests = 12;
constexpr int kTracingRuns = 8;
constexpr double kGoalMargin = 0.020;  // seconds beyond the run's own time

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The run as the server carries it out, on a team kept from an earlier run.
double MedianTracingSeconds(const fs::path& folder) {
  const auto m = std::make_unique<illumtrace::SimulationModel>();
  illumtrace::TracerTeam team(illumtrace::TracingThreads(0));
  illumtrace::RunOptions options;
  options.team = &team;
  const fs::path sheet = folder / illumtrace::kInputSheetName;
  const fs::path report = folder / "tracing.OUT_M.XLS";
  std::vector<double> seconds;
  for (int run = 0; run <= kTracingRuns; ++run) {
    const auto start = Clock::now();
    illumtrace::RunSimulation(*m, sheet.c_str(), report.c_str(), options);
    if (run > 0)  // the first run starts the threads
      seconds.push_back(Seconds(Clock::now() - start).count());
  }
  fs::remove(report);
  return Median(seconds);
}

pid_t StartServer(const fs::path& folder) {
  const pid_t server = fork();
  if (server == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet < 0 || dup2(quiet, 1) < 0 || dup2(quiet, 2) < 0 || chdir(folder.c_str()) != 0)
      _exit(127);
    execl(ILLUMTRACE_SERVER, ILLUMTRACE_SERVER, static_cast<char*>(nullptr));
    _exit(127);
  }
  return server;
}

// Writes the command as a front end does: the whole file, truncated and rewritten.
void WriteCommand(const fs::path& flag, char command) {
  std::ofstream(flag, std::ios::binary | std::ios::trunc) << command;
}

// Waits for the flag to read the answer, woken by every change of the file.
bool AwaitAnswer(illumtrace::FlagWatch& watch, const fs::path& flag, char answer) {
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (illumtrace::ReadFlag(flag.c_str()) != answer) {
    if (Clock::now() > deadline)
      return false;
    watch.WaitForChange(std::chrono::milliseconds(100));
  }
  return true;
}

}  // namespace

int main() {
  std::string pattern = (fs::temp_directory_path() / "illumtrace-answer-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    return 1;
  const fs::path folder = pattern;
  const fs::path flag = folder / illumtrace::kFlagName;
  fs::copy_file(ILLUMTRACE_EXAMPLE_SHEET, folder / illumtrace::kInputSheetName);

  const double tracing = MedianTracingSeconds(folder);
  std::printf("example sheet: the run takes %.3f s (median of %d runs on %u threads)\n", tracing,
              kTracingRuns, illumtrace::TracingThreads(0));

  illumtrace::FlagWatch watch(folder.c_str());
  const pid_t server = StartServer(folder);
  bool answered = server > 0 && AwaitAnswer(watch, flag, '0');
  // A first run starts the server's threads, as it does once in a server's life.
  WriteCommand(flag, '1');
  answered = answered && AwaitAnswer(watch, flag, '2');

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> moment(0, 999);
  std::vector<double> answers;
  for (int request = 0; answered && request < kRequests; ++request) {
    std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
    WriteCommand(flag, '1');
    const auto start = Clock::now();
    answered = AwaitAnswer(watch, flag, '2');
    answers.push_back(Seconds(Clock::now() - start).count());
  }
  if (server > 0) {
    WriteCommand(flag, 'Z');
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (waitpid(server, nullptr, WNOHANG) == 0 && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
  }
  fs::remove_all(folder);
  if (!answered) {
    std::printf("the server did not answer\n");
    return 1;
  }

  const double median = Median(answers);
  std::printf(
      "\"1\" to \"2\": median %.3f s over %d requests at random moments of the poll cycle"
      " (%.3f s to %.3f s)\n",
      median, kRequests, *std::min_element(answers.begin(), answers.end()),
      *std::max_element(answers.begin(), answers.end()));
  const bool met = median <= tracing + kGoalMargin;
  std::printf("goal: median answer <= run + 20 ms: %.3f s against %.3f s, ratio %.2f: %s\n", median,
              tracing + kGoalMargin, median / tracing, met ? "met" : "missed");
  return met ? 0 : 1;
}
