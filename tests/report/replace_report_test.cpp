#include "report/replace_report.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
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

// The report's path through links: a device, a FIFO that is read, and a link
// that leads to no file yet are written into, each staying what it was; a link
// loop, a block device and a FIFO that nobody reads are not written. Nothing is
// renamed over anything but a regular file. The devices are private nodes.
TEST_F(ReplaceReportTest, WritesIntoDevicesAndFifosAndFollowsLinksNeverReplacingThem) {
  if (mknod((folder_ / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
    GTEST_SKIP() << "cannot make a device node here";
  ASSERT_EQ(mknod((folder_ / "disk").c_str(), S_IFBLK | 0600, makedev(7, 250)), 0);
  ASSERT_EQ(mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  fs::create_symlink("loop", folder_ / "loop");
  struct Case {
    const char* leadsTo;  // what OUT_M.XLS is a link to
    bool written;
    const char* made;  // the file that then holds the report
  };
  const Case cases[] = {
      {"null", true, nullptr},  {"made.xls", true, "made.xls"}, {"loop", false, nullptr},
      {"disk", false, nullptr}, {"fifo", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leadsTo);
    fs::remove(ReportPath());
    fs::create_symlink(c.leadsTo, ReportPath());
    EXPECT_TRUE(EmptyReport(ReportPath().c_str()) || !c.written);
    EXPECT_EQ(ReplaceReport(*m_, ReportPath().c_str()), c.written);
    EXPECT_TRUE(fs::is_symlink(ReportPath()));
    if (c.made != nullptr) {
      EXPECT_EQ(FileBytes(folder_ / c.made), report_);
    }
  }
  fs::remove(ReportPath());
  fs::create_symlink("fifo", ReportPath());
  std::string read;
  std::thread reader([&] { read = FileBytes(folder_ / "fifo"); });
  // The reader may not have opened its end yet: the write is tried until it has.
  bool written = false;
  for (int attempt = 0; attempt < 600 && !written; ++attempt) {
    written = ReplaceReport(*m_, ReportPath().c_str());
    if (!written)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(written);
  if (!written)
    std::ofstream(folder_ / "fifo");  // lets the reader go
  reader.join();
  EXPECT_EQ(read, report_);
  EXPECT_TRUE(fs::is_character_file(folder_ / "null"));
  EXPECT_TRUE(fs::is_block_file(folder_ / "disk"));
  EXPECT_TRUE(fs::is_fifo(folder_ / "fifo"));
  EXPECT_EQ(FileNames(folder_.path()),
            (std::vector<std::string>{kReportName, "disk", "fifo", "loop", "made.xls", "null"}));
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
