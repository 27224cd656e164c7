#include "control/folder_lock.h"

#include <windows.h>

#include <string>

namespace illumtrace {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The name of the folder's lock: the same for every path that leads to the folder
// (a mapped drive, a share's name, a link), given by its volume and file number.
// In the machine's global namespace, so that two users' sessions see one lock.
bool LockName(const std::filesystem::path& folder, std::wstring& name) {
  HANDLE handle = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return false;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = GetFileInformationByHandle(handle, &information);
  CloseHandle(handle);
  if (!known)
    return false;
  const uint64_t fileNumber =
      uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow;
  name = L"Global\\illumtrace-server-" + std::to_wstring(information.dwVolumeSerialNumber) + L"-" +
         std::to_wstring(fileNumber);
  return true;
}

}  // namespace

// A named mutex: it lives while a process holds a handle to it, and the system
// closes every handle of a process that ends, however it ends.
FolderLockResult LockFolder(const std::filesystem::path& folder) {
  std::wstring name;
  if (!LockName(folder, name))
    return FolderLockResult::kUnavailable;
  HANDLE lock = CreateMutexW(nullptr, FALSE, name.c_str());
  if (lock == nullptr)
    // Made by a server of another user, whose lock this user may not open.
    return GetLastError() == ERROR_ACCESS_DENIED ? FolderLockResult::kHeldElsewhere
                                                 : FolderLockResult::kUnavailable;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(lock);
    return FolderLockResult::kHeldElsewhere;
  }
  // The handle stays open, and the lock held, until the process ends.
  return FolderLockResult::kHeld;
}

}  // namespace illumtrace
