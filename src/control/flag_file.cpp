/*
 * Reads and writes a one-byte command file, opening and closing it within each call.
 */
#include "control/flag_file.h"

#include <cstdio>

namespace illumtrace {

int ReadFlag(const char* path) {
  std::FILE* flag = std::fopen(path, "rb");
  if (flag == nullptr)
    return EOF;
  const int command = std::fgetc(flag);
  std::fclose(flag);
  return command;
}

bool WriteFlag(const char* path, char command) {
  std::FILE* flag = std::fopen(path, "wb");
  if (flag == nullptr)
    return false;
  const bool written = std::fputc(command, flag) != EOF;
  // stdio may hold the byte back until fclose, so a failed write can show only there.
  return std::fclose(flag) == 0 && written;
}

}  // namespace illumtrace
