#pragma once

#include <atomic>

namespace illumtrace {

// SIGTERM, SIGINT and SIGHUP ask the server to stop: a run in progress ends at its
// next block and the command loop ends with status 0. The handler only records
// the request and makes the stop descriptor readable, so that a wait for the flag
// ends at once, whichever thread the signal lands on. SIGXFSZ is ignored: a report
// beyond the file-size limit fails to be written, as on a full disk, instead of
// ending the process.
void CatchStopSignals();

// Becomes true at the first stop signal.
const std::atomic<bool>& StopRequested();

// Readable from the first stop signal on; -1 when no descriptor could be made.
int StopDescriptor();

}  // namespace illumtrace
