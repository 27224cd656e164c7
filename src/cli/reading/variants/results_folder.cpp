#include "cli/reading/variants/results_folder.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "cli/reading/reports/report_figures.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {

namespace {

namespace fs = std::filesystem;

bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// ".NAME.PID-N.part": a file written under a temporary name, left by a run
// that was killed.
bool IsStagedFileName(const ResultsFolder& kind, std::string_view name) {
  constexpr std::string_view kEnding = ".part";
  if (!name.starts_with('.') || !name.ends_with(kEnding))
    return false;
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
    return;
  }
  if (!fs::is_directory(folder, error))
    throw CommandError("cannot make the folder " + folder + ": a file is in the way");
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
