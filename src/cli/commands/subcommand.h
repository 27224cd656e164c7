#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/shared/command_line.h"

namespace illumtrace::cli {

// One subcommand of the illumtrace tool: it takes its operands (a sheet, a
// report, or two reports) and the options listed.
struct Subcommand {
  const char* name;
  const char* operand;  // SHEET, REPORT or "A B", for the help and messages
  const char* summary;  // one line for the tool's help
  const char* help;     // the subcommand's --help
  std::span<const std::string_view> valueOptions;
  // Called with the first operand; the others are in line.operands.
  int (*run)(const std::string& operand, const CommandLine& line);
  std::span<const std::string_view> flagOptions = {};
  size_t operandCount = 1;
};

extern const Subcommand kRunCommand;
extern const Subcommand kTraceCommand;
extern const Subcommand kViewCommand;
extern const Subcommand kCheckCommand;
extern const Subcommand kCellsCommand;
extern const Subcommand kCompareCommand;
extern const Subcommand kConvergeCommand;
extern const Subcommand kLayoutCommand;
extern const Subcommand kSweepCommand;
extern const Subcommand kOptimizeCommand;
extern const Subcommand kToleranceCommand;
extern const Subcommand kReviewCommand;

}  // namespace illumtrace::cli
