/*
 * Reports removal only when stat succeeds and the link count is zero.
 */
#include "control/folder_removed.h"

#include <sys/stat.h>

namespace illumtrace {

bool FolderRemoved(const std::filesystem::path& folder) {
  struct stat status {};
  return stat(folder.c_str(), &status) == 0 && status.st_nlink == 0;
}

}  // namespace illumtrace
