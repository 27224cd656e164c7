#include "cli/reading/variants/results_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "cli/reading/reports/report_figures.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {

namespace {

namespace fs = std::filesystem;

// Empty text does not count as digits, so the stamps "-5" and "12-" are both refused.
bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// ".NAME.PID-N.part": a file written under a temporary name, left by a run
// that was killed.
bool IsStagedFileName(const ResultsFolder& kind, std::string_view name) {
  constexpr std::string_view kEnding = ".part";
  if (!name.starts_with('.') || !name.ends_with(kEnding))
    return false;
  // ".sweep.csv.41-2.part" becomes "sweep.csv.41-2"; the last dot then parts "sweep.csv" from the
  // stamp "41-2", since the name may hold dots itself. For the bare name ".part" the length wraps
  // round to npos, which leaves "part" without a dot, and it is refused.
  name = name.substr(1, name.size() - 1 - kEnding.size());
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos)
    return false;
  const std::string_view stamp = name.substr(dot + 1);
  const size_t dash = stamp.find('-');
  return dash != std::string_view::npos && IsDigits(stamp.substr(0, dash)) &&
         IsDigits(stamp.substr(dash + 1)) && kind.placed(name.substr(0, dot));
}

// "sweep.csv", or "sweep.csv and 22 more".
std::string FirstAndCount(const std::vector<std::string>& names) {
  return names.front() +
         (names.size() > 1 ? " and " + std::to_string(names.size() - 1) + " more" : "");
}

// The process that holds an flock on the file of the descriptor, and its
// command ("process 4242 (illumtrace sweep)"), as /proc/locks names it; empty
// where that cannot be told.
std::string LockHolder(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0)
    return "";
  char file[64];
  std::snprintf(file, sizeof file, "%02x:%02x:%llu", major(status.st_dev), minor(status.st_dev),
                static_cast<unsigned long long>(status.st_ino));
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, kind, advisory, access, process, lockedFile;
    if (!(fields >> number >> kind >> advisory >> access >> process >> lockedFile) ||
        kind != "FLOCK" || lockedFile != file)
      continue;
    std::ifstream commandLine("/proc/" + process + "/cmdline", std::ios::binary);
    std::string program, command;
    std::getline(commandLine, program, '\0');
    std::getline(commandLine, command, '\0');
    const std::string name = fs::path(program).filename().string();
    return "process " + process + (name.empty() ? "" : " (" + name + " " + command + ")");
  }
  return "";
}

// Holds the folder for the rest of this process's life, by an exclusive flock
// on a descriptor of the folder itself, which the system lets go however the
// process ends and which adds no file. A filesystem without such locks (some
// network ones) holds none. Throws CommandError naming the holder when another
// process holds it.
void HoldFolder(const std::string& folder) {
  // Kept open, and so held, until the process ends; a folder held already is
  // this process's own.
  static std::vector<std::pair<dev_t, ino_t>> held;
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat status {};
  if (descriptor < 0)
    throw CommandError("cannot open the folder " + folder + ": " + std::strerror(errno));
  fstat(descriptor, &status);
  if (std::find(held.begin(), held.end(), std::pair{status.st_dev, status.st_ino}) != held.end()) {
    close(descriptor);
    return;
  }
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    const std::string holder = LockHolder(descriptor);
    close(descriptor);
    throw CommandError(folder + " is in use by " + (holder.empty() ? "another process" : holder) +
                       ": wait for it to end, or name another folder");
  }
  held.emplace_back(status.st_dev, status.st_ino);
}

// Proves that files can be made and written in the folder (a read-only
// filesystem, a full disk, no permission) before any tracing, by writing a
// byte into a probe file and removing it.
void ProbeFolder(const std::string& folder) {
  const std::string probe =
      (fs::path(folder) / (".illumtrace-probe." + std::to_string(getpid()))).string();
  const int descriptor = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  int failure = descriptor < 0 ? errno : 0;
  if (descriptor >= 0) {
    if (write(descriptor, "", 1) != 1)
      failure = errno != 0 ? errno : ENOSPC;
    if (close(descriptor) != 0 && failure == 0)
      failure = errno;
    unlink(probe.c_str());
  }
  if (failure != 0)
    throw CommandError("cannot write in the folder " + folder + ": " + std::strerror(failure));
}

}  // namespace

bool IsResultsFileName(const ResultsFolder& kind, std::string_view name) {
  return kind.placed(name) || IsStagedFileName(kind, name);
}

bool IsFigureFileName(std::string_view name, std::span<const std::string_view> figures) {
  for (const std::string_view extension : {".png", ".svg", ".pdf"}) {
    if (!name.ends_with(extension))
      continue;
    const std::string_view stem = name.substr(0, name.size() - extension.size());
    for (const std::string_view figure : figures) {
      // The stem must be longer than the figure's name, or the index of the dash before it would
      // fall below 0. The prefix itself may be empty: "-" followed by the figure's name passes.
      if (stem.size() > figure.size() && stem.ends_with(figure) &&
          stem[stem.size() - figure.size() - 1] == '-')
        return true;
    }
  }
  return false;
}

bool IsMeritFigureFileName(std::string_view name) {
  static const std::vector<std::string_view> keys = [] {
    std::vector<std::string_view> all;
    for (const MeritFigure& figure : MeritFigures()) all.emplace_back(figure.key);
    return all;
  }();
  return IsFigureFileName(name, keys);
}

void PrepareResultsFolder(const ResultsFolder& kind, const std::string& folder, bool force) {
  std::error_code error;
  if (!fs::exists(folder, error) && !error) {
    fs::create_directories(folder, error);
    if (error)
      throw CommandError("cannot make the folder " + folder + ": " + error.message());
  }
  if (!fs::is_directory(folder, error))
    throw CommandError("cannot make the folder " + folder + ": a file is in the way");
  // Held before it is looked into, so that a second run never removes or mixes
  // with the files of the first.
  HoldFolder(folder);
  ProbeFolder(folder);
  std::vector<std::string> results, others;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    (entry->is_regular_file() && IsResultsFileName(kind, name) ? results : others).push_back(name);
  }
  if (error)
    throw CommandError("cannot read the folder " + folder + ": " + error.message());
  std::sort(results.begin(), results.end());
  std::sort(others.begin(), others.end());
  if (!others.empty())
    throw CommandError(folder + " holds " + FirstAndCount(others) + ", which no " + kind.results +
                       " writes: name a new or empty folder for the " + kind.results);
  if (results.empty())
    return;
  if (!force)
    throw CommandError(folder + " holds the files of an earlier " + kind.results + " (" +
                       FirstAndCount(results) +
                       "): give --force to remove them first, or name a new or empty folder");
  for (const std::string& name : results) {
    if (!fs::remove(fs::path(folder) / name, error) && error)
      throw CommandError("cannot remove " + (fs::path(folder) / name).string() + ": " +
                         error.message());
  }
}

}  // namespace illumtrace::cli
