#include "cli/output/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cli/commands/exit_status.h"

namespace illumtrace::cli {

namespace {

namespace fs = std::filesystem;

// Names already taken by a file that another process left behind are skipped.
constexpr int kNameAttempts = 100;

// A link is written through, as opening the target for writing would do.
std::string ResolvedTarget(const std::string& target) {
  std::error_code error;
  if (fs::is_symlink(target, error)) {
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
  const std::string stem = "." + targetPath.filename().string() + "." + std::to_string(getpid());
  for (int attempt = 0; descriptor_ < 0; ++attempt) {
    path_ = (targetPath.parent_path() / (stem + "-" + std::to_string(attempt) + ".part")).string();
    // 0666 less the umask, as a new file written in place would get.
    descriptor_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ < 0 && (errno != EEXIST || attempt + 1 == kNameAttempts))
      throw CommandError("cannot write the " + what_ + " " + target_ + ": " + std::strerror(errno));
  }
  struct stat existing {};
  if (stat(placed_.c_str(), &existing) == 0)
    fchmod(descriptor_, existing.st_mode & 07777);
}

StagedFile::~StagedFile() {
  if (descriptor_ < 0)
    return;
  close(descriptor_);
  unlink(path_.c_str());
}

void StagedFile::PutInPlace() {
  struct stat written {};
  const char* failure = nullptr;
  if (fstat(descriptor_, &written) != 0 || fsync(descriptor_) != 0)
    failure = std::strerror(errno);
  else if (written.st_size == 0)
    failure = "nothing was written";
  else if (rename(path_.c_str(), placed_.c_str()) != 0)
    failure = std::strerror(errno);
  if (failure != nullptr)
    throw CommandError("cannot write the " + what_ + " " + target_ + ": " + failure);
  close(descriptor_);
  descriptor_ = -1;
}

}  // namespace illumtrace::cli
