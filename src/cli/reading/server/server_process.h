#pragma once

// A server for the command: starting one in a folder and stopping it, and its
// command file.

#include <sys/types.h>

#include <chrono>
#include <string>

namespace illumtrace::cli {

// The illumtrace-server beside this program's own executable.
std::string ServerBesideThisProgram();

// An illumtrace-server that this process started in a folder. It runs in a
// process group of its own, so a Ctrl-C at the terminal reaches only this
// process, which then ends it; and the kernel ends it too should this process
// die without doing so.
class ServerProcess {
 public:
  // Starts the server with the folder as its working directory. Throws
  // CommandError when it cannot be started.
  ServerProcess(const std::string& program, const std::string& folder);
  // Ends the server with SIGTERM if it is still running, and reaps it.
  ~ServerProcess();

  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // True once the server has exited (it is reaped on the way).
  bool HasEnded();

  // Waits for the server to exit after "Z", up to the limit, then ends it.
  // Returns early, ending it at once, when an interrupt arrives. The wait ends
  // the moment the process does.
  void WaitForEnd(std::chrono::milliseconds limit);

 private:
  void Terminate();

  pid_t pid_ = -1;
  int pidfd_ = -1;  // a process descriptor, to wait on without a timer
};

}  // namespace illumtrace::cli
