#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/commands/command_line.h"

namespace illumtrace::cli {

// One subcommand of the illumtrace tool: it takes one operand (a sheet or a
// report) and the options listed, with a value or without.
struct Subcommand {
  const char* name;
  const char* operand;  // SHEET or REPORT, for messages
  const char* summary;  // one line for the tool's help
  const char* help;     // the subcommand's --help
  std::span<const std::string_view> valueOptions;
  int (*run)(const std::string& operand, const CommandLine& line);
  std::span<const std::string_view> flagOptions = {};
};

extern const Subcommand kRunCommand;
extern const Subcommand kTraceCommand;
extern const Subcommand kViewCommand;
extern const Subcommand kCheckCommand;

}  // namespace illumtrace::cli
