#pragma once

#include <stdexcept>

namespace illumtrace::cli {

// Exit statuses of the illumtrace command.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;         // a file, a report or the server failed
inline constexpr int kExitWarnings = 2;        // check found something to warn about
inline constexpr int kExitAboveTolerance = 2;  // converge: a sampling error above the tolerance
inline constexpr int kExitDiffers = 3;         // compare found the two reports differ
inline constexpr int kExitUsage = 64;          // the command line is wrong
inline constexpr int kExitInterrupted = 130;   // SIGINT, SIGTERM or SIGHUP

// A failure that ends the command with kExitFailure and a one-line message.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A wrong command line: ends the command with kExitUsage and a pointer to --help.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace illumtrace::cli
