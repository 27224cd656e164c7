#pragma once

// The illumtrace command: the command line and one file per subcommand.

#include <ostream>
#include <span>

namespace illumtrace::cli {

struct Subcommand;

// Every subcommand, in the order the tool's help lists them.
std::span<const Subcommand* const> Subcommands();

// The tool's help: `illumtrace --help` and `illumtrace help`.
void WriteToolHelp(std::ostream& out);

// The illumtrace command: picks the subcommand named by the first word, parses
// the rest, runs it and returns the exit status. Errors go to standard error as
// one line "illumtrace SUBCOMMAND: ...".
int RunCli(int argc, char** argv);

}  // namespace illumtrace::cli
