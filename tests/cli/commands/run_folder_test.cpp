// Where `illumtrace run` works and which server it uses: its scratch folder and
// the report it keeps, folders it cannot write in, a server already serving the
// folder, and the command installed with its server.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli_test_support.h"
#include "cli/reading/server/server_process.h"
#include "control/folder_lock.h"

namespace illumtrace::cli {
namespace {

using testing::EntriesOf;
using testing::ReadFile;
using testing::ReportOfRunSimulation;
using testing::RunTool;
using testing::TempFolder;
using testing::WriteFile;
namespace fs = testing::fs;

// Without --dir the run works in a scratch folder of its own and removes it:
// what it keeps is the report, as OUT_M.XLS in the current folder (here the
// figure of a failing run cannot be written where a folder has its name).
TEST(RunFolder, KeepsOnlyTheReportInTheCurrentFolder) {
  TempFolder folder;
  TempFolder temporary;
  const std::string environment = "TMPDIR='" + temporary.path().string() + "'";
  WriteFile(folder / "sheet.txt", testing::kSmallSheet);
  const std::string report = ReportOfRunSimulation(folder / "sheet.txt", folder);
  fs::remove(folder / "library.XLS");
  for (int run = 0; run < 2; ++run) {
    const auto result = RunTool("run sheet.txt", folder, environment);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Report: OUT_M.XLS\n"), std::string::npos) << result.out;
    EXPECT_EQ(ReadFile(folder / "OUT_M.XLS"), report);
    EXPECT_EQ(EntriesOf(folder.path()), (std::vector<std::string>{"OUT_M.XLS", "sheet.txt"}));
    EXPECT_EQ(EntriesOf(temporary.path()), std::vector<std::string>{});
  }

  fs::create_directory(folder / "pictures-IXY.png");
  const auto failed = RunTool("run sheet.txt --png pictures", folder, environment);
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find("cannot write the figure pictures-IXY.png"), std::string::npos)
      << failed.err;
  EXPECT_EQ(EntriesOf(temporary.path()), std::vector<std::string>{});
}

// A folder in which no file can be made is refused before any server starts,
// naming it: --dir, or without it the current folder for the report. Root may
// write anywhere, so as root the tool is run as the user nobody.
TEST(RunFolder, RefusesAFolderItCannotWriteInAtOnce) {
  const bool root = geteuid() == 0;
  if (root && std::system("command -v setpriv >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "running as root without setpriv: permissions would not hold the tool back";
  const std::string user = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
  TempFolder folder;
  WriteFile(folder / "sheet.txt", testing::kSmallSheet);
  fs::create_directory(folder / "ro");
  fs::permissions(folder / "ro", fs::perms(0555));
  fs::permissions(folder.path(), fs::perms(0755));
  const auto refused = RunTool("run sheet.txt --dir ro", folder, user);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "illumtrace run: cannot write in --dir ro: Permission denied\n");
  EXPECT_EQ(EntriesOf(folder / "ro"), std::vector<std::string>{}) << "no server was started";

  fs::permissions(folder.path(), fs::perms(0555));
  const auto here = RunTool("run sheet.txt --quiet", folder, user);
  fs::permissions(folder.path(), fs::perms(0755));
  EXPECT_EQ(here.status, 1);
  EXPECT_EQ(here.err, "illumtrace run: cannot write the report OUT_M.XLS: Permission denied\n");
}

// A server that serves the folder, as its lock shows, is used and left running.
TEST(RunFolder, UsesTheServerThatServesTheFolder) {
  TempFolder folder;
  TempFolder work;
  WriteFile(folder / "sheet.txt", testing::kSmallSheet);
  ServerProcess server(ILLUMTRACE_SERVER, work.path().string());
  ASSERT_TRUE(testing::WaitUntil([&] { return ReadFile(work / "flag.txt") == "0"; }));
  ASSERT_EQ(FolderIsServed(work.path().c_str()), true) << "the server holds its folder's lock";
  const auto result = RunTool("run sheet.txt --dir '" + work.path().string() + "'", folder);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Using the server that serves " + work.path().string()),
            std::string::npos)
      << result.out;
  EXPECT_EQ(ReadFile(work / "OUT_M.XLS"), ReportOfRunSimulation(folder / "sheet.txt", folder));
  EXPECT_EQ(ReadFile(work / "flag.txt"), "2");
  EXPECT_FALSE(server.HasEnded());
}

// Two runs at once in one folder take turns: the second waits for the first to
// end, and each shows the report of its own sheet. Where the turn cannot be
// taken, a run fails at once.
TEST(RunFolder, TwoRunsInOneFolderTakeTurns) {
  TempFolder folder;
  TempFolder work;
  const std::string sheets[2] = {testing::kSmallSheet, testing::kSmallSheet};
  std::string totals[2];
  for (int index = 0; index < 2; ++index) {
    std::string sheet = sheets[index];
    if (index == 1)
      sheet.replace(sheet.find("SRC_NPHI\t\t4"), 11, "SRC_NPHI\t\t6");
    const std::string path = folder / ("sheet" + std::to_string(index) + ".txt");
    WriteFile(path, sheet);
    const std::string report = ReportOfRunSimulation(path, folder);
    totals[index] =
        "Total ray weight (every traced ray):   " +
        report.substr(report.find("\t\t") + 2, report.find('\r') - report.find("\t\t") - 2);
  }
  ASSERT_NE(totals[0], totals[1]);
  for (int attempt = 0; attempt < 8; ++attempt) {
    SCOPED_TRACE(attempt);
    pid_t runs[2];
    for (int index = 0; index < 2; ++index)
      runs[index] = testing::StartTool({"run", folder / ("sheet" + std::to_string(index) + ".txt"),
                                        "--dir", work.path().string(), "--quiet"},
                                       folder / ("out" + std::to_string(index)));
    for (int index = 0; index < 2; ++index) {
      int status = -1;
      ASSERT_EQ(waitpid(runs[index], &status, 0), runs[index]);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      const std::string out = ReadFile(folder / ("out" + std::to_string(index)));
      EXPECT_NE(out.find(totals[index]), std::string::npos) << out;
    }
  }

  TempFolder unlockable;
  fs::create_symlink("missing/flag.txt", unlockable / "flag.txt");
  const auto refused = RunTool("run sheet0.txt --dir '" + unlockable.path().string() + "'", folder);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "illumtrace run: cannot lock " + unlockable / "flag.txt" +
                             ", which keeps two runs in one folder apart: No such file or "
                             "directory\n");
}

// Installed by CMake's rules, the command starts the server installed beside it.
TEST(RunFolder, InstalledCommandStartsTheServerBesideIt) {
  TempFolder prefix;
  TempFolder folder;
  TempFolder work;
  const auto install = testing::RunProgram(
      ILLUMTRACE_CMAKE,
      "--install '" ILLUMTRACE_BUILD_DIR "' --prefix '" + prefix.path().string() + "'", folder);
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  const std::string command = prefix / "bin/illumtrace";
  ASSERT_TRUE(fs::is_regular_file(prefix / "bin/illumtrace-server"));
  WriteFile(folder / "sheet.txt", testing::kSmallSheet);
  const std::string run = "run sheet.txt --dir '" + work.path().string() + "'";
  const auto result = testing::RunProgram(command, run, folder);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadFile(work / "OUT_M.XLS"), ReportOfRunSimulation(folder / "sheet.txt", folder));

  // Without the server beside it, the command says where it looked.
  fs::remove(prefix / "bin/illumtrace-server");
  const auto alone = testing::RunProgram(command, run, folder);
  EXPECT_EQ(alone.status, 1);
  EXPECT_NE(alone.err.find("cannot start " + prefix / "bin/illumtrace-server"), std::string::npos)
      << alone.err;
}

}  // namespace
}  // namespace illumtrace::cli
