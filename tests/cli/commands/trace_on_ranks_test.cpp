// `mpirun -n K illumtrace trace` shares one run among K ranks, as a user runs it:
// the report is one process's, byte for byte, with rank 0's progress on its
// standard error, which mpirun passes on; a rank whose C library computes
// other bits is refused; kill -USR1 to mpirun stops every rank, and a rank that
// dies ends the run, both without a hang and leaving the old report as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli/cli_test_support.h"
#include "support/shared_run_sheets.h"

namespace illumtrace::cli {
namespace {

using testing::ReadFile;
using testing::RunInFolder;
using testing::TempFolder;
using testing::WriteFile;

std::string Tool() {
  return std::string("'") + ILLUMTRACE_CLI + "'";
}

// Starts the shell command in the folder, its output into .out and .err there;
// the shell becomes the command, whose process id it returns (-1 when none).
pid_t StartInFolder(const std::string& command, const TempFolder& folder) {
  return testing::StartProgram(
      "/bin/sh", {"-c", "cd '" + folder.path().string() + "' && exec env " + command + " >'" +
                            folder / ".out" + "' 2>'" + folder / ".err" + "' </dev/null"});
}

bool HasStagedReport(const TempFolder& folder) {
  for (const std::string& name : testing::EntriesOf(folder.path())) {
    if (name.ends_with(".part"))
      return true;
  }
  return false;
}

// The process of the rank among those working in the folder; -1 when none.
pid_t RankProcess(const TempFolder& folder, int rank) {
  const std::string setting = "OMPI_COMM_WORLD_RANK=" + std::to_string(rank);
  for (const int process : testing::ProcessesWorkingIn(folder.path())) {
    std::ifstream environment("/proc/" + std::to_string(process) + "/environ", std::ios::binary);
    for (std::string entry; std::getline(environment, entry, '\0');) {
      if (entry == setting)
        return process;
    }
  }
  return -1;
}

// Waits for the process to end, for at most two minutes; its status, or -1 when
// it did not end.
int EndOf(pid_t process) {
  int status = -1;
  if (!testing::WaitUntil([&] { return waitpid(process, &status, WNOHANG) == process; })) {
    kill(process, SIGKILL);
    waitpid(process, nullptr, 0);
    return -1;
  }
  return status;
}

TEST(TraceOnRanks, WritesOneProcesssReportOnTwoAndThreeRanks) {
  if (!testing::MpirunInstalled())
    GTEST_SKIP() << "mpirun is not installed (Debian: openmpi-bin)";
  for (const SharedRunSheet& sheet : SharedRunSheets()) {
    SCOPED_TRACE(sheet.name);
    TempFolder folder;
    WriteFile(folder / "sheet.txt", sheet.text);
    const auto one = RunInFolder(Tool() + " trace sheet.txt -o one.XLS --quiet", folder);
    ASSERT_EQ(one.status, 0) << one.err;
    for (const int ranks : {2, 3}) {
      SCOPED_TRACE(ranks);
      const std::string report = std::to_string(ranks) + ".XLS";
      const auto shared = RunInFolder(
          testing::OnMpiRanks(ranks) + Tool() + " trace sheet.txt --quiet -o " + report, folder);
      ASSERT_EQ(shared.status, 0) << shared.err;
      EXPECT_EQ(ReadFile(folder / report), ReadFile(folder / "one.XLS"));
      EXPECT_NE(
          shared.out.find("Shared among " + std::to_string(ranks) + " MPI ranks: the others sent "),
          std::string::npos)
          << shared.out;
      // Rank 0's progress bar, drawn once a second and at the end, then cleared.
      EXPECT_NE(shared.err.find("launch points"), std::string::npos) << shared.err;
      EXPECT_TRUE(shared.err.ends_with("\r\x1b[K")) << shared.err;
    }
  }
}

TEST(TraceOnRanks, RefusesARankWhoseMathematicsGivesOtherBits) {
  if (const std::string why = testing::WhyNoOtherMathematics(); !why.empty())
    GTEST_SKIP() << why;
  TempFolder folder;
  WriteFile(folder / "sheet.txt", SharedRunSheets()[0].text);
  WriteFile(folder / "OUT_M.XLS", "old");
  const std::string trace = Tool() + " trace sheet.txt --quiet";
  const auto refused = RunInFolder(
      testing::OnMpiRanks(1) + trace + " : -n 1 " + testing::WithOtherMathematics(trace), folder);
  EXPECT_EQ(refused.status, 1);
  // mpirun's own lines about the status may come first.
  EXPECT_NE(refused.err.find("illumtrace trace: rank 1 ("), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find(") computes sin, cos"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("with other bits than rank 0"), std::string::npos);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(ReadFile(folder / "OUT_M.XLS"), "old");
}

TEST(TraceOnRanks, EndsWithoutAHangOrATornReport) {
  if (!testing::MpirunInstalled())
    GTEST_SKIP() << "mpirun is not installed (Debian: openmpi-bin)";
  struct Case {
    const char* name;
    bool killRank;  // kill rank 1 for good; else kill -USR1 to mpirun
  };
  for (const Case c : {Case{"kill -USR1 to mpirun", false}, Case{"a rank killed", true}}) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    WriteFile(folder / "sheet.txt", testing::EndlessSheet());
    WriteFile(folder / "OUT_M.XLS", "old");
    // mpirun follows its SIGTERM to the ranks with a SIGKILL a second later; on a
    // loaded machine the thread that removes rank 0's staged report may not have
    // run by then, and nothing removes a file after a SIGKILL. Ten seconds leave
    // the termination its time.
    const pid_t mpirun =
        StartInFolder("OMPI_MCA_odls_base_sigkill_timeout=10 " + testing::OnMpiRanks(3) + Tool() +
                          " trace sheet.txt --quiet",
                      folder);
    ASSERT_GT(mpirun, 0);
    ASSERT_TRUE(testing::WaitWhileRunning(mpirun, [&] { return HasStagedReport(folder); }))
        << ReadFile(folder / ".err");
    if (c.killRank) {
      const pid_t rank = RankProcess(folder, 1);
      ASSERT_GT(rank, 0);
      kill(rank, SIGKILL);
    } else {
      kill(mpirun, SIGUSR1);
    }
    const int status = EndOf(mpirun);
    ASSERT_NE(status, -1) << "mpirun did not end";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.killRank ? 137 : 130) << ReadFile(folder / ".err");
    EXPECT_EQ(ReadFile(folder / "OUT_M.XLS"), "old");
    EXPECT_EQ(testing::EntriesOf(folder.path()),
              (std::vector<std::string>{"OUT_M.XLS", "sheet.txt"}));
  }
}

}  // namespace
}  // namespace illumtrace::cli
