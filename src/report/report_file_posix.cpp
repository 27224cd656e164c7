/*
 * Puts the report on the disk through POSIX descriptor calls. The path's kind is settled first by
 * stat, which follows links: a regular or missing file may be emptied, while a stream is written
 * into directly. A replacement is written and synced under a temporary name in the target's own
 * folder, so that the closing rename stays within one file system and swaps the file in one step.
 */
#include "report/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace illumtrace {

namespace {

namespace fs = std::filesystem;

// O_EXCL makes the open fail with EEXIST where the name is taken, even by a dangling link, so no
// existing file is written over.
int OpenNew(const std::string& path) {
  int descriptor;
  do {
    descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR)
      continue;
    // A write that takes nothing ends the loop as a failure; going on could spin for ever.
    if (written <= 0)
      return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

ReportKind KindOfReport(const fs::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0)
    return errno == ENOENT ? ReportKind::kFile : ReportKind::kOther;
  if (S_ISREG(status.st_mode))
    return ReportKind::kFile;
  if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))
    return ReportKind::kStream;
  errno = S_ISDIR(status.st_mode) ? EISDIR : ENOTSUP;
  return ReportKind::kOther;
}

bool EmptyReport(const fs::path& path) {
  // Opening a FIFO and closing it again would end its reader's input; a block
  // device or a folder is never opened.
  if (const ReportKind kind = KindOfReport(path); kind != ReportKind::kFile)
    return kind == ReportKind::kStream;
  int descriptor;
  do {
    // O_NONBLOCK keeps the open from hanging if a FIFO has taken the path since the check.
    descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor >= 0 && close(descriptor) == 0;
}

bool WriteIntoStream(const fs::path& path, std::string_view bytes) {
  int descriptor;
  do {
    descriptor = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0)
    return false;
  // Blocking is restored for the writes: otherwise a full pipe would give EAGAIN, which WriteAll
  // takes as a failure, instead of waiting for the reader.
  const int flags = fcntl(descriptor, F_GETFL);
  const bool written = flags >= 0 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0 &&
                       WriteAll(descriptor, bytes);
  const int failure = errno;
  close(descriptor);
  errno = failure;
  return written;
}

fs::path WriteFileBeside(const fs::path& target, std::string_view bytes) {
  constexpr int kNamesTried = 100;
  std::string name(".");
  name += target.filename().string();
  const std::string stem = (target.parent_path() / name).string() + "." +
                           std::to_string(static_cast<long>(getpid())) + ".";
  std::string path;
  int descriptor = -1;
  for (int attempt = 0; attempt < kNamesTried && descriptor < 0; ++attempt) {
    path = stem + std::to_string(attempt) + ".tmp";
    descriptor = OpenNew(path);
    if (descriptor < 0 && errno != EEXIST)
      break;
  }
  if (descriptor < 0)
    return {};
  struct stat status {};
  // Unlike the mode given to open, these bits are not cut by the umask.
  if (stat(target.c_str(), &status) == 0)
    fchmod(descriptor, status.st_mode & 07777);
  // The sync comes before any rename, so that after a crash the report's name cannot lead to
  // missing bytes.
  const bool written = WriteAll(descriptor, bytes) && fsync(descriptor) == 0;
  // close is not retried: the descriptor is released even when it reports EINTR.
  int failure = errno;
  if (close(descriptor) == 0 && written)
    return path;
  // With every byte written and synced, it was close that failed, so its errno is the reason to
  // keep across unlink.
  if (written)
    failure = errno;
  unlink(path.c_str());
  errno = failure;
  return {};
}

MoveResult MoveOnto(const fs::path& file, const fs::path& target) {
  return rename(file.c_str(), target.c_str()) == 0 ? MoveResult::kMoved : MoveResult::kFailed;
}

}  // namespace illumtrace
