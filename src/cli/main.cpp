/*
 * Passes the command line to RunCli and returns its exit status.
 */
#include "cli/commands/run_cli.h"

int main(int argc, char** argv) {
  return illumtrace::cli::RunCli(argc, argv);
}
