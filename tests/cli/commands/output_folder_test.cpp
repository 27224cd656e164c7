// The output folder of a sweep or an optimisation is held by one run at a
// time, and is proven writable before any tracing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "cli/cli_test_support.h"

namespace illumtrace::cli {
namespace {

using testing::TempFolder;
namespace fs = testing::fs;

// Puts sweep and optimize through two refusals of an output folder: one that a live process
// already holds, and one on a read-only mount. The table gives each command's arguments,
// ArgumentsOf adds the sheet and the folder, and both tests loop over the table, so a new entry is
// put through both. The endless sheet keeps a run from finishing by itself.
struct Command {
  const char* name;
  std::vector<std::string> arguments;  // after the sheet and before -o DIR
};

const Command kCommands[] = {
    {"sweep", {"sweep", "--cell", "C3=0.2:0.3:2"}},
    {"optimize", {"optimize", "--vary", "C3=0.2:0.3", "--goal", "ratio", "--evals", "3"}},
};

std::vector<std::string> ArgumentsOf(const Command& command, const std::string& sheet,
                                     const std::string& folder) {
  // The subcommand has to come before the sheet, so the copy below starts one element later. For
  // sweep this gives: sweep SHEET --quiet --cell C3=0.2:0.3:2 -o DIR.
  std::vector<std::string> arguments{command.arguments[0], sheet, "--quiet"};
  arguments.insert(arguments.end(), command.arguments.begin() + 1, command.arguments.end());
  arguments.insert(arguments.end(), {"-o", folder});
  return arguments;
}

// Each argument gets a space before it and single quotes around it, so the result can follow a
// program's path in a shell command. An argument must not hold a single quote itself.
std::string Quoted(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) line += " '" + argument + "'";
  return line;
}

TEST(OutputFolder, SecondRunFailsAtOnceNamingTheFirst) {
  for (const Command& command : kCommands) {
    SCOPED_TRACE(command.name);
    TempFolder folder;
    TempFolder temporary;
    testing::WriteFile(folder / "endless.txt", testing::EndlessSheet());
    testing::WriteFile(folder / "sheet.txt", testing::kSmallSheet);
    // With a TMPDIR of its own, only this run's scratch folders can turn up in the search below.
    const pid_t first =
        testing::StartTool(ArgumentsOf(command, folder / "endless.txt", folder / "out"),
                           folder / "first.out", {"TMPDIR=" + temporary.path().string()});
    ASSERT_GT(first, 0);
    // Its tracing has started, so its folder is held.
    ASSERT_TRUE(testing::WaitWhileRunning(first, [&] {
      for (const auto& entry : fs::directory_iterator(temporary.path())) {
        if (fs::exists(entry.path() / "OUT_M.XLS"))
          return true;
      }
      return false;
    }));
    const auto second = testing::RunInFolder(
        "'" ILLUMTRACE_CLI "'" + Quoted(ArgumentsOf(command, "sheet.txt", folder / "out")), folder);
    EXPECT_EQ(second.status, 1) << second.err;
    EXPECT_NE(second.err.find(" is in use by process " + std::to_string(first) + " (illumtrace " +
                              command.name + "): wait for it to end"),
              std::string::npos)
        << second.err;
    // The endless run has to be interrupted, and it is reaped here so that it is gone before its
    // folders are.
    kill(first, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
  }
}

// An existing empty folder where nothing can be made (a read-only tmpfs):
// refused in one line before any tracing, however long the search would be.
TEST(OutputFolder, UnwritableFolderIsRefusedBeforeTracing) {
  TempFolder folder;
  TempFolder mountPoint;
  // A read-only mount holds back root too, which permission bits would not. Mounting needs
  // privileges, so the test is skipped where it fails.
  if (mount("tmpfs", mountPoint.path().c_str(), "tmpfs", MS_RDONLY | MS_NOSUID | MS_NODEV,
            "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
  testing::WriteFile(folder / "endless.txt", testing::EndlessSheet());
  for (const Command& command : kCommands) {
    SCOPED_TRACE(command.name);
    // A run that began tracing would be ended by timeout, which then exits with 124 and not the
    // expected 1.
    const auto result = testing::RunInFolder(
        "timeout 120 '" ILLUMTRACE_CLI "'" +
            Quoted(ArgumentsOf(command, "endless.txt", mountPoint.path().string())),
        folder);
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find("cannot write in the folder " + mountPoint.path().string() +
                              ": Read-only file system"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
  // The checks above do not leave the test when they fail, so the mount is always detached while
  // its folder still exists.
  umount2(mountPoint.path().c_str(), MNT_DETACH);
}

}  // namespace
}  // namespace illumtrace::cli
