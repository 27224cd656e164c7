// A rank of an MPI job that mpirun ends with SIGTERM takes its scratch folders
// and staged files along at once, whatever its own code is doing.
#include "cli/shared/scratch_registry.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli/shared/exit_status.h"
#include "cli/shared/file_text.h"
#include "cli/shared/staged_file.h"

namespace illumtrace::cli {
namespace {

namespace fs = std::filesystem;

TEST(ScratchRegistry, TerminationRemovesWhatIsNotedAndEndsAtOnce) {
  const std::string folder = MakeScratchFolder("registry-test");
  const std::string target = (fs::path(folder) / "kept").string();
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A scratch folder and a staged file, as a rank has them while it traces.
    const std::string scratch = MakeScratchFolder("rank");
    StagedFile staged(target, "report");
    RemoveScratchOnTermination();
    const std::string paths = scratch + "\n" + staged.path() + "\n";
    [[maybe_unused]] const ssize_t told = write(ready[1], paths.data(), paths.size());
    // Waits as a rank waits inside MPI for a rank that has gone.
    for (;;) pause();
  }
  close(ready[1]);
  std::string paths;
  char buffer[4096];
  for (ssize_t count; (count = read(ready[0], buffer, sizeof buffer)) > 0;) {
    paths.append(buffer, static_cast<size_t>(count));
    if (std::count(paths.begin(), paths.end(), '\n') == 2)
      break;
  }
  close(ready[0]);
  const std::string scratch = paths.substr(0, paths.find('\n'));
  const std::string part = paths.substr(scratch.size() + 1, paths.size() - scratch.size() - 2);
  ASSERT_TRUE(fs::is_directory(scratch));
  ASSERT_TRUE(fs::exists(part));
  kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitInterrupted) << status;
  EXPECT_FALSE(fs::exists(scratch));
  EXPECT_FALSE(fs::exists(part));
  RemoveScratchFolder(folder);
}

}  // namespace
}  // namespace illumtrace::cli
