/*
 * Stages output so that a regular target changes only by the final rename. The constructor
 * resolves the target once: a file gets its temporary file at once, while a stream is opened and
 * gets one only when path() is first called. Append writes to the temporary file or straight to
 * the stream, and keeps its first error for PutInPlace to throw. PutInPlace then renames the file,
 * or copies it into the stream. Until that succeeds, the destructor still removes the temporary
 * file.
 */
#include "cli/shared/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <utility>

#include "cli/shared/exit_status.h"
#include "cli/shared/file_text.h"
#include "cli/shared/scratch_registry.h"
#include "cli/shared/write_target.h"

namespace illumtrace::cli {

namespace {

namespace fs = std::filesystem;

// Names already taken by a file that another process left behind are skipped.
constexpr int kNameAttempts = 100;

// Writes every byte, or gives the errno of the failure.
int WriteAll(int descriptor, const char* next, size_t count) {
  while (count > 0) {
    // One write may take only part of the bytes; the loop goes on from the first byte not taken.
    const ssize_t written = write(descriptor, next, count);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return written < 0 ? errno : ENOSPC;
    next += written;
    count -= static_cast<size_t>(written);
  }
  return 0;
}

// The stream at the path, opened for writing without waiting: a FIFO that no
// process reads refuses at once (ENXIO) instead of holding the command.
int OpenStream(const std::string& path) {
  if (path == kStandardOutputName) {
    // Text still buffered by either library must go out before bytes written directly to the
    // descriptor.
    std::cout.flush();
    std::fflush(stdout);
    // A duplicate, so that closing stream_ leaves the process's own standard output open.
    return fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  }
  int descriptor;
  do {
    descriptor = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0)
    return -1;
  // Only the open must not wait. Left non-blocking, a write to a full FIFO would fail with EAGAIN
  // instead of waiting for its reader.
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    // close may change errno, which the caller turns into the reason.
    const int failure = errno;
    close(descriptor);
    errno = failure;
    return -1;
  }
  return descriptor;
}

}  // namespace

StagedFile::StagedFile(const std::string& target, const char* what) : target_(target), what_(what) {
  const WriteTarget resolved = ResolveWriteTarget(target, what);
  placed_ = resolved.placed;
  if (resolved.kind == WriteTarget::Kind::kFile) {
    // In the target's own folder, since rename cannot cross file systems.
    MakeTemporaryFile(fs::path(placed_).parent_path().string());
    return;
  }
  streamed_ = true;
  stream_ = OpenStream(placed_);
  if (stream_ < 0)
    Fail(errno == ENXIO ? "no process reads it" : std::strerror(errno));
}

void StagedFile::MakeTemporaryFile(const std::string& beside) const {
  const fs::path folder(beside);
  // For target out/report.txt and process 42 the first name tried is out/.report.txt.42-0.part.
  std::string stem(1, '.');
  stem += fs::path(placed_).filename().string();
  stem += '.';
  stem += std::to_string(getpid());
  for (int attempt = 0;; ++attempt) {
    path_ = (folder / (stem + "-" + std::to_string(attempt) + ".part")).string();
    // 0666 less the umask, as a new file written in place would get.
    descriptor_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ >= 0) {
      RememberScratch(path_);
      return;
    }
    if (errno != EEXIST || attempt + 1 == kNameAttempts) {
      const int failure = errno;
      // Cleared before throwing, so that the destructor never unlinks a file this object did not
      // create.
      path_.clear();
      Fail(std::strerror(failure));
    }
  }
}

const std::string& StagedFile::path() const {
  if (path_.empty() && IsStream()) {
    try {
      MakeTemporaryFile(TemporaryFolder());
    } catch (const CommandError& error) {
      Fail(error.what());
    }
  }
  return path_;
}

StagedFile::~StagedFile() {
  if (descriptor_ >= 0)
    close(descriptor_);
  if (stream_ >= 0)
    close(stream_);
  if (!path_.empty() && !inPlace_)
    unlink(path_.c_str());
  if (!path_.empty())
    ForgetScratch(path_);
}

bool StagedFile::Append(const void* bytes, size_t count) noexcept {
  appended_ = true;
  // After one failure nothing more is written, so later bytes cannot follow a gap.
  if (appendError_ == 0)
    appendError_ =
        WriteAll(IsStream() ? stream_ : descriptor_, static_cast<const char*>(bytes), count);
  return appendError_ == 0;
}

const char* StagedFile::AppendFailure() const {
  return appendError_ != 0 ? std::strerror(appendError_) : nullptr;
}

void StagedFile::CopyIntoStream() {
  if (const int made = std::exchange(descriptor_, -1); made >= 0)
    close(made);
  // Appended bytes have already gone into the stream; only a file filled by its path is copied,
  // read by name in case the writer replaced it.
  if (!path_.empty() && !appended_) {
    const int copy = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (copy < 0)
      Fail(std::strerror(errno));
    char buffer[65536];
    int failure = 0;
    bool wrote = false;
    for (;;) {
      const ssize_t count = read(copy, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR)
        continue;
      if (count <= 0) {
        failure = count < 0 ? errno : 0;
        break;
      }
      wrote = true;
      if ((failure = WriteAll(stream_, buffer, static_cast<size_t>(count))) != 0)
        break;
    }
    close(copy);
    if (failure != 0)
      Fail(std::strerror(failure));
    if (!wrote)
      Fail("nothing was written");
  }
  if (!path_.empty()) {
    // Unlinked before it is forgotten, so that a termination in between still finds the path
    // noted.
    unlink(path_.c_str());
    ForgetScratch(path_);
    path_.clear();
  }
  // stream_ becomes -1 before Fail can throw, so the destructor does not close the descriptor
  // twice.
  if (close(std::exchange(stream_, -1)) != 0 && errno != EINTR)
    Fail(std::strerror(errno));
  inPlace_ = true;
}

void StagedFile::PutInPlace() {
  if (const char* failure = AppendFailure())
    Fail(failure);
  if (IsStream()) {
    CopyIntoStream();
    return;
  }
  // close can report a write error that was held back, so its result counts before the rename.
  if (const int made = std::exchange(descriptor_, -1); made >= 0 && close(made) != 0)
    Fail(std::strerror(errno));
  // Opened anew: the writer may have replaced the file that was made for it.
  const int descriptor = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0)
    Fail(std::strerror(errno));
  struct stat written {};
  struct stat existing {};
  const char* failure = nullptr;
  // The first failing check gives the reason and skips the rest. Permissions are set and the data
  // is synced before the rename, so the target's name never leads to a file still incomplete on
  // disk.
  if (fstat(descriptor, &written) != 0)
    failure = std::strerror(errno);
  else if (written.st_size == 0 && !appended_)
    failure = "nothing was written";
  else if (stat(placed_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
    // Made a device, FIFO or folder since the target was looked at.
    failure = "it is no longer a regular file";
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
  // The temporary name is gone now; the destructor only forgets it.
  inPlace_ = true;
}

void StagedFile::Fail(const char* reason) const {
  throw CommandError("cannot write the " + what_ + " " + target_ + ": " + reason);
}

}  // namespace illumtrace::cli
