/*
 * Gets the ranks of a job through their shared steps in the same order, first the sheet and then
 * the preparation, with each local failure told to the others before it is thrown.
 */
#include "cli/reading/mpi/ranks_start.h"

#include "cli/reading/sheets/sheet_reading.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {

std::optional<std::string> ShareSheetOfLeader(const std::string& path, MpiJob& ranks) {
  std::optional<std::string> sheet;
  if (ranks.Leads()) {
    try {
      sheet = ReadSheetBytes(path);
    } catch (const CommandError&) {
      // The other ranks call ShareSheet too, so an empty result is shared before the exception
      // leaves.
      ranks.ShareSheet(std::nullopt);
      throw;
    }
  }
  return ranks.ShareSheet(sheet);
}

bool PrepareEveryRank(MpiJob& ranks, const char* what, const std::function<void()>& prepare) {
  std::optional<std::string> failure;
  try {
    prepare();
  } catch (const CommandError& error) {
    failure = error.what();
  }
  const MpiJob::Readiness readiness = ranks.ShareReadiness(!failure);
  // A failed rank that throws nothing here, because rank 0 failed too, returns false below.
  if (failure && (ranks.Leads() || readiness.leader))
    throw CommandError(*failure);
  if (!readiness.all && ranks.Leads())
    throw CommandError(std::string("a process of the MPI job could not prepare the ") + what);
  if (!readiness.all)
    return false;
  const MpiJob::MathAgreement agreement = ranks.CompareMathBits();
  if (!agreement.agree && ranks.Leads())
    throw CommandError(agreement.disagreement);
  return agreement.agree;
}

}  // namespace illumtrace::cli
