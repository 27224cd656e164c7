#include "control/flag_watch.h"

#include <windows.h>

#include <string>

#include "control/flag_file.h"

namespace illumtrace {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A file made, removed or renamed, written or changed in size.
constexpr DWORD kChanges =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;

// Names on Windows are the same whatever their case.
bool IsFlagName(const FILE_NOTIFY_INFORMATION& change) {
  static const std::wstring flagName = std::filesystem::path(kFlagName).wstring();
  return CompareStringOrdinal(
             change.FileName, static_cast<int>(change.FileNameLength / sizeof(WCHAR)),
             flagName.c_str(), static_cast<int>(flagName.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

// The folder opened for overlapped reads of its changes (ReadDirectoryChangesW),
// one read always pending, and the event that wakes a wait.
class FlagWatch::Watch {
 public:
  Watch(const std::filesystem::path& folder, StopWake wake)
      : wake_(wake == kNoStopWake ? nullptr : reinterpret_cast<HANDLE>(wake)) {
    folder_ = CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, kShareAll, nullptr, OPEN_EXISTING,
                          FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    if (folder_ == INVALID_HANDLE_VALUE)
      return;
    read_.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (read_.hEvent == nullptr || !StartRead())
      Close();
  }
  ~Watch() {
    Close();
  }

  bool Active() const {
    return folder_ != INVALID_HANDLE_VALUE;
  }

  bool WaitForChange(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0)
        return false;
      HANDLE waited[2];
      DWORD count = 0;
      if (Active())
        waited[count++] = read_.hEvent;
      if (wake_ != nullptr)
        waited[count++] = wake_;
      if (count == 0) {
        Sleep(static_cast<DWORD>(left.count()));
        return false;
      }
      const DWORD ready =
          WaitForMultipleObjects(count, waited, FALSE, static_cast<DWORD>(left.count()));
      if (ready == WAIT_TIMEOUT)
        return false;
      if (ready >= WAIT_OBJECT_0 + count) {
        Sleep(static_cast<DWORD>(left.count()));  // the wait failed: as a plain sleep
        return false;
      }
      if (waited[ready - WAIT_OBJECT_0] == wake_)
        return false;  // a stop, for the caller to look at
      if (FinishRead())
        return true;
    }
  }

 private:
  bool StartRead() {
    ResetEvent(read_.hEvent);
    reading_ = ReadDirectoryChangesW(folder_, changes_, sizeof changes_, FALSE, kChanges, nullptr,
                                     &read_, nullptr);
    return reading_;
  }

  // Takes the changes read and starts the next read; true when one of them
  // concerns flag.txt, or they were too many to be kept (none are given then), or
  // the watch ended (the folder is gone), which calls for a look all the same.
  bool FinishRead() {
    DWORD length = 0;
    const bool read = GetOverlappedResult(folder_, &read_, &length, FALSE);
    reading_ = false;
    if (!read) {
      Close();
      return true;
    }
    bool changed = length == 0;
    for (DWORD at = 0; length > 0;) {
      const auto* change = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(changes_ + at);
      changed = changed || IsFlagName(*change);
      if (change->NextEntryOffset == 0)
        break;
      at += change->NextEntryOffset;
    }
    if (!StartRead())
      Close();
    return changed;
  }

  void Close() {
    if (folder_ != INVALID_HANDLE_VALUE) {
      if (reading_) {
        DWORD length = 0;
        CancelIoEx(folder_, &read_);
        GetOverlappedResult(folder_, &read_, &length, TRUE);
        reading_ = false;
      }
      CloseHandle(folder_);
      folder_ = INVALID_HANDLE_VALUE;
    }
    if (read_.hEvent != nullptr) {
      CloseHandle(read_.hEvent);
      read_.hEvent = nullptr;
    }
  }

  HANDLE folder_ = INVALID_HANDLE_VALUE;
  HANDLE wake_;
  OVERLAPPED read_{};
  bool reading_ = false;
  // Large enough for many changes; a network folder takes at most 64 kB.
  alignas(DWORD) BYTE changes_[16384];
};

FlagWatch::FlagWatch(const std::filesystem::path& folder, StopWake wake)
    : watch_(std::make_unique<Watch>(folder, wake)) {}

FlagWatch::~FlagWatch() = default;

bool FlagWatch::Active() const {
  return watch_->Active();
}

bool FlagWatch::WaitForChange(std::chrono::milliseconds timeout) {
  return watch_->WaitForChange(timeout);
}

}  // namespace illumtrace
