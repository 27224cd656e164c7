/*
 * Writes a file under a temporary name in the target's folder and moves it over the target by a
 * rename. The constructor makes the temporary file, Append or an outside writer fills it, and
 * PutInPlace checks, syncs and renames it; unless that succeeds, the destructor deletes it. A
 * failure in Append is stored and thrown only by PutInPlace.
 */
#include "cli/shared/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "cli/shared/exit_status.h"

namespace illumtrace::cli {

namespace {

namespace fs = std::filesystem;

// Names already taken by a file that another process left behind are skipped.
constexpr int kNameAttempts = 100;

// A link is written through, as opening the target for writing would do.
std::string ResolvedTarget(const std::string& target) {
  std::error_code error;
  if (fs::is_symlink(target, error)) {
    // A link that cannot be resolved, such as a dangling one, is kept as given.
    const fs::path resolved = fs::canonical(target, error);
    if (!error)
      return resolved.string();
  }
  return target;
}

}  // namespace

StagedFile::StagedFile(const std::string& target, const char* what)
    : target_(target), placed_(ResolvedTarget(target)), what_(what) {
  const fs::path targetPath(placed_);
  std::string stem(1, '.');
  stem += targetPath.filename().string();
  stem += '.';
  stem += std::to_string(getpid());
  for (int attempt = 0;; ++attempt) {
    // For out/a.csv and process 4321 the first name is out/.a.csv.4321-0.part; sharing the
    // target's folder lets a plain rename put it in place.
    path_ = (targetPath.parent_path() / (stem + "-" + std::to_string(attempt) + ".part")).string();
    // 0666 less the umask, as a new file written in place would get.
    descriptor_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ >= 0)
      return;
    if (errno != EEXIST || attempt + 1 == kNameAttempts)
      Fail(std::strerror(errno));
  }
}

StagedFile::~StagedFile() {
  if (descriptor_ >= 0)
    close(descriptor_);
  if (!inPlace_)
    unlink(path_.c_str());
}

bool StagedFile::Append(const void* bytes, size_t count) noexcept {
  // Set even for a count of zero, so that a deliberately empty file passes PutInPlace.
  appended_ = true;
  const char* next = static_cast<const char*>(bytes);
  while (appendError_ == 0 && count > 0) {
    const ssize_t written = write(descriptor_, next, count);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0) {
      // A write of nothing sets no errno; counting it as a full disk ends the loop.
      appendError_ = written < 0 ? errno : ENOSPC;
      break;
    }
    next += written;
    count -= static_cast<size_t>(written);
  }
  return appendError_ == 0;
}

const char* StagedFile::AppendFailure() const {
  return appendError_ != 0 ? std::strerror(appendError_) : nullptr;
}

void StagedFile::PutInPlace() {
  if (const char* failure = AppendFailure())
    Fail(failure);
  // Giving up the descriptor first keeps the destructor from closing it a second time when close
  // fails.
  if (const int made = std::exchange(descriptor_, -1); made >= 0 && close(made) != 0)
    Fail(std::strerror(errno));
  // Opened anew: the writer may have replaced the file that was made for it.
  const int descriptor = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0)
    Fail(std::strerror(errno));
  struct stat written {};
  struct stat existing {};
  const char* failure = nullptr;
  // Permissions are set and the contents synced before the rename, so that the target's name does
  // not come to lead to a partly stored file.
  if (fstat(descriptor, &written) != 0)
    failure = std::strerror(errno);
  else if (written.st_size == 0 && !appended_)
    failure = "nothing was written";
  else if (stat(placed_.c_str(), &existing) == 0 &&
           fchmod(descriptor, existing.st_mode & 07777) != 0)
    failure = std::strerror(errno);
  else if (fsync(descriptor) != 0)
    failure = std::strerror(errno);
  close(descriptor);
  if (failure == nullptr && rename(path_.c_str(), placed_.c_str()) != 0)
    failure = std::strerror(errno);
  if (failure != nullptr)
    Fail(failure);
  inPlace_ = true;
}

void StagedFile::Fail(const char* reason) const {
  throw CommandError("cannot write the " + what_ + " " + target_ + ": " + reason);
}

}  // namespace illumtrace::cli
