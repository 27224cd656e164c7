#include "cli/shared/scratch_registry.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "cli/shared/exit_status.h"

namespace illumtrace::cli {

namespace {

std::mutex noted;
std::vector<std::string> paths;
int terminationPipe[2] = {-1, -1};

// Only what a signal handler may do: a write.
void RecordTermination(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(terminationPipe[1], &byte, 1);
}

void RemoveAndEnd() {
  char byte = 0;
  while (read(terminationPipe[0], &byte, 1) < 0) {
  }
  {
    const std::lock_guard<std::mutex> lock(noted);
    // The process's threads go on meanwhile, and may make a file in a folder
    // being removed: it is removed again.
    constexpr int kAttempts = 20;
    for (const std::string& path : paths) {
      std::error_code error;
      for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::filesystem::remove_all(path, error);
        if (!std::filesystem::exists(path, error))
          break;
      }
    }
  }
  _exit(kExitInterrupted);
}

}  // namespace

void RememberScratch(const std::string& path) {
  const std::lock_guard<std::mutex> lock(noted);
  paths.push_back(path);
}

void ForgetScratch(const std::string& path) {
  const std::lock_guard<std::mutex> lock(noted);
  if (const auto found = std::find(paths.begin(), paths.end(), path); found != paths.end())
    paths.erase(found);
}

void RemoveScratchOnTermination() {
  if (terminationPipe[0] >= 0 || pipe2(terminationPipe, O_CLOEXEC) != 0)
    return;
  try {
    std::thread(RemoveAndEnd).detach();
  } catch (const std::exception&) {
    return;  // no thread to spare: SIGTERM stays an interrupt
  }
  struct sigaction action {};
  action.sa_handler = RecordTermination;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace illumtrace::cli
