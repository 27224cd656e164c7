/*
 * Keeps a descriptor open on the folder's flag file and tries for an exclusive flock on it without
 * blocking; waiting is left to the caller.
 */
#include "cli/reading/server/front_end_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/shared/exit_status.h"
#include "control/flag_file.h"

namespace illumtrace::cli {

FrontEndLock::FrontEndLock(const std::string& folder) : path_(folder + "/" + kFlagName) {
  do {
    // Not handed on to the server this process may start.
    descriptor_ = open(path_.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  } while (descriptor_ < 0 && errno == EINTR);
  // When Fail throws here the destructor does not run, so it never closes a descriptor of -1.
  if (descriptor_ < 0)
    Fail(std::strerror(errno));
}

FrontEndLock::~FrontEndLock() {
  // Closing also gives up the lock.
  close(descriptor_);
}

bool FrontEndLock::TryTake() {
  if (flock(descriptor_, LOCK_EX | LOCK_NB) == 0)
    return true;
  // An interrupted attempt counts as not taken, so the caller simply asks again.
  if (errno == EWOULDBLOCK || errno == EINTR)
    return false;
  Fail(std::strerror(errno));
}

void FrontEndLock::Fail(const char* reason) const {
  throw CommandError("cannot lock " + path_ +
                     ", which keeps two runs in one folder apart: " + reason);
}

}  // namespace illumtrace::cli
