// The report of `illumtrace trace` is put in place only when complete: checked
// paths, a failed or interrupted trace, permissions and links of the target.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cli/cli_test_support.h"

namespace illumtrace::cli {
namespace {

using testing::EntriesOf;
using testing::ReadFile;
using testing::RunTool;
using testing::TempFolder;
using testing::WriteFile;
namespace fs = testing::fs;

constexpr const char* kPreviousReport = "the previous report\r\n";

fs::perms PermissionsOf(const std::string& path) {
  return fs::status(path).permissions();
}

TEST(TraceOutput, ReplacesTheReportWhenCompleteAndOnlyThen) {
  TempFolder folder;
  WriteFile(folder / "IN_FM.txt", testing::kSmallSheet);
  WriteFile(folder / "keep.xls", kPreviousReport);
  fs::permissions(folder / "keep.xls", fs::perms(0640));
  const std::vector<std::string> before = EntriesOf(folder.path());

  // A picture folder that does not exist fails before the trace.
  const auto refused = RunTool("trace IN_FM.txt -o keep.xls --png missing/p", folder);
  EXPECT_EQ(refused.status, 1) << refused.err;
  EXPECT_EQ(ReadFile(folder / "keep.xls"), kPreviousReport);
  EXPECT_EQ(EntriesOf(folder.path()), before) << "no temporary file is left";

  const auto traced = RunTool("trace IN_FM.txt -o keep.xls", folder);
  ASSERT_EQ(traced.status, 0) << traced.err;
  EXPECT_EQ(ReadFile(folder / "keep.xls"),
            testing::ReportOfRunSimulation(folder / "IN_FM.txt", folder));
  EXPECT_EQ(PermissionsOf(folder / "keep.xls"), fs::perms(0640)) << "the report keeps its mode";
  fs::remove(folder / "library.XLS");
  EXPECT_EQ(EntriesOf(folder.path()), before);

  // A link is written through and stays a link.
  WriteFile(folder / "target.xls", kPreviousReport);
  fs::create_symlink("target.xls", folder / "link.xls");
  ASSERT_EQ(RunTool("trace IN_FM.txt -o link.xls", folder).status, 0);
  EXPECT_TRUE(fs::is_symlink(folder / "link.xls"));
  EXPECT_EQ(ReadFile(folder / "target.xls"), ReadFile(folder / "keep.xls"));

  // A report that may not be written is refused as before, not replaced.
  if (geteuid() != 0) {
    fs::permissions(folder / "target.xls", fs::perms(0444));
    const auto readOnly = RunTool("trace IN_FM.txt -o target.xls", folder);
    EXPECT_EQ(readOnly.status, 1);
    EXPECT_NE(readOnly.err.find("cannot write the report target.xls: Permission denied"),
              std::string::npos)
        << readOnly.err;
  }
}

// Ctrl-C, SIGTERM or SIGHUP while tracing: status 130, the previous report as
// it was and no temporary file left.
TEST(TraceOutput, LeavesTheReportAsItWasWhenInterrupted) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sigabbrev_np(signal));
    TempFolder folder;
    WriteFile(folder / "sheet.txt", testing::EndlessSheet());
    WriteFile(folder / "keep.xls", kPreviousReport);
    const pid_t tool = testing::StartTool(
        {"trace", folder / "sheet.txt", "-o", folder / "keep.xls", "--threads", "1"});
    ASSERT_GT(tool, 0);
    // The temporary report appears as the trace starts.
    ASSERT_TRUE(testing::WaitWhileRunning(tool, [&] {
      return EntriesOf(folder.path()).size() == 3;
    })) << "the tool ended before it traced";
    kill(tool, signal);
    int status = 0;
    ASSERT_EQ(waitpid(tool, &status, 0), tool);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
    EXPECT_EQ(ReadFile(folder / "keep.xls"), kPreviousReport);
    EXPECT_EQ(EntriesOf(folder.path()), (std::vector<std::string>{"keep.xls", "sheet.txt"}));
  }
}

}  // namespace
}  // namespace illumtrace::cli
