#pragma once

#include <atomic>
#include <cstdint>

namespace illumtrace {

// What asks the server to stop, as the system has it: on POSIX systems SIGTERM,
// SIGINT and SIGHUP; on Windows Ctrl-C, Ctrl-Break, the closing of a console, and
// the close, log-off and shut-down messages that reach a program without a
// console through a hidden window of its own. A run in progress ends at its next
// block and the command loop ends with status 0; where the system ends the
// process once it has been told (close, log-off, shut-down on Windows), the
// notice is held until then, so that the server finishes first.
// (stop_requests_posix.cpp, stop_requests_windows.cpp)
//
// On POSIX systems SIGXFSZ is ignored too: a report beyond the file-size limit
// fails to be written, as on a full disk, instead of ending the process.
void CatchStopRequests();

// Asks for the stop from within the server (its folder was removed), as a stop
// signal does. Safe to call from any thread.
void RequestStop();

// Becomes true at the first stop request.
const std::atomic<bool>& StopRequested();

// What a wait watches to end as soon as a stop is requested: a descriptor that
// turns readable (POSIX), or an event that is set (Windows); kNoStopWake until
// CatchStopRequests has made one.
using StopWake = std::intptr_t;
inline constexpr StopWake kNoStopWake = -1;
StopWake StopWakeHandle();

}  // namespace illumtrace
