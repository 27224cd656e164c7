#pragma once

#include <optional>

#include "cli/reading/sweep/sweep_ranks.h"
#include "cli/shared/command_line.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {

// Runs a command that shares its work among the ranks of an MPI job (sweep,
// optimize, tolerance): every rank parses the command line; a wrong one is
// said by rank 0 alone (it throws UsageError) while the others end with its
// status; then `run(request, ranks)`.
template <typename Parse, typename Run>
int RunOnRanks(const CommandLine& line, Parse parse, Run run) {
  SweepRanks ranks;
  std::optional<decltype(parse(line))> request;
  try {
    request = parse(line);
  } catch (const UsageError&) {
    if (ranks.Leads())
      throw;
    return kExitUsage;  // rank 0 says why
  }
  return run(*request, ranks);
}

}  // namespace illumtrace::cli
