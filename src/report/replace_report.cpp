#include "report/replace_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "report/write_report.h"

namespace illumtrace {

namespace {

namespace fs = std::filesystem;

// Where the report really lies: a symbolic link is followed, so that the report is
// written where the link leads, as writing through the link would.
fs::path ReportTarget(const char* path) {
  std::error_code error;
  if (!fs::is_symlink(path, error))
    return path;
  fs::path target = fs::weakly_canonical(path, error);
  return error ? fs::path(path) : target;
}

// A new file beside the report, named after it and hidden, removed again unless it
// has been renamed into the report's place.
class NewReportFile {
 public:
  explicit NewReportFile(const fs::path& report) {
    constexpr int kNamesTried = 100;
    std::string name(".");
    name += report.filename().string();
    const std::string stem = (report.parent_path() / name).string() + "." +
                             std::to_string(static_cast<long>(getpid())) + ".";
    for (int attempt = 0; attempt < kNamesTried && descriptor_ < 0; ++attempt) {
      path_ = stem + std::to_string(attempt) + ".tmp";
      descriptor_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (descriptor_ < 0 && errno != EEXIST)
        break;
    }
    if (descriptor_ < 0)
      path_.clear();
  }
  ~NewReportFile() {
    if (descriptor_ >= 0)
      close(descriptor_);
    if (!path_.empty())
      unlink(path_.c_str());
  }
  NewReportFile(const NewReportFile&) = delete;
  NewReportFile& operator=(const NewReportFile&) = delete;

  // The file as a stream, which then owns the descriptor; null when there is none.
  std::FILE* Stream() {
    std::FILE* stream = descriptor_ >= 0 ? fdopen(descriptor_, "wb") : nullptr;
    if (stream != nullptr)
      descriptor_ = -1;
    return stream;
  }

  // Gives the new file the permissions of the file it replaces, if that exists.
  void TakePermissionsOf(const fs::path& report) {
    struct stat status {};
    if (descriptor_ >= 0 && stat(report.c_str(), &status) == 0)
      fchmod(descriptor_, status.st_mode & 07777);
  }

  bool RenameOnto(const fs::path& report) {
    if (path_.empty() || rename(path_.c_str(), report.c_str()) != 0)
      return false;
    path_.clear();
    return true;
  }

 private:
  std::string path_;  // empty once renamed, or when no file could be made
  int descriptor_ = -1;
};

}  // namespace

bool EmptyReport(const char* path) {
  int descriptor;
  do {
    descriptor = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor >= 0 && close(descriptor) == 0;
}

bool ReplaceReport(SimulationModel& m, const char* path) {
  const fs::path report = ReportTarget(path);
  NewReportFile file(report);
  file.TakePermissionsOf(report);
  return WriteReport(m, file.Stream()) && file.RenameOnto(report);
}

}  // namespace illumtrace
