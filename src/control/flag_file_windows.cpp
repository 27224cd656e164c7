#include "control/flag_file.h"

#include <windows.h>

#include <cstdio>

namespace illumtrace {

namespace {

// The front end may open the flag at any moment, even to delete or rename it.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Only a file on a disk counts: a device or a pipe in the flag's place is no flag.
HANDLE OpenFlag(const std::filesystem::path& path, DWORD access, DWORD disposition) {
  HANDLE flag = CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (flag != INVALID_HANDLE_VALUE && GetFileType(flag) != FILE_TYPE_DISK) {
    CloseHandle(flag);
    return INVALID_HANDLE_VALUE;
  }
  return flag;
}

}  // namespace

int ReadFlag(const std::filesystem::path& path) {
  HANDLE flag = OpenFlag(path, GENERIC_READ, OPEN_EXISTING);
  if (flag == INVALID_HANDLE_VALUE)
    return EOF;
  unsigned char command = 0;
  DWORD length = 0;
  const bool read = ReadFile(flag, &command, 1, &length, nullptr) && length == 1;
  CloseHandle(flag);
  return read ? command : EOF;
}

bool WriteFlag(const std::filesystem::path& path, char command) {
  HANDLE flag = OpenFlag(path, GENERIC_WRITE, OPEN_ALWAYS);
  if (flag == INVALID_HANDLE_VALUE)
    return false;
  // A flag of one byte, the usual one, is only written over: cutting it would not
  // change it, and Wine cuts a file by writing a zero after the cut first, which a
  // reader would see as a second byte. A longer flag is cut after the byte.
  LARGE_INTEGER size{};
  const bool sized = GetFileSizeEx(flag, &size);
  // A file just opened is written from its first byte on.
  DWORD length = 0;
  const bool written = sized && WriteFile(flag, &command, 1, &length, nullptr) && length == 1;
  const bool cut = written && (size.QuadPart <= 1 || SetEndOfFile(flag));
  const bool closed = CloseHandle(flag);
  return written && cut && closed;
}

}  // namespace illumtrace
