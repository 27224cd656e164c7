/*
 * Composes the whole report in memory, then either writes it straight into a stream or puts it in
 * a file beside the target and moves that file onto it. Links are resolved first, so the move
 * replaces the file a link leads to, not the link itself. A move that neither succeeds nor fails
 * outright is retried until patience or the stop flag ends it.
 */
#include "report/replace_report.h"

#include <cerrno>
#include <optional>
#include <string>
#include <thread>

#include "report/write_report.h"

namespace illumtrace {

namespace {

namespace fs = std::filesystem;

constexpr auto kRetryStep = std::chrono::milliseconds(100);

bool Stopped(const std::atomic<bool>* stop) {
  return stop != nullptr && stop->load();
}

// As many links as the system follows in one path.
constexpr int kMostLinks = 40;

}  // namespace

std::optional<fs::path> FollowLinks(const fs::path& path) {
  fs::path followed = path;
  for (int links = 0;; ++links) {
    std::error_code error;
    if (!fs::is_symlink(followed, error))
      break;
    const fs::path target = fs::read_symlink(followed, error);
    // The 40th link is read at links = 39; a 41st gives up here, which also ends a cycle.
    if (error || links == kMostLinks)
      return std::nullopt;
    // A relative target counts from the link's own folder: /a/r pointing to ../b/s becomes
    // /a/../b/s.
    followed = target.is_absolute() ? target : followed.parent_path() / target;
  }
  if (followed == path)
    return followed;
  std::error_code error;
  fs::path placed = fs::weakly_canonical(followed, error);
  if (error)
    return std::nullopt;
  return placed;
}

bool ReplaceReport(SimulationModel& m, const char* path, const std::atomic<bool>* stop,
                   std::chrono::milliseconds patience) {
  const std::string bytes = ComposeReport(m);
  // Said by errno when the report cannot be written.
  errno = 0;
  const ReportKind kind = KindOfReport(path);
  if (kind == ReportKind::kStream)
    return WriteIntoStream(path, bytes);
  const std::optional<fs::path> target = FollowLinks(path);
  if (kind == ReportKind::kOther)
    return false;
  if (!target) {
    errno = ELOOP;
    return false;
  }
  const fs::path& report = *target;
  const fs::path written = WriteFileBeside(report, bytes);
  if (written.empty())
    return false;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    const MoveResult moved = MoveOnto(written, report);
    if (moved == MoveResult::kMoved)
      return true;
    // Tested after the attempt, so even zero patience gets one move.
    if (moved == MoveResult::kFailed || Stopped(stop) ||
        std::chrono::steady_clock::now() >= deadline)
      break;
    std::this_thread::sleep_for(kRetryStep);
  }
  // Removing the leftover file may overwrite errno, which the caller reads for the cause.
  const int failure = errno;
  std::error_code ignored;
  fs::remove(written, ignored);
  errno = failure;
  return false;
}

}  // namespace illumtrace
