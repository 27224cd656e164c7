#include "cli/shared/output_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "cli/shared/exit_status.h"
#include "cli/shared/write_target.h"

namespace illumtrace::cli {

namespace {

// The folder a path names a file in: "." for a bare file name.
std::string FolderOf(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // "out/fig" gives "out"; "fig" has an empty parent path, which stat would refuse, hence the ".".
  return folder.empty() ? "." : folder.string();
}

// Why files cannot be made in the folder, or nothing when they can.
const char* FolderRefusal(const std::string& folder) {
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0)
    return std::strerror(errno);
  if (!S_ISDIR(status.st_mode))
    return std::strerror(ENOTDIR);
  // Making a file in a folder takes both write and search permission.
  if (access(folder.c_str(), W_OK | X_OK) != 0)
    return std::strerror(errno);
  return nullptr;
}

// `what` the option writes: "figures" or "tables".
void CheckOutputPrefix(const CommandLine& line, std::string_view option, const char* what) {
  const std::optional<std::string> prefix = line.Value(option);
  if (!prefix)
    return;
  if (IsStreamTarget(*prefix))
    throw CommandError(std::string(option) + " " + *prefix + " names a device, FIFO or standard " +
                       "output, but the " + what +
                       " are files PREFIX-NAME: name a PREFIX in a folder");
  const std::string folder = FolderOf(*prefix);
  if (const char* refusal = FolderRefusal(folder))
    throw CommandError(std::string("cannot write the ") + what + " of " + std::string(option) +
                       " " + *prefix + " in " + folder + ": " + refusal);
}

}  // namespace

void CheckOutputFile(const std::string& path, const char* what) {
  const WriteTarget target = ResolveWriteTarget(path, what);
  const char* refusal = nullptr;
  if (target.kind == WriteTarget::Kind::kStream) {
    // Looked at, not opened: opening a FIFO and closing it again would end its reader's input.
    if (path != kStandardOutputName && access(path.c_str(), W_OK) != 0)
      refusal = std::strerror(errno);
  } else if ((refusal = FolderRefusal(FolderOf(target.placed))) == nullptr &&
             access(target.placed.c_str(), F_OK) == 0 && access(target.placed.c_str(), W_OK) != 0) {
    refusal = std::strerror(errno);
  }
  if (refusal != nullptr)
    throw CommandError(std::string("cannot write the ") + what + " " + path + ": " + refusal);
}

void CheckOutputFolder(const std::string& folder, const std::string& what) {
  if (const char* refusal = FolderRefusal(folder))
    throw CommandError("cannot write in " + what + " " + folder + ": " + refusal);
}

void CheckOutputPrefixes(const CommandLine& line) {
  for (const std::string_view option : kFigureOptions) CheckOutputPrefix(line, option, "figures");
  CheckOutputPrefix(line, kCsvOption, "tables");
}

}  // namespace illumtrace::cli
