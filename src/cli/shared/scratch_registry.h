#pragma once

// The temporary files and scratch folders this process has made and not yet
// removed, so that a process ended from outside before its own code removes
// them still takes them along: a rank of an MPI job, which mpirun ends with
// SIGTERM, and SIGKILL soon after, while its code may wait inside MPI for a
// rank that has gone.

#include <string>

namespace illumtrace::cli {

// Notes the path (a staged file's temporary file, a scratch folder), and
// forgets it once its owner has removed it or put it in place.
void RememberScratch(const std::string& path);
void ForgetScratch(const std::string& path);

// From here on SIGTERM removes every path noted at once, and ends the process
// with status 130, without waiting for its code to notice the signal. For the
// ranks of an MPI job only, where SIGTERM is mpirun ending the job; a process
// ended by SIGKILL alone leaves its paths behind, which nothing can prevent.
void RemoveScratchOnTermination();

}  // namespace illumtrace::cli
