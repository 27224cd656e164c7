// Drives the real server binary through flag.txt, as the spreadsheet front end
// does: the server runs in a fresh folder of its own, its console output goes to
// files that must stay empty, and every wait is a poll with a generous limit so
// that slow machines and the sanitizer build pass alike.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// A small train: a ring of 4 and a ring of 6 directions from four launch points
// through one plane onto which they land; cell size 1 mm.
constexpr const char* kSmallSheet =
    "small test sheet\r\n"
    "\r\n"
    "FAN_TH0\t\t0.2\r\n"
    "FAN_TH1\t\t0.3\r\n"
    "FAN_DENS\t\t20\r\n"
    "FAN_NTH\t\t1\r\n"
    "SRC_R\t\t1\r\n"
    "SRC_L\t\t1\r\n"
    "SRC_NPHI\t\t4\r\n"
    "SRC_NZ\t\t1\r\n"
    "BIN_XY\t\t1\r\n"
    "BIN_UV\t\t0.1\r\n"
    "P_I P_J\t\t20\t20\r\n"
    "\r\n"
    "NSURF\t1\r\n"
    "NSET\t1\r\n"
    "\r\n\r\n\r\n"
    "source\t0\t10\t0\t0\t0\t0\t0\t1\r\n"
    "plane\t0\t0\t0\t0\t1\t0\t0\t1\r\n";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the whole text in one open-write-close, as the front end does.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string ReportLine(const std::string& report, int number) {
  size_t start = 0;
  for (int line = 1; line < number; ++line) start = report.find("\r\n", start) + 2;
  return report.substr(start, report.find("\r\n", start) - start);
}

// A complete report has 132 lines, each ended by CR LF and holding no other LF.
void ExpectCompleteReport(const std::string& report) {
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 132);
  size_t crlf = 0;
  for (size_t at = report.find("\r\n"); at != std::string::npos; at = report.find("\r\n", at + 2))
    ++crlf;
  EXPECT_EQ(crlf, 132u);
  EXPECT_TRUE(report.ends_with("\r\n"));
}

class ServerProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "illumtrace-server-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }

  void TearDown() override {
    if (server_ > 0) {
      kill(server_, SIGKILL);
      waitpid(server_, nullptr, 0);
    }
    fs::remove_all(folder_);
  }

  // Starts the server with the test folder as its working directory and its
  // stdout and stderr sent to files there.
  void StartServer() {
    const std::string out = (folder_ / "server.stdout").string();
    const std::string err = (folder_ / "server.stderr").string();
    server_ = fork();
    ASSERT_GE(server_, 0);
    if (server_ == 0) {
      const int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int errFile = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (outFile < 0 || errFile < 0 || dup2(outFile, 1) < 0 || dup2(errFile, 2) < 0 ||
          chdir(folder_.c_str()) != 0)
        _exit(127);
      execl(ILLUMTRACE_SERVER, ILLUMTRACE_SERVER, static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  std::string Flag() const {
    return ReadFile(folder_ / "flag.txt");
  }

  void SetFlag(const std::string& text) const {
    WriteFile(folder_ / "flag.txt", text);
  }

  // Polls until flag.txt holds exactly the text, or the limit passes.
  bool WaitForFlag(const std::string& text, seconds limit = seconds(60)) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (Flag() == text)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return Flag() == text;
  }

  bool ServerRunning() {
    int status = 0;
    return waitpid(server_, &status, WNOHANG) == 0;
  }

  // Waits for the server to end; returns its exit status, or -1 when it did not
  // end normally within the limit.
  int WaitForExit(seconds limit = seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(server_, &status, WNOHANG) == server_) {
        server_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

  void ExpectNothingPrinted() const {
    EXPECT_EQ(ReadFile(folder_ / "server.stdout"), "");
    EXPECT_EQ(ReadFile(folder_ / "server.stderr"), "");
  }

  fs::path folder_;
  pid_t server_ = 0;
};

TEST_F(ServerProcessTest, AnswersEveryCommandOfTheFrontEndAndEndsOnUpperCaseZ) {
  WriteFile(folder_ / "IN_FM.txt", kSmallSheet);
  SetFlag("1");  // left over from before the start: must not start a run
  StartServer();
  ASSERT_TRUE(WaitForFlag("0"));
  EXPECT_FALSE(fs::exists(folder_ / "OUT_M.XLS"));

  SetFlag("3");
  EXPECT_TRUE(WaitForFlag("0"));

  // Only the first byte counts; the run's answer replaces the whole file.
  SetFlag("1\r\n1");
  ASSERT_TRUE(WaitForFlag("2"));
  const std::string report = ReadFile(folder_ / "OUT_M.XLS");
  ExpectCompleteReport(report);
  EXPECT_EQ(ReportLine(report, 5), "IXY[i][j](1.000000mm)");
  EXPECT_NE(ReportLine(report, 1).substr(16), "0.000000");

  // The trailing bytes start no second run: the report is not written again.
  fs::remove(folder_ / "OUT_M.XLS");
  std::this_thread::sleep_for(seconds(3));
  EXPECT_FALSE(fs::exists(folder_ / "OUT_M.XLS"));
  EXPECT_EQ(Flag(), "2");

  SetFlag("z");
  std::this_thread::sleep_for(seconds(3));
  EXPECT_TRUE(ServerRunning());
  EXPECT_EQ(Flag(), "z");

  SetFlag("Z");
  EXPECT_EQ(WaitForExit(), 0);
  EXPECT_EQ(Flag(), "Z");
  ExpectNothingPrinted();
}

TEST_F(ServerProcessTest, AnswersRunsWithoutSheetOrWritableReportAndKeepsRunning) {
  SetFlag("Z");  // left over from before the start: must not end the server
  StartServer();
  ASSERT_TRUE(WaitForFlag("0"));

  // No IN_FM.txt: an empty sheet, so zero totals, but a complete report.
  SetFlag("1");
  ASSERT_TRUE(WaitForFlag("2"));
  EXPECT_TRUE(ServerRunning());
  const std::string report = ReadFile(folder_ / "OUT_M.XLS");
  ExpectCompleteReport(report);
  EXPECT_EQ(ReportLine(report, 1).substr(16), "0.000000");

  // OUT_M.XLS cannot be opened for writing: the run still ends with "2".
  fs::remove(folder_ / "OUT_M.XLS");
  fs::create_directory(folder_ / "OUT_M.XLS");
  WriteFile(folder_ / "IN_FM.txt", kSmallSheet);
  SetFlag("1");
  ASSERT_TRUE(WaitForFlag("2"));
  std::this_thread::sleep_for(seconds(2));
  EXPECT_TRUE(ServerRunning());

  SetFlag("Z");
  EXPECT_EQ(WaitForExit(), 0);
  ExpectNothingPrinted();
}

}  // namespace
