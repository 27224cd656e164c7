#include "cli/reading/sweep/sweep_folder.h"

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

// variant-N.IN_FM.txt or variant-N.OUT_M.XLS, N in digits.
bool IsVariantFileName(std::string_view name) {
  constexpr std::string_view kStem = "variant-";
  if (!name.starts_with(kStem))
    return false;
  name.remove_prefix(kStem.size());
  for (const std::string_view ending : {".IN_FM.txt", ".OUT_M.XLS"}) {
    if (name.ends_with(ending) && IsDigits(name.substr(0, name.size() - ending.size())))
      return true;
  }
  return false;
}

// PREFIX-KEY.png, .svg or .pdf, for one of the figures a sweep plots.
bool IsPlotFileName(std::string_view name) {
  for (const std::string_view extension : {".png", ".svg", ".pdf"}) {
    if (!name.ends_with(extension))
      continue;
    const std::string_view stem = name.substr(0, name.size() - extension.size());
    for (const MeritFigure& figure : MeritFigures()) {
      const std::string_view figureName = figure.key;
      if (stem.size() > figureName.size() && stem.ends_with(figureName) &&
          stem[stem.size() - figureName.size() - 1] == '-')
        return true;
    }
  }
  return false;
}

// The files a sweep writes in place: NAME, not the hidden .NAME.PID-N.part.
bool IsPlacedSweepFileName(std::string_view name) {
  return name == "sweep.csv" || IsVariantFileName(name) || IsPlotFileName(name);
}

// ".NAME.PID-N.part": a file written under a temporary name, left by a sweep
// that was killed.
bool IsStagedSweepFileName(std::string_view name) {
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
         IsDigits(stamp.substr(dash + 1)) && IsPlacedSweepFileName(name.substr(0, dot));
}

// "sweep.csv", or "sweep.csv and 22 more".
std::string FirstAndCount(const std::vector<std::string>& names) {
  return names.front() +
         (names.size() > 1 ? " and " + std::to_string(names.size() - 1) + " more" : "");
}

}  // namespace

bool IsSweepFileName(std::string_view name) {
  return IsPlacedSweepFileName(name) || IsStagedSweepFileName(name);
}

void PrepareSweepFolder(const std::string& folder, bool force) {
  std::error_code error;
  if (!fs::exists(folder, error) && !error) {
    fs::create_directories(folder, error);
    if (error)
      throw CommandError("cannot make the folder " + folder + ": " + error.message());
    return;
  }
  if (!fs::is_directory(folder, error))
    throw CommandError("cannot make the folder " + folder + ": a file is in the way");
  std::vector<std::string> sweepFiles, others;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    (entry->is_regular_file() && IsSweepFileName(name) ? sweepFiles : others).push_back(name);
  }
  if (error)
    throw CommandError("cannot read the folder " + folder + ": " + error.message());
  std::sort(sweepFiles.begin(), sweepFiles.end());
  std::sort(others.begin(), others.end());
  if (!others.empty())
    throw CommandError(folder + " holds " + FirstAndCount(others) +
                       ", which no sweep writes: name a new or empty folder for the sweep");
  if (sweepFiles.empty())
    return;
  if (!force)
    throw CommandError(folder + " holds the files of an earlier sweep (" +
                       FirstAndCount(sweepFiles) +
                       "): give --force to remove them first, or name a new or empty folder");
  for (const std::string& name : sweepFiles) {
    if (!fs::remove(fs::path(folder) / name, error) && error)
      throw CommandError("cannot remove " + (fs::path(folder) / name).string() + ": " +
                         error.message());
  }
}

}  // namespace illumtrace::cli
