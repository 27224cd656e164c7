// Every file the command writes is complete or absent, and every failed write
// is a one-line error with status 1: each writer into a full disk (a small
// tmpfs, where the test may mount one) and under a file-size limit. And the
// command reads sheets and reports only from regular files, no further than
// their limits.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/cli_test_support.h"
#include "cli/reading/reports/result_report.h"
#include "cli/reading/sheets/sheet_reading.h"

namespace illumtrace::cli {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::ToolResult;
using testing::WriteFile;
namespace fs = testing::fs;

// One writer: its command line, DIR standing for the folder its files go to.
struct Writer {
  const char* name;
  const char* arguments;
};

const Writer kWriters[] = {
    {"view --png", "view report.xls --png DIR/v"},
    {"view --svg", "view report.xls --svg DIR/v"},
    {"view --pdf", "view report.xls --pdf DIR/v"},
    {"view --csv", "view report.xls --csv DIR/v"},
    {"trace -o", "trace sheet.txt --quiet -o DIR/r.xls"},
    {"trace --png", "trace sheet.txt --quiet --png DIR/t"},
    {"layout --png", "layout sheet.txt --png DIR/l"},
    {"layout --svg", "layout sheet.txt --svg DIR/l"},
    {"sweep -o", "sweep sheet.txt --quiet --cell C3=0.2:0.25:3 -o DIR/sweep --png DIR/sweep/plot"},
    {"compare --pdf", "compare report.xls report.xls --pdf DIR/c"},
    {"review -o", "review sheet.txt -o DIR/review.pdf"},
};

// Room left for the writers: less than any figure, report or CSV file takes,
// more than a variant's sheet.
constexpr int kRoomBytes = 8192;

std::string WithFolder(std::string arguments, const std::string& folder) {
  for (size_t at = arguments.find("DIR"); at != std::string::npos; at = arguments.find("DIR"))
    arguments.replace(at, 3, "'" + folder + "'");
  return arguments;
}

// The files under the folder, by their paths inside it, with their bytes.
std::vector<std::pair<std::string, std::string>> FilesUnder(const fs::path& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file())
      files.emplace_back(fs::relative(entry.path(), folder).string(), ReadFile(entry.path()));
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The work folder with a sheet, its report and an empty temporary directory.
class FaultFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(work_ / "sheet.txt", testing::kSmallSheet);
    ASSERT_EQ(Run("trace sheet.txt --quiet -o report.xls").status, 0);
  }

  // Runs the tool in the work folder, its standard output thrown away, after
  // the shell's command `before` (a ulimit) and under the `wrapper` (a
  // timeout); TMPDIR is the test's own.
  ToolResult Run(const std::string& arguments, const std::string& before = "true",
                 const std::string& wrapper = "") const {
    const std::string line = "cd '" + work_.path().string() + "' && (" + before + " && exec " +
                             wrapper + " env NO_COLOR=1 TMPDIR='" + temporary_.path().string() +
                             "' '" ILLUMTRACE_CLI "' " + arguments + ") >/dev/null 2>'" +
                             work_ / ".err" + "' </dev/null";
    const int wait = std::system(line.c_str());
    return {WIFEXITED(wait) ? WEXITSTATUS(wait) : -1, "", ReadFile(work_ / ".err")};
  }

  // Runs each writer into a roomy folder, then into `faulty`, emptied before
  // each: there it must fail in one line with status 1 and leave no file but
  // complete ones, as the roomy run wrote them, and no scratch folder.
  void ExpectEveryWriterToFailWhole(const fs::path& faulty, const std::string& before) {
    for (const Writer& writer : kWriters) {
      SCOPED_TRACE(writer.name);
      TempFolder roomy;
      ASSERT_EQ(Run(WithFolder(writer.arguments, roomy.path().string())).status, 0);
      const auto written = FilesUnder(roomy.path());
      ASSERT_FALSE(written.empty());

      const ToolResult failed = Run(WithFolder(writer.arguments, faulty.string()), before);
      const std::string command(writer.name, std::string(writer.name).find(' '));
      EXPECT_EQ(failed.status, 1) << failed.err;
      EXPECT_TRUE(failed.err.starts_with("illumtrace " + command + ": ")) << failed.err;
      EXPECT_EQ(std::count(failed.err.begin(), failed.err.end(), '\n'), 1) << failed.err;
      for (const auto& [name, bytes] : FilesUnder(faulty)) {
        if (name == kFill)
          continue;
        const auto same = std::find_if(written.begin(), written.end(),
                                       [&](const auto& file) { return file.first == name; });
        ASSERT_NE(same, written.end()) << "a file the writer never writes: " << name;
        // A PDF carries the time it was made.
        if (!name.ends_with(".pdf")) {
          EXPECT_EQ(bytes, same->second) << "a torn file: " << name;
        }
        EXPECT_EQ(bytes.size(), same->second.size()) << "a torn file: " << name;
      }
      EXPECT_TRUE(fs::is_empty(temporary_.path())) << "a scratch folder is left";
      for (const auto& entry : fs::directory_iterator(faulty)) {
        if (entry.path().filename() != kFill)
          fs::remove_all(entry.path());
      }
    }
  }

  static constexpr const char* kFill = "fill";
  TempFolder work_;
  TempFolder temporary_;
};

// A tmpfs of 256 KB, filled but for kRoomBytes.
TEST_F(FaultFixture, EveryWriterFailsWholeOnAFullDisk) {
  TempFolder mountPoint;
  if (mount("tmpfs", mountPoint.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno)
                 << "); the file-size limit stands in for a full disk";
  WriteFile(mountPoint / kFill, std::string(256 * 1024 - kRoomBytes, 'x'));
  ExpectEveryWriterToFailWhole(mountPoint.path(), "true");
  umount2(mountPoint.path().c_str(), MNT_DETACH);
}

// The shell's ulimit -f counts blocks of 512 bytes. The command must fail its
// writes, not die of SIGXFSZ.
TEST_F(FaultFixture, EveryWriterFailsWholeUnderAFileSizeLimit) {
  TempFolder faulty;
  ExpectEveryWriterToFailWhole(faulty.path(), "ulimit -f " + std::to_string(kRoomBytes / 512));
}

// A run whose server cannot write its report (the file-size limit holds the
// server too) leaves the good report of the current folder as it was; trace
// says the system's reason for the report it cannot write.
TEST_F(FaultFixture, FailedRunsKeepTheGoodReportAndSayWhy) {
  const std::string good = ReadFile(work_ / "report.xls");
  WriteFile(work_ / "OUT_M.XLS", good);
  const std::string limit = "ulimit -f " + std::to_string(kRoomBytes / 512);
  const ToolResult run = Run("run sheet.txt --quiet", limit);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err,
            "illumtrace run: the server's run left no complete report (it is empty): OUT_M.XLS "
            "here is left as it was\n");
  EXPECT_EQ(ReadFile(work_ / "OUT_M.XLS"), good);
  EXPECT_TRUE(fs::is_empty(temporary_.path())) << "a scratch folder is left";

  const ToolResult trace = Run("trace sheet.txt --quiet -o OUT_M.XLS", limit);
  EXPECT_EQ(trace.status, 1);
  EXPECT_EQ(trace.err, "illumtrace trace: cannot write the report OUT_M.XLS: File too large\n");
  EXPECT_EQ(ReadFile(work_ / "OUT_M.XLS"), good);
}

// A temporary directory that is no folder is one line and status 1 for every
// command that makes a scratch folder, never an abort.
TEST_F(FaultFixture, MissingTemporaryDirectoryIsOneLine) {
  for (const char* command :
       {"run sheet.txt", "sweep sheet.txt --cell C3=0.2:0.3:2",
        "optimize sheet.txt --vary C3=0.2:0.3 --goal ratio --evals 2", "trace sheet.txt -o -"}) {
    SCOPED_TRACE(command);
    const ToolResult result =
        testing::RunTool(std::string(command) + " --quiet", work_, "TMPDIR=/nonexistent-tmp");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("the temporary directory /nonexistent-tmp is no folder"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
}

// A FIFO without a writer, a device, a folder and a file past the limit, as the
// sheet or the report of every command that reads one.
TEST_F(FaultFixture, ReadsOnlyRegularFilesNoFurtherThanTheirLimit) {
  ASSERT_EQ(mkfifo((work_ / "fifo").c_str(), 0600), 0);
  fs::create_directory(work_ / "folder");
  WriteFile(work_ / "long.txt", std::string(kSheetReadLimit.bytes + 1, '\t'));
  WriteFile(work_ / "long.xls", std::string(kReportReadLimit.bytes + 1, '\t'));
  struct Reader {
    const char* arguments;  // FILE stands for the file read
    const char* what;
  };
  const Reader readers[] = {
      {"check FILE", "sheet"},
      {"layout FILE", "sheet"},
      {"trace FILE", "sheet"},
      {"run FILE", "sheet"},
      {"sweep FILE --cell C3=0.2:0.3:2", "sheet"},
      {"view FILE", "report"},
      {"compare report.xls FILE", "report"},
      {"review FILE -o review.pdf", "sheet"},
  };
  for (const Reader& reader : readers) {
    const bool sheet = std::string(reader.what) == "sheet";
    const std::pair<std::string, std::string> files[] = {
        {"fifo", "it is a FIFO, not a regular file"},
        {"/dev/zero", "it is a device, not a regular file"},
        {"folder", "it is a folder, not a regular file"},
        {sheet ? "long.txt" : "long.xls",
         "it holds more than " +
             std::to_string(sheet ? kSheetReadLimit.bytes : kReportReadLimit.bytes) + " bytes"},
    };
    for (const auto& [file, reason] : files) {
      std::string arguments = reader.arguments;
      arguments.replace(arguments.find("FILE"), 4, file);
      SCOPED_TRACE(arguments);
      // A command that the FIFO holds is ended, and fails the test.
      const ToolResult result = Run(arguments, "true", "timeout 60");
      EXPECT_EQ(result.status, 1) << result.err;
      EXPECT_NE(result.err.find(": cannot read the " + std::string(reader.what) + " " + file +
                                ": " + reason),
                std::string::npos)
          << result.err;
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
  }
}

}  // namespace
}  // namespace illumtrace::cli
