/*
 * Checks that a report is replaced completely or not at all. Each fixture test composes the
 * expected bytes from the same model it hands to ReplaceReport, then looks at the file's content
 * and at the folder, where no helper file may remain. Failures are provoked with real system
 * limits, permissions and a folder in the way. The last test covers emptying a report on its own.
 */
#include "report/replace_report.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "report/write_report.h"
#include "support/scratch_folder.h"

namespace illumtrace {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  // Directory order is unspecified, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  return names;
}

class ReplaceReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_->RAY_TOTAL = 12.5;
    m_->IXY[3][7] = 2.25;
    m_->BIN_XY = 0.5;
    // Must come after the model's fields are set, as the tests compare files with this text.
    report_ = ComposeReport(*m_);
  }

  fs::path ReportPath() const {
    return folder_ / kReportName;
  }

  ScratchFolder folder_;
  std::unique_ptr<SimulationModel> m_ = std::make_unique<SimulationModel>();
  std::string report_;
};

TEST_F(ReplaceReportTest, PutsTheCompleteReportInPlaceWithTheOldPermissions) {
  std::ofstream(ReportPath()) << "the previous report";
  // Group write is a bit that a newly created file usually lacks under a common umask, so finding
  // it afterwards shows that the old file's permissions were carried over.
  fs::permissions(ReportPath(), fs::perms::owner_read | fs::perms::owner_write |
                                    fs::perms::group_read | fs::perms::group_write);
  ASSERT_TRUE(ReplaceReport(*m_, ReportPath().c_str()));
  EXPECT_EQ(FileBytes(ReportPath()), report_);
  EXPECT_EQ(fs::status(ReportPath()).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                        fs::perms::group_read |
                                                        fs::perms::group_write);
  EXPECT_EQ(FileNames(folder_.path()), std::vector<std::string>{kReportName});
}

TEST_F(ReplaceReportTest, WritesWhereASymbolicLinkLeads) {
  fs::create_directory(folder_ / "elsewhere");
  const fs::path target = folder_ / "elsewhere" / "kept.xls";
  std::ofstream(target) << "the previous report";
  fs::create_symlink(target, ReportPath());
  ASSERT_TRUE(ReplaceReport(*m_, ReportPath().c_str()));
  // Renaming a new file onto the link's own path would have turned the link into a regular file
  // and left the target old.
  EXPECT_TRUE(fs::is_symlink(ReportPath()));
  EXPECT_EQ(FileBytes(target), report_);
  EXPECT_EQ(FileNames(folder_ / "elsewhere"), std::vector<std::string>{"kept.xls"});
}

// A report that cannot be written whole leaves the file as it was and no new file
// behind: on a full disk (a file-size limit far below the report's size, in a
// child process), in a folder where no file can be made, and where a folder
// stands in the report's place.
TEST_F(ReplaceReportTest, FailureLeavesTheFileAsItWasAndNothingBehind) {
  std::ofstream(ReportPath()) << "left empty by the run";
  // The size limit cannot be raised again by an ordinary process, so it is set in a child and the
  // test itself keeps writing freely.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal kills the process at the limit; ignored, the write fails with an
    // error that ReplaceReport can report.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit small{16384, 16384};
    setrlimit(RLIMIT_FSIZE, &small);
    // _exit skips destructors and exit handlers, so the child neither deletes the shared scratch
    // folder nor flushes output buffers copied from the parent.
    _exit(ReplaceReport(*m_, ReportPath().c_str()) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  EXPECT_EQ(FileBytes(ReportPath()), "left empty by the run");
  EXPECT_EQ(FileNames(folder_.path()), std::vector<std::string>{kReportName});

  if (geteuid() != 0) {  // permissions do not hold root back
    fs::permissions(folder_.path(), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(ReplaceReport(*m_, ReportPath().c_str()));
    EXPECT_EQ(FileBytes(ReportPath()), "left empty by the run");
    // Write permission has to return before the steps below can remove the report and create a
    // folder.
    fs::permissions(folder_.path(), fs::perms::owner_write, fs::perm_options::add);
  }

  fs::remove(ReportPath());
  fs::create_directory(ReportPath());
  EXPECT_FALSE(ReplaceReport(*m_, ReportPath().c_str()));
  EXPECT_TRUE(fs::is_directory(ReportPath()));
  EXPECT_EQ(FileNames(folder_.path()), std::vector<std::string>{kReportName});
}

TEST(EmptyReport, CreatesOrEmptiesTheReport) {
  const ScratchFolder folder;
  const fs::path report = folder / kReportName;
  EXPECT_TRUE(EmptyReport(report.c_str()));
  EXPECT_EQ(fs::file_size(report), 0u);
  std::ofstream(report) << "the previous report";
  EXPECT_TRUE(EmptyReport(report.c_str()));
  EXPECT_EQ(fs::file_size(report), 0u);
  // The file is created when absent, but its parent folder is not.
  EXPECT_FALSE(EmptyReport((folder / "absent" / kReportName).c_str()));
}

}  // namespace
}  // namespace illumtrace
