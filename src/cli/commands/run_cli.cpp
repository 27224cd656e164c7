#include "cli/commands/run_cli.h"

#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands/exit_status.h"
#include "cli/commands/subcommand.h"

namespace illumtrace::cli {

namespace {

const Subcommand* const kSubcommands[] = {&kRunCommand,   &kTraceCommand,   &kViewCommand,
                                          &kCheckCommand, &kCompareCommand, &kLayoutCommand,
                                          &kSweepCommand};

void WriteToolHelp(std::ostream& out) {
  out << "Usage: illumtrace COMMAND FILE [OPTIONS]\n"
         "       illumtrace COMMAND --help\n"
         "\n"
         "Companion of illumtrace-server: traces input sheets, checks them, and shows\n"
         "result reports as pictures. It never changes how the server behaves.\n"
         "\n"
         "Commands:\n";
  for (const Subcommand* command : kSubcommands) {
    const std::string usage = std::string(command->name) + " " + command->operand;
    out << "  " << usage << std::string(usage.size() < 14 ? 14 - usage.size() : 1, ' ')
        << command->summary << "\n";
  }
  out << "\n"
         "Options:\n"
         "  -h, --help    show this help\n"
         "\n"
         "Exit status: 0 success; 1 failure (a file, a report or the server); 2 check\n"
         "found something to warn about; 3 compare found the reports differ; 64 wrong\n"
         "command line; 130 interrupted.\n"
         "Environment: NO_COLOR, when set and not empty, draws heat maps without colour.\n";
}

const Subcommand* FindSubcommand(std::string_view name) {
  for (const Subcommand* command : kSubcommands) {
    if (name == command->name)
      return command;
  }
  return nullptr;
}

// The operands' names from the first one not given: "B", or "A and B".
std::string MissingOperands(const Subcommand& command, size_t given) {
  std::vector<std::string> names;
  for (std::string_view rest = command.operand; !rest.empty();) {
    const size_t space = rest.find(' ');
    names.emplace_back(rest.substr(0, space));
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  }
  std::string missing;
  for (size_t index = given; index < names.size(); ++index)
    missing += (index > given ? " and " : "") + names[index];
  return missing;
}

int RunSubcommand(const Subcommand& command, std::span<char* const> words) {
  const std::string prefix = std::string("illumtrace ") + command.name + ": ";
  try {
    const CommandLine line = ParseCommandLine(words, command.valueOptions, command.flagOptions);
    if (line.help) {
      std::cout << command.help;
      return kExitSuccess;
    }
    if (line.operands.size() < command.operandCount)
      throw UsageError("missing " + MissingOperands(command, line.operands.size()));
    if (line.operands.size() > command.operandCount)
      throw UsageError("unexpected operand '" + line.operands[command.operandCount] + "'");
    return command.run(line.operands[0], line);
  } catch (const UsageError& error) {
    std::cerr << prefix << error.what() << "\nTry 'illumtrace " << command.name << " --help'.\n";
    return kExitUsage;
  } catch (const CommandError& error) {
    std::cerr << prefix << error.what() << "\n";
    return kExitFailure;
  }
}

}  // namespace

int RunCli(int argc, char** argv) {
  const std::span<char* const> words(argv + 1, argc > 1 ? static_cast<size_t>(argc - 1) : 0);
  if (words.empty()) {
    std::cerr << "illumtrace: missing COMMAND\nTry 'illumtrace --help'.\n";
    return kExitUsage;
  }
  const std::string_view first = words[0];
  if (first == "--help" || first == "-h") {
    WriteToolHelp(std::cout);
    return kExitSuccess;
  }
  const Subcommand* command = FindSubcommand(first);
  if (command == nullptr) {
    std::cerr << "illumtrace: "
              << (first.starts_with('-') ? "unknown option '" : "unknown command '") << first
              << "'\nTry 'illumtrace --help'.\n";
    return kExitUsage;
  }
  return RunSubcommand(*command, words.subspan(1));
}

}  // namespace illumtrace::cli
