#include "cli/reading/server/server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cli/shared/exit_status.h"
#include "cli/shared/interrupts.h"

namespace illumtrace::cli {

namespace {

// Without a process descriptor (a kernel before 5.3) the server is looked at
// this often.
constexpr auto kLookInterval = std::chrono::milliseconds(50);

// In the child: detach from the terminal's process group, die with the parent,
// move into the folder and become the server. On failure the errno goes up the
// pipe, which the exec closes on success.
[[noreturn]] void BecomeServer(const std::string& program, const std::string& folder, pid_t parent,
                               int errorPipe) {
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent)
    _exit(127);
  if (chdir(folder.c_str()) == 0)
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
  const int error = errno;
  [[maybe_unused]] const ssize_t written = write(errorPipe, &error, sizeof error);
  _exit(127);
}

}  // namespace

std::string ServerBesideThisProgram() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    throw CommandError("cannot find this program's own executable: " + error.message());
  return (self.parent_path() / "illumtrace-server").string();
}

ServerProcess::ServerProcess(const std::string& program, const std::string& folder) {
  int errorPipe[2];
  if (pipe2(errorPipe, O_CLOEXEC) != 0)
    throw CommandError(std::string("cannot start the server: ") + std::strerror(errno));
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0)
    BecomeServer(program, folder, parent, errorPipe[1]);
  const int forkError = errno;
  close(errorPipe[1]);
  if (pid_ < 0) {
    close(errorPipe[0]);
    throw CommandError(std::string("cannot start the server: ") + std::strerror(forkError));
  }
  setpgid(pid_, pid_);
  int execError = 0;
  ssize_t got = 0;
  do {
    got = read(errorPipe[0], &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  close(errorPipe[0]);
  if (got == sizeof execError) {
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    throw CommandError("cannot start " + program + " in " + folder + ": " +
                       std::strerror(execError));
  }
  // The child is not reaped before the destructor, so its id cannot be reused.
  // (The C library's own pidfd_open of Debian 12 cannot be linked from C++.)
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

ServerProcess::~ServerProcess() {
  Terminate();
  if (pidfd_ >= 0)
    close(pidfd_);
}

bool ServerProcess::HasEnded() {
  if (pid_ < 0)
    return true;
  if (waitpid(pid_, nullptr, WNOHANG) != pid_)
    return false;
  pid_ = -1;
  return true;
}

void ServerProcess::WaitForEnd(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!HasEnded() && CaughtInterrupt() == 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      break;
    // The descriptor turns readable when the process exits; a signal ends the
    // wait early.
    pollfd ended{pidfd_, POLLIN, 0};
    poll(&ended, pidfd_ >= 0 ? 1 : 0,
         static_cast<int>(pidfd_ >= 0 ? left.count() : std::min(left, kLookInterval).count()));
  }
  Terminate();
}

void ServerProcess::Terminate() {
  if (HasEnded())
    return;
  kill(pid_, SIGTERM);
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

}  // namespace illumtrace::cli
