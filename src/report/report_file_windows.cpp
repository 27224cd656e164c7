/*
 * Puts the report on the disk through Win32 file handles. Emptying judges the opened handle
 * itself, whereas KindOfReport looks at the attributes first and then at the handle's type. A
 * replacement is written hidden and unshared beside the target, flushed, shown and closed, and
 * only then moved over it; a refused move is sorted into one worth trying again and one that
 * waiting cannot help.
 */
#include "report/report_file.h"

#include <windows.h>

#include <string>

namespace illumtrace {

namespace {

namespace fs = std::filesystem;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile counts in 32 bits, so a longer text goes in pieces of at most 1 GiB: 2.5 GiB takes
    // at least three calls.
    const DWORD chunk = bytes.size() < (1u << 30) ? static_cast<DWORD>(bytes.size()) : (1u << 30);
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
      return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// The new file is hidden while it is written, and shown before it takes the
// report's place.
bool Unhide(HANDLE file) {
  // The times left at zero tell the system to keep the file's times as they are. The attribute has
  // to be NORMAL, since zero there would mean no change and leave the file hidden.
  FILE_BASIC_INFO basic{};
  basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  return SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
}

}  // namespace

ReportKind KindOfReport(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return ReportKind::kFile;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return ReportKind::kOther;
  // Asking for no access is enough to query the type, and works even where another program shares
  // neither reading nor writing.
  HANDLE file = CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return ReportKind::kFile;
  const DWORD type = GetFileType(file);
  CloseHandle(file);
  return type == FILE_TYPE_DISK ? ReportKind::kFile : ReportKind::kStream;
}

bool WriteIntoStream(const fs::path& path, std::string_view bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  const bool written = WriteAll(file, bytes);
  return CloseHandle(file) && written;
}

bool EmptyReport(const fs::path& path) {
  // OPEN_ALWAYS creates a missing file but does not cut an existing one, so the type can be
  // checked first. The file pointer of a fresh handle is at 0, so SetEndOfFile then cuts to empty.
  HANDLE report = CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (report == INVALID_HANDLE_VALUE)
    return false;
  const bool emptied = GetFileType(report) == FILE_TYPE_DISK && SetEndOfFile(report);
  return CloseHandle(report) && emptied;
}

fs::path WriteFileBeside(const fs::path& target, std::string_view bytes) {
  constexpr int kNamesTried = 100;
  const std::wstring stem =
      (target.parent_path() / (L"." + target.filename().wstring())).wstring() + L"." +
      std::to_wstring(GetCurrentProcessId()) + L".";
  fs::path path;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < kNamesTried && file == INVALID_HANDLE_VALUE; ++attempt) {
    path = stem + std::to_wstring(attempt) + L".tmp";
    // CREATE_NEW refuses a name already taken, and the loop goes on to the next number. Share mode
    // 0 keeps other programs from opening the file until it is closed.
    file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN,
                       nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
      break;
  }
  if (file == INVALID_HANDLE_VALUE)
    return {};
  const bool written = WriteAll(file, bytes) && FlushFileBuffers(file) && Unhide(file);
  // CloseHandle stands first so that it runs even after a failed write: while this unshared handle
  // is open, neither the move nor DeleteFileW could succeed.
  if (CloseHandle(file) && written)
    return path;
  DeleteFileW(path.c_str());
  return {};
}

MoveResult MoveOnto(const fs::path& file, const fs::path& target) {
  if (MoveFileExW(file.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return MoveResult::kMoved;
  // The code is fetched at once, because GetFileAttributesW below may overwrite it.
  const DWORD error = GetLastError();
  if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION &&
      error != ERROR_LOCK_VIOLATION)
    return MoveResult::kFailed;
  // Denied also where no program holds it: a folder in its place, a read-only file.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool refused = attributes != INVALID_FILE_ATTRIBUTES &&
                       (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0;
  return refused ? MoveResult::kFailed : MoveResult::kHeld;
}

}  // namespace illumtrace
