/*
 * Builds the path of a folder's flag file and passes reads and writes on to the control code,
 * turning a failed write into an exception.
 */
#include "cli/reading/server/folder_flag.h"

#include <cerrno>
#include <cstring>

#include "cli/shared/exit_status.h"
#include "control/flag_file.h"

namespace illumtrace::cli {

namespace {

std::string FlagPath(const std::string& folder) {
  return folder + "/" + kFlagName;
}

}  // namespace

int ReadFolderFlag(const std::string& folder) {
  // A failed read is not an exception: EOF comes back unchanged.
  return illumtrace::ReadFlag(FlagPath(folder).c_str());
}

void WriteFolderFlag(const std::string& folder, char command) {
  const std::string path = FlagPath(folder);
  if (!illumtrace::WriteFlag(path.c_str(), command))
    throw CommandError("cannot write the command file " + path + ": " + std::strerror(errno));
}

}  // namespace illumtrace::cli
