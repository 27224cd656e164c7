/*
 * Detects a removed folder by a successful stat showing zero links.
 */
#include "control/folder_removed.h"

#include <sys/stat.h>

namespace illumtrace {

bool FolderRemoved(const char* folder) {
  struct stat status {};
  return stat(folder, &status) == 0 && status.st_nlink == 0;
}

}  // namespace illumtrace
