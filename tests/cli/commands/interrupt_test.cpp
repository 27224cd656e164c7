// Every signal that interrupts a command (SIGINT, SIGTERM, SIGHUP) ends the
// commands that work long, run and sweep, with status 130 and leaves nothing
// of theirs behind: no scratch folder, no temporary file, no server.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/cli_test_support.h"

namespace illumtrace::cli {
namespace {

using testing::EntriesOf;
using testing::TempFolder;
namespace fs = testing::fs;

// The first folder in the folder whose name starts with the prefix, holding
// the file; empty when there is none yet.
fs::path FolderHolding(const fs::path& folder, const std::string& prefix, const char* file) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(prefix) && fs::exists(entry.path() / file))
      return entry.path();
  }
  return {};
}

TEST(Interrupts, EndRunAndSweepLeavingNothingBehind) {
  struct Command {
    const char* name;
    std::vector<std::string> arguments;  // after the sheet; WORK stands for the work folder
  };
  const Command commands[] = {
      {"run in a scratch folder", {"run"}},
      {"run in a given folder", {"run", "--dir", "WORK"}},
      {"sweep", {"sweep", "--cell", "C3=0.2:0.3:2", "-o", "WORK/out", "--png", "WORK/out/plot"}},
  };
  for (const Command& command : commands) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(command.name) + ", SIG" + sigabbrev_np(signal));
      TempFolder folder;
      TempFolder work;
      TempFolder temporary;
      testing::WriteFile(folder / "sheet.txt", testing::EndlessSheet());
      std::vector<std::string> arguments{command.arguments[0], folder / "sheet.txt", "--quiet"};
      for (size_t index = 1; index < command.arguments.size(); ++index) {
        std::string argument = command.arguments[index];
        if (argument.starts_with("WORK"))
          argument.replace(0, 4, work.path().string());
        arguments.push_back(argument);
      }
      const pid_t tool =
          testing::StartTool(arguments, "/dev/null", {"TMPDIR=" + temporary.path().string()});
      ASSERT_GT(tool, 0);
      // The run's report, emptied as its tracing starts, in its scratch folder
      // or the given one, or in the sweep's scratch folder.
      ASSERT_TRUE(testing::WaitWhileRunning(tool, [&] {
        return fs::exists(work / "OUT_M.XLS") ||
               !FolderHolding(temporary.path(), "illumtrace-", "OUT_M.XLS").empty();
      })) << "the tool ended before it traced";
      kill(tool, signal);
      int status = 0;
      ASSERT_EQ(waitpid(tool, &status, 0), tool);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
      EXPECT_TRUE(fs::is_empty(temporary.path())) << "a scratch folder is left";
      EXPECT_TRUE(testing::ProcessesWorkingIn(work.path()).empty()) << "a server is left";
      // The front end's files in a given folder; no file of an unfinished sweep.
      for (const std::string& name : EntriesOf(work.path())) {
        EXPECT_TRUE(name == "IN_FM.txt" || name == "flag.txt" || name == "OUT_M.XLS" ||
                    name == "out")
            << name;
      }
      if (fs::exists(work / "out")) {
        EXPECT_TRUE(fs::is_empty(work / "out"));
      }
    }
  }
}

// A search over a range of 1e200 steps and stops on an interrupt like any
// other, keeping what it traced; one killed outright (SIGKILL) keeps every
// evaluation so far in history.partial.csv, each line whole.
TEST(Interrupts, StopASearchOverAVastRangeAndKeepAKilledOnesHistory) {
  for (const int signal : {SIGINT, SIGKILL}) {
    SCOPED_TRACE(sigabbrev_np(signal));
    TempFolder folder;
    TempFolder temporary;
    testing::WriteFile(folder / "sheet.txt", testing::kSmallSheet);
    const pid_t tool = testing::StartTool(
        {"optimize", folder / "sheet.txt", "--quiet", "--vary", "C20=0:1e200", "--goal", "ratio",
         "--method", "global", "--evals", "100000", "-o", folder / "out"},
        "/dev/null", {"TMPDIR=" + temporary.path().string()});
    ASSERT_GT(tool, 0);
    const std::string partial = folder / "out/history.partial.csv";
    ASSERT_TRUE(testing::WaitWhileRunning(tool, [&] {
      const std::string history = testing::ReadFile(partial);
      return std::count(history.begin(), history.end(), '\n') > 3;
    })) << "the search ended before it traced";
    kill(tool, signal);
    int status = 0;
    ASSERT_EQ(waitpid(tool, &status, 0), tool);
    if (signal == SIGINT) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
      EXPECT_TRUE(fs::exists(folder / "out/history.csv"));
      EXPECT_FALSE(fs::exists(partial));
      EXPECT_TRUE(fs::is_empty(temporary.path())) << "a scratch folder is left";
    } else {
      const std::string history = testing::ReadFile(partial);
      EXPECT_TRUE(history.starts_with("evaluation,C20,")) << history.substr(0, 40);
      EXPECT_TRUE(history.ends_with("\r\n"));
      EXPECT_GT(std::count(history.begin(), history.end(), '\n'), 3);
    }
  }
}

}  // namespace
}  // namespace illumtrace::cli