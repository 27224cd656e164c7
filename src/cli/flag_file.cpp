/*
 * Builds the path of the flag in a folder and reads or replaces the single byte there, which comes
 * back as an int so that EOF stays distinct from it.
 */
#include "cli/flag_file.h"

#include <cstdio>

#include "cli/file_text.h"
#include "control/command_loop.h"

namespace illumtrace::cli {

namespace {

std::string FlagPath(const std::string& folder) {
  return folder + "/" + kFlagName;
}

}  // namespace

int ReadFlag(const std::string& folder) {
  std::FILE* flag = std::fopen(FlagPath(folder).c_str(), "rb");
  if (flag == nullptr)
    return EOF;
  const int command = std::fgetc(flag);
  std::fclose(flag);
  return command;
}

void WriteFlag(const std::string& folder, char command) {
  WriteFileBytes(FlagPath(folder), std::string(1, command), "command file");
}

}  // namespace illumtrace::cli
