/*
 * Keeps the ranks of a job in step while they start. Each step ends in an exchange that every rank
 * takes part in, so a local failure is caught, shared through that exchange, and only then thrown.
 */
#include "cli/reading/sweep/ranks_start.h"

#include "cli/shared/exit_status.h"
#include "cli/reading/sheets/sheet_reading.h"

namespace illumtrace::cli {

std::optional<std::string> ShareSheetOfLeader(const std::string& path, SweepRanks& ranks) {
  std::optional<std::string> sheet;
  if (ranks.Leads()) {
    try {
      sheet = ReadSheetBytes(path);
    } catch (const CommandError&) {
      // The other ranks make the same call, so the leader must still take part, with no sheet,
      // before it throws.
      ranks.ShareSheet(std::nullopt);
      throw;
    }
  }
  return ranks.ShareSheet(sheet);
}

bool PrepareEveryRank(SweepRanks& ranks, const char* what, const std::function<void()>& prepare) {
  std::optional<std::string> failure;
  try {
    prepare();
  } catch (const CommandError& error) {
    failure = error.what();
  }
  // A failed rank reports here first; throwing earlier would leave it out of the exchange.
  const SweepRanks::Readiness readiness = ranks.ShareReadiness(!failure);
  // When both rank 0 and another rank fail, only rank 0 throws, so the user sees one message.
  if (failure && (ranks.Leads() || readiness.leader))
    throw CommandError(*failure);
  if (!readiness.all && ranks.Leads())
    throw CommandError(std::string("a process of the MPI job could not prepare the ") + what);
  return readiness.all;
}

}  // namespace illumtrace::cli
