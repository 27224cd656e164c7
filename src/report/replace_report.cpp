#include "report/replace_report.h"

#include <string>
#include <thread>

#include "report/write_report.h"

namespace illumtrace {

namespace {

namespace fs = std::filesystem;

constexpr auto kRetryStep = std::chrono::milliseconds(100);

// Where the report really lies: a symbolic link is followed, so that the report is
// written where the link leads, as writing through the link would.
fs::path ReportTarget(const char* path) {
  std::error_code error;
  if (!fs::is_symlink(path, error))
    return path;
  fs::path target = fs::weakly_canonical(path, error);
  return error ? fs::path(path) : target;
}

bool Stopped(const std::atomic<bool>* stop) {
  return stop != nullptr && stop->load();
}

}  // namespace

bool ReplaceReport(SimulationModel& m, const char* path, const std::atomic<bool>* stop,
                   std::chrono::milliseconds patience) {
  const std::string bytes = ComposeReport(m);
  const fs::path report = ReportTarget(path);
  const fs::path written = WriteFileBeside(report, bytes);
  if (written.empty())
    return false;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    const MoveResult moved = MoveOnto(written, report);
    if (moved == MoveResult::kMoved)
      return true;
    if (moved == MoveResult::kFailed || Stopped(stop) ||
        std::chrono::steady_clock::now() >= deadline)
      break;
    std::this_thread::sleep_for(kRetryStep);
  }
  std::error_code ignored;
  fs::remove(written, ignored);
  return false;
}

}  // namespace illumtrace
