/*
 * Turns the words of the command line into one call of a subcommand, and its outcome into an exit
 * status. RunCli answers the tool's own words (help, --help, --version) itself; otherwise it looks
 * the first word up in kSubcommands and passes the rest to RunSubcommand. There the signals are
 * set up, the options parsed against the entry's lists, the operands counted and the entry's run
 * function called. Commands report failure by throwing, and the catch clauses choose the message
 * and the status. The tool's help is built from the same table, so a command that can be run is
 * also listed.
 */
#include "cli/commands/run_cli.h"

#include <signal.h>

#include <algorithm>
#include <exception>
#include <iostream>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands/subcommand.h"
#include "cli/presenting/reports/report_figure_text.h"
#include "cli/presenting/terminal/terminal.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/interrupts.h"
#include "cli/shared/shown_text.h"
#include "cli/tool_version.h"

namespace illumtrace::cli {

namespace {

// A new command needs its extern declaration in subcommand.h and an entry here; its place here is
// its place in the help.
const Subcommand* const kSubcommands[] = {
    &kRunCommand,     &kTraceCommand,  &kViewCommand,     &kCheckCommand,     &kCellsCommand,
    &kCompareCommand, &kLayoutCommand, &kSweepCommand,    &kOptimizeCommand,  &kToleranceCommand,
    &kConvergeCommand, &kReviewCommand};

// The summaries stand in one column, at least two spaces after the longest
// usage, so that the manual page tells the usage from the summary.
constexpr size_t kUsageColumn = 17;

// The column must not be smaller than the usage's length: the subtraction is unsigned and would
// wrap round to a huge padding.
void WriteCommandLine(std::ostream& out, const std::string& usage, const char* summary,
                      size_t column) {
  out << "  " << usage << std::string(column - usage.size(), ' ') << summary << "\n";
}

std::string UsageOf(const Subcommand& command) {
  return std::string(command.name) + " " + command.operand;
}

}  // namespace

std::span<const Subcommand* const> Subcommands() {
  return kSubcommands;
}

void WriteToolHelp(std::ostream& out) {
  out << "Usage: illumtrace COMMAND FILE [OPTIONS]\n"
         "       illumtrace help [COMMAND | figures]\n"
         "       illumtrace --version\n"
         "\n"
         "Companion of illumtrace-server: traces input sheets, checks them, and shows\n"
         "result reports as pictures. It never changes how the server behaves.\n"
         "\n"
         "Commands:\n";
  // Starts at the minimum and grows only for a long usage: "view REPORT" has 11 characters and
  // asks for 13, so 17 stays, while a usage of 16 would move the column to 18. The two help lines
  // written after the loop are not measured, but with 14 and 12 characters they fit the minimum.
  size_t column = kUsageColumn;
  for (const Subcommand* command : kSubcommands)
    column = std::max(column, UsageOf(*command).size() + 2);
  for (const Subcommand* command : kSubcommands)
    WriteCommandLine(out, UsageOf(*command), command->summary, column);
  WriteCommandLine(out, "help [COMMAND]", "show this help, or the help of a command", column);
  WriteCommandLine(out, "help figures", "list the figures of merit by key", column);
  out << "\n"
         "Options of every command:\n"
         "  --color=WHEN    colour the maps: auto (default: on a terminal, unless NO_COLOR\n"
         "                  is set or TERM is dumb), always or never\n"
         "  -h, --help      show the command's help\n"
         "\n"
         "Exit status: 0 success; 1 failure (a file, a report or the server); 2 check\n"
         "found something to warn about, or a sampling error converge found above its\n"
         "tolerance; 3 compare found the reports differ; 64 wrong command line; 130\n"
         "interrupted.\n"
         "Environment: NO_COLOR (set and not empty: no colour), TERM, COLORTERM\n"
         "(truecolor or 24bit: 24-bit colour, else 256 colours), COLUMNS (the width of\n"
         "the maps when the output is not a terminal; 80 without it).\n";
}

namespace {

// Matches the whole name, case included; abbreviations are not accepted. Gives nullptr for an
// unknown name, which both callers test.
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
  // Cuts the operand text at its spaces. "A B" gives "A" and leaves "B"; the next search finds no
  // space, so the rest is taken whole and the loop ends.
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

// Every command ends on an interrupt through its own code, which removes what
// it made (staged files, scratch folders, a server it started), and says so.
int RunSubcommand(const Subcommand& command, std::span<char* const> words) {
  const std::string prefix = std::string("illumtrace ") + command.name + ": ";
  // Comes before parsing and running, so that a signal during either is already recorded rather
  // than ending the process.
  CatchInterrupts();
  IgnoreFileSizeSignal();
  // A reader that has gone (a pipe closed, mpirun ended) fails the write, which
  // the command says or, for progress, passes over, instead of ending it with
  // its temporary files left behind.
  signal(SIGPIPE, SIG_IGN);
  try {
    // Copied into a vector because the entry's own list is a read-only view, and the colour option
    // has to be added for every command.
    std::vector<std::string_view> options(command.valueOptions.begin(), command.valueOptions.end());
    options.push_back(kColourOption);
    const CommandLine line = ParseCommandLine(words, options, command.flagOptions);
    ParseColourChoice(line.Value(kColourOption));
    // Stands before the operand checks, so that 'illumtrace view --help' works without a REPORT.
    if (line.help) {
      std::cout << command.help;
      return kExitSuccess;
    }
    if (line.operands.size() < command.operandCount)
      throw UsageError("missing " + MissingOperands(command, line.operands.size()));
    if (line.operands.size() > command.operandCount)
      throw UsageError("unexpected operand '" + line.operands[command.operandCount] + "'");
    // The checks above guarantee operands[0] as long as the entry's operandCount is at least 1.
    const int status = command.run(line.operands[0], line);
    // A command may return normally although a signal came in meanwhile; the run still counts as
    // interrupted, whatever its status.
    if (CaughtInterrupt() != 0)
      throw Interrupted();
    // Buffered output may fail only when it is flushed. With SIGPIPE ignored, a closed pipe shows
    // up here as a failed stream and gives status 1 instead of success.
    if (!std::cout.flush())
      throw CommandError("cannot write the standard output");
    return status;
  } catch (const UsageError& error) {
    // The message can quote words of the command line, such as an unexpected operand, so control
    // characters are escaped before they reach the terminal.
    std::cerr << prefix << EscapeControlCharacters(error.what()) << "\nTry 'illumtrace "
              << command.name << " --help'.\n";
    return kExitUsage;
  } catch (const CommandError& error) {
    std::cerr << prefix << EscapeControlCharacters(error.what()) << "\n";
    // An interrupt can itself be what made the command fail, so the message is kept but the status
    // is that of an interrupt.
    return CaughtInterrupt() != 0 ? kExitInterrupted : kExitFailure;
  } catch (const Interrupted&) {
    std::cerr << prefix << "interrupted\n";
    return kExitInterrupted;
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so its handler has to stand before the general one to
    // be reached.
    std::cerr << prefix << "out of memory\n";
    return kExitFailure;
  } catch (const std::exception& error) {
    // What no command foresaw still ends in one line, never in an abort.
    std::cerr << prefix << EscapeControlCharacters(error.what()) << "\n";
    return kExitFailure;
  }
}

// "help" alone is the tool's help; "help COMMAND" the command's.
int RunHelp(std::span<char* const> words) {
  if (words.empty()) {
    WriteToolHelp(std::cout);
    return kExitSuccess;
  }
  // Tested before the lookup because "figures" is a help topic, not an entry of the table.
  if (std::string_view(words[0]) == "figures" && words.size() == 1) {
    WriteFigureHelp(std::cout);
    return kExitSuccess;
  }
  const Subcommand* command = FindSubcommand(words[0]);
  if (command == nullptr || words.size() > 1) {
    // Both texts leave their quotation mark open; the literal that follows closes it. An unknown
    // command is reported ahead of a surplus word.
    std::cerr << "illumtrace help: "
              << (command == nullptr ? "unknown command '" + std::string(words[0])
                                     : "unexpected operand '" + std::string(words[1]))
              << "'\nTry 'illumtrace --help'.\n";
    return kExitUsage;
  }
  std::cout << command->help;
  return kExitSuccess;
}

}  // namespace

int RunCli(int argc, char** argv) {
  // argc may be 0, where argc - 1 would turn into a huge size; the span is then empty, as it is
  // without arguments.
  const std::span<char* const> words(argv + 1, argc > 1 ? static_cast<size_t>(argc - 1) : 0);
  if (words.empty()) {
    std::cerr << "illumtrace: missing COMMAND\nTry 'illumtrace --help'.\n";
    return kExitUsage;
  }
  const std::string_view first = words[0];
  // Only the first word is tested here; a --help after a command's name is left to RunSubcommand.
  if (first == "--help" || first == "-h") {
    WriteToolHelp(std::cout);
    return kExitSuccess;
  }
  if (first == "--version") {
    std::cout << "illumtrace " << kToolVersion << "\n";
    return kExitSuccess;
  }
  if (first == "help")
    return RunHelp(words.subspan(1));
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
