#pragma once

// The illumtrace command: the command line and one file per subcommand.

namespace illumtrace::cli {

// The illumtrace command: picks the subcommand named by the first word, parses
// the rest, runs it and returns the exit status. Errors go to standard error as
// one line "illumtrace SUBCOMMAND: ...".
int RunCli(int argc, char** argv);

}  // namespace illumtrace::cli
