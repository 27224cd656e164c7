// Every file the command writes is taken by what its path names: a regular
// file is staged and renamed into place, through a link the link kept; a
// device, FIFO or standard output is written straight into and stays what it
// is; a folder, a block device and a loop of links are refused in one line.
// The devices are private nodes made in the test's own folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <string>

#include "cli/cli_test_support.h"

namespace illumtrace::cli {
namespace {

using testing::ReadFile;
using testing::RunTool;
using testing::TempFolder;
using testing::WriteFile;
namespace fs = testing::fs;

// The kind of file at the path, not following a link.
char KindAt(const fs::path& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0)
    return '-';
  if (S_ISLNK(status.st_mode))
    return 'l';
  if (S_ISCHR(status.st_mode))
    return 'c';
  if (S_ISBLK(status.st_mode))
    return 'b';
  if (S_ISFIFO(status.st_mode))
    return 'p';
  return S_ISREG(status.st_mode) ? 'f' : '?';
}

class WriteTargets : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(folder_ / "sheet.txt", testing::kSmallSheet);
    ASSERT_EQ(RunTool("trace sheet.txt --quiet -o reference.xls", folder_).status, 0);
    report_ = ReadFile(folder_ / "reference.xls");
    // A private null device: what is written into it goes nowhere.
    if (mknod((folder_ / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
      GTEST_SKIP() << "cannot make a device node here (" << std::strerror(errno) << ")";
    ASSERT_EQ(mknod((folder_ / "disk").c_str(), S_IFBLK | 0600, makedev(7, 250)), 0);
    fs::create_symlink("null", folder_ / "to-null");
    fs::create_symlink("loop-b", folder_ / "loop-a");
    fs::create_symlink("loop-a", folder_ / "loop-b");
    fs::create_symlink("made-by-link.xls", folder_ / "to-new");
    fs::create_symlink("missing/report.xls", folder_ / "to-nowhere");
    WriteFile(folder_ / "old.xls", "the previous report");
    fs::create_symlink("old.xls", folder_ / "to-old");
  }

  TempFolder folder_;
  std::string report_;
};

TEST_F(WriteTargets, TraceReportGoesWhereItsPathLeadsAndReplacesNoLinkOrDevice) {
  struct Case {
    const char* target;
    int status;
    const char* message;  // in the one line of a refusal
    const char* written;  // the file that then holds the report, or none
  };
  const Case cases[] = {
      {"null", 0, "", nullptr},
      {"to-null", 0, "", nullptr},
      {"to-new", 0, "", "made-by-link.xls"},
      {"to-old", 0, "", "old.xls"},
      {"to-nowhere", 1, "cannot write the report to-nowhere: No such file or directory", nullptr},
      {"loop-a", 1, "cannot write the report loop-a: Too many levels of symbolic links", nullptr},
      {"disk", 1, "cannot write the report disk: it is a block device", nullptr},
      {".", 1, "cannot write the report .: Is a directory", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const auto result = RunTool(std::string("trace sheet.txt --quiet -o ") + c.target, folder_);
    EXPECT_EQ(result.status, c.status) << result.err;
    if (c.status != 0) {
      EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    if (c.written != nullptr) {
      EXPECT_EQ(ReadFile(folder_ / c.written), report_);
    }
  }
  // Every link and node is what it was, and nothing was staged beside them.
  EXPECT_EQ(KindAt(folder_ / "null"), 'c');
  EXPECT_EQ(KindAt(folder_ / "disk"), 'b');
  for (const char* link : {"to-null", "to-new", "to-old", "to-nowhere", "loop-a", "loop-b"})
    EXPECT_EQ(KindAt(folder_ / link), 'l') << link;
  for (const auto& entry : fs::directory_iterator(folder_.path()))
    EXPECT_FALSE(entry.path().filename().string().ends_with(".part")) << entry.path();
}

// Standard output as "-", and a FIFO while a process reads it, take the
// report's bytes as they are; a FIFO that nobody reads is refused at once.
TEST_F(WriteTargets, TraceReportStreamsIntoStandardOutputAndAReadFifo) {
  const auto out = RunTool("trace sheet.txt --quiet -o -", folder_);
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out, report_);

  ASSERT_EQ(mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  const auto unread = testing::RunInFolder(
      "timeout 60 '" ILLUMTRACE_CLI "' trace sheet.txt --quiet -o fifo", folder_);
  EXPECT_EQ(unread.status, 1);
  EXPECT_NE(unread.err.find("cannot write the report fifo: no process reads it"), std::string::npos)
      << unread.err;

  // The FIFO is read from before the command starts, and held open for
  // writing here too, so that its reader sees the end only once the command
  // has written and this end is closed.
  const int reader = open((folder_ / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const int held = open((folder_ / "fifo").c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(held, 0);
  fcntl(reader, F_SETFL, fcntl(reader, F_GETFL) & ~O_NONBLOCK);
  auto read = std::async(std::launch::async, [reader] {
    std::string bytes;
    char buffer[65536];
    for (ssize_t count; (count = ::read(reader, buffer, sizeof buffer)) != 0;) {
      if (count > 0)
        bytes.append(buffer, static_cast<size_t>(count));
      else if (errno != EINTR)
        break;
    }
    close(reader);
    return bytes;
  });
  const auto streamed =
      testing::RunInFolder("'" ILLUMTRACE_CLI "' trace sheet.txt --quiet -o fifo", folder_);
  EXPECT_EQ(streamed.status, 0) << streamed.err;
  close(held);
  EXPECT_EQ(read.get(), report_);
  EXPECT_EQ(KindAt(folder_ / "fifo"), 'p');
}

// A figure whose file is a link to a device goes into the device; a PREFIX
// that is itself a stream cannot take several files and is refused.
TEST_F(WriteTargets, FiguresThroughLinksToDevicesAndStreamPrefixes) {
  fs::create_symlink("null", folder_ / "fig-IXY.png");
  const auto linked = RunTool("view reference.xls --png fig", folder_);
  EXPECT_EQ(linked.status, 0) << linked.err;
  EXPECT_EQ(KindAt(folder_ / "fig-IXY.png"), 'l');
  EXPECT_EQ(KindAt(folder_ / "null"), 'c');
  EXPECT_EQ(KindAt(folder_ / "fig-IUV.png"), 'f');
  for (const char* prefix : {"-", "null", "to-null"}) {
    SCOPED_TRACE(prefix);
    const auto refused = RunTool(std::string("view reference.xls --png ") + prefix, folder_);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("names a device, FIFO or standard output"), std::string::npos)
        << refused.err;
    EXPECT_EQ(KindAt(folder_ / "null"), 'c');
  }
}

}  // namespace
}  // namespace illumtrace::cli
