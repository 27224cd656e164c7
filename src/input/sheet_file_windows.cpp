#include "input/sheet_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace illumtrace {

// The front end's sheet is opened so that it may still rewrite or remove it. A
// folder cannot be opened as a file at all; a device or a pipe is no sheet.
std::FILE* OpenSheetFile(const std::filesystem::path& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return nullptr;
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return nullptr;
  }
  // Bytes as they are: in text mode a CR LF would reach the reader as LF, and a
  // Ctrl-Z would end the sheet.
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(file);
    return nullptr;
  }
  std::FILE* sheet = _fdopen(descriptor, "rb");
  if (sheet == nullptr)
    _close(descriptor);
  return sheet;
}

}  // namespace illumtrace
