#include "control/folder_removed.h"

#include <windows.h>

namespace illumtrace {

// A process cannot remove another's working folder on Windows, but a folder on a
// network share can be removed on the machine that holds it: then its path finds
// nothing, or something else than a folder.
bool FolderRemoved(const std::filesystem::path& folder) {
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace illumtrace
