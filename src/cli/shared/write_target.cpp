#include "cli/shared/write_target.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "cli/shared/exit_status.h"
#include "report/replace_report.h"

namespace illumtrace::cli {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Refuse(const std::string& path, const char* what, const std::string& reason) {
  throw CommandError(std::string("cannot write the ") + what + " " + path + ": " + reason);
}

// Every link followed, the last one too where it names no file yet: the file
// the links lead to, which is made there.
std::string FollowedLinks(const std::string& path, const char* what) {
  const std::optional<fs::path> followed = FollowLinks(path);
  if (!followed)
    Refuse(path, what, std::strerror(ELOOP));
  return followed->string();
}

}  // namespace

WriteTarget ResolveWriteTarget(const std::string& path, const char* what) {
  if (path == kStandardOutputName)
    return {WriteTarget::Kind::kStream, path};
  struct stat link {};
  if (lstat(path.c_str(), &link) != 0) {
    if (errno == ENOENT)
      return {WriteTarget::Kind::kFile, path};
    Refuse(path, what, std::strerror(errno));
  }
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    // A link that leads to no file yet: the file is made where it leads.
    if (errno == ENOENT && S_ISLNK(link.st_mode))
      return {WriteTarget::Kind::kFile, FollowedLinks(path, what)};
    Refuse(path, what, std::strerror(errno));
  }
  if (S_ISREG(status.st_mode))
    return {WriteTarget::Kind::kFile, S_ISLNK(link.st_mode) ? FollowedLinks(path, what) : path};
  if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))
    return {WriteTarget::Kind::kStream, path};
  if (S_ISDIR(status.st_mode))
    Refuse(path, what, std::strerror(EISDIR));
  Refuse(path, what, "it is a block device, which is never written into");
}

bool IsStreamTarget(const std::string& path) {
  try {
    return ResolveWriteTarget(path, "file").kind == WriteTarget::Kind::kStream;
  } catch (const CommandError&) {
    return false;
  }
}

}  // namespace illumtrace::cli
