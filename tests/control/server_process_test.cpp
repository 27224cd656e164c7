// Drives the real server binary through flag.txt, as the spreadsheet front end
// does: the server runs in a fresh folder of its own, its console output goes to
// files that must stay empty, and every wait is a poll with a generous limit so
// that slow machines and the sanitizer build pass alike.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/sheet_text.h"
#include "support/wait_until.h"

namespace {

namespace fs = std::filesystem;
using illumtrace::WaitUntil;
using std::chrono::milliseconds;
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
    folder_ = MakeFolder();
    console_ = MakeFolder();
  }

  void TearDown() override {
    for (const pid_t server : {server_, other_}) {
      if (server > 0) {
        kill(server, SIGKILL);
        waitpid(server, nullptr, 0);
      }
    }
    std::error_code ignored;
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder_, ignored);
    fs::remove_all(console_, ignored);
  }

  static fs::path MakeFolder() {
    std::string pattern = (fs::temp_directory_path() / "illumtrace-server-XXXXXX").string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    return pattern;
  }

  // Starts a server with the test folder as its working directory and its stdout
  // and stderr sent to files named after it in a folder of their own.
  pid_t Spawn(const std::string& name) const {
    const std::string out = (console_ / (name + ".stdout")).string();
    const std::string err = (console_ / (name + ".stderr")).string();
    const pid_t server = fork();
    if (server == 0) {
      const int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int errFile = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (outFile < 0 || errFile < 0 || dup2(outFile, 1) < 0 || dup2(errFile, 2) < 0 ||
          chdir(folder_.c_str()) != 0)
        _exit(127);
      execl(ILLUMTRACE_SERVER, ILLUMTRACE_SERVER, static_cast<char*>(nullptr));
      _exit(127);
    }
    return server;
  }

  void StartServer() {
    server_ = Spawn("server");
    ASSERT_GT(server_, 0);
  }

  // Starts the server and waits for its "0".
  void StartIdleServer() {
    StartServer();
    ASSERT_TRUE(WaitForFlag("0"));
  }

  // Ends the server as a front end does, with "Z", and checks that it said nothing.
  void EndServer() {
    SetFlag("Z");
    EXPECT_EQ(WaitForExit(), 0);
    ExpectNothingPrinted();
  }

  std::string Flag() const {
    return ReadFile(folder_ / "flag.txt");
  }

  void SetFlag(const std::string& text) const {
    WriteFile(folder_ / "flag.txt", text);
  }

  std::string Report() const {
    return ReadFile(folder_ / "OUT_M.XLS");
  }

  // Polls until flag.txt holds exactly the text, or the limit passes, or the
  // server has ended.
  bool WaitForFlag(const std::string& text, seconds limit = seconds(60),
                   milliseconds interval = milliseconds(50)) const {
    WaitUntil([&] { return Flag() == text || !ServerRunning(); }, limit, interval);
    return Flag() == text;
  }

  // Waits until the run has emptied the report that the test put there before.
  bool WaitForEmptiedReport() const {
    return WaitUntil(
        [&] {
          std::error_code error;
          return fs::file_size(folder_ / "OUT_M.XLS", error) == 0 && !error;
        },
        seconds(60), milliseconds(5));
  }

  // Whether the server has not ended; an ended one is left for WaitForExit.
  bool ServerRunning() const {
    siginfo_t info{};
    return waitid(P_PID, server_, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
  }

  // Waits for a server to end; returns its exit status, or -1 when it did not end
  // normally within the limit.
  static int WaitForExit(pid_t& server, seconds limit = seconds(30)) {
    int status = 0;
    if (!WaitUntil([&] { return waitpid(server, &status, WNOHANG) == server; }, limit))
      return -1;
    server = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  int WaitForExit(seconds limit = seconds(30)) {
    return WaitForExit(server_, limit);
  }

  // The files in the working folder: those of the protocol and no others, no
  // half-written report left behind.
  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Sets a limit of the running server, as a shell's ulimit would have at start.
  void LimitServer(decltype(RLIMIT_AS) resource, rlim_t bytes) const {
    rlimit limit{};
    ASSERT_EQ(prlimit(server_, resource, nullptr, &limit), 0);
    limit.rlim_cur = bytes;
    ASSERT_EQ(prlimit(server_, resource, &limit, nullptr), 0);
  }

  void ExpectNothingPrinted(const std::string& name = "server") const {
    EXPECT_EQ(ReadFile(console_ / (name + ".stdout")), "");
    EXPECT_EQ(ReadFile(console_ / (name + ".stderr")), "");
  }

  fs::path folder_;
  fs::path console_;
  pid_t server_ = 0;
  pid_t other_ = 0;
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

  EndServer();
}

// Polled once a second, every answer below would come about a second after its
// command, seven seconds in all; the server wakes when the flag changes.
TEST_F(ServerProcessTest, AnswersAsSoonAsTheFlagChanges) {
  WriteFile(folder_ / "IN_FM.txt", kSmallSheet);
  ASSERT_NO_FATAL_FAILURE(StartIdleServer());
  std::this_thread::sleep_for(milliseconds(300));  // the server waits in its cycle
  const auto start = std::chrono::steady_clock::now();
  for (int run = 0; run < 5; ++run) {
    SetFlag("1");
    ASSERT_TRUE(WaitForFlag("2", seconds(60), milliseconds(2)));
  }
  SetFlag("3");
  ASSERT_TRUE(WaitForFlag("0", seconds(60), milliseconds(2)));
  SetFlag("Z");
  EXPECT_EQ(WaitForExit(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(3500));
  ExpectNothingPrinted();
}

// The report is complete or empty, never cut short, and the server answers "2"
// either way: a file-size limit far below the report's size (as a full disk),
// then a folder in which no new file can be made.
TEST_F(ServerProcessTest, ReportThatCannotBeWrittenIsLeftEmptyNeverCut) {
  WriteFile(folder_ / "IN_FM.txt", kSmallSheet);
  ASSERT_NO_FATAL_FAILURE(StartIdleServer());
  const std::vector<std::string> protocolFiles{"IN_FM.txt", "OUT_M.XLS", "flag.txt"};

  LimitServer(RLIMIT_FSIZE, 16384);
  SetFlag("1");
  ASSERT_TRUE(WaitForFlag("2"));
  EXPECT_EQ(Report(), "");
  EXPECT_EQ(FileNames(), protocolFiles);

  LimitServer(RLIMIT_FSIZE, RLIM_INFINITY);
  SetFlag("1");
  ASSERT_TRUE(WaitForFlag("2"));
  ExpectCompleteReport(Report());

  if (geteuid() != 0) {  // permissions do not hold root back
    fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::remove);
    SetFlag("1");
    ASSERT_TRUE(WaitForFlag("2"));
    EXPECT_EQ(Report(), "");
    fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(FileNames(), protocolFiles);
  }
  EXPECT_TRUE(ServerRunning());
  EndServer();
}

// SIGTERM, SIGINT and SIGHUP stop a run at its next block and end the server:
// status 0, the report empty, no half-written file, "2" for the stopped run. A
// "Z" written during the run stops it alike, and stays in the flag. While idle
// the signals end the server at once, the flag left as it was.
TEST_F(ServerProcessTest, StopSignalsAndZEndTheServerCleanly) {
  struct Stop {
    int signal;  // 0: "Z" into the flag
    const char* flag;
  };
  const Stop stops[] = {{SIGTERM, "2"}, {SIGINT, "2"}, {SIGHUP, "2"}, {0, "Z"}};
  WriteFile(folder_ / "IN_FM.txt", illumtrace::EndlessRunSheet());
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.signal != 0 ? strsignal(stop.signal) : "Z");
    WriteFile(folder_ / "OUT_M.XLS", "the previous report");
    ASSERT_NO_FATAL_FAILURE(StartIdleServer());
    SetFlag("1");
    ASSERT_TRUE(WaitForEmptiedReport());
    std::this_thread::sleep_for(milliseconds(100));
    ASSERT_TRUE(ServerRunning());
    if (stop.signal != 0)
      kill(server_, stop.signal);
    else
      SetFlag("Z");
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_EQ(Report(), "");
    EXPECT_EQ(Flag(), stop.flag);
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"IN_FM.txt", "OUT_M.XLS", "flag.txt"}));
    ExpectNothingPrinted();
  }
  ASSERT_NO_FATAL_FAILURE(StartIdleServer());
  kill(server_, SIGTERM);
  EXPECT_EQ(WaitForExit(), 0);
  EXPECT_EQ(Flag(), "0");
  ExpectNothingPrinted();
}

TEST_F(ServerProcessTest, SecondServerInTheFolderEndsAtOnceAndLeavesTheFlagAlone) {
  WriteFile(folder_ / "IN_FM.txt", kSmallSheet);
  ASSERT_NO_FATAL_FAILURE(StartIdleServer());
  SetFlag("x");
  other_ = Spawn("second");
  ASSERT_GT(other_, 0);
  EXPECT_EQ(WaitForExit(other_), 0);
  EXPECT_EQ(Flag(), "x");
  ExpectNothingPrinted("second");

  SetFlag("1");
  ASSERT_TRUE(WaitForFlag("2"));
  ExpectCompleteReport(Report());
  EndServer();
}

// A FIFO in the sheet's place once held the server in open, a link to /dev/zero
// kept it reading, and a fan of two thousand million directions took it 91 s;
// each is now answered at once (a FIFO and a device as an empty sheet).
TEST_F(ServerProcessTest, SheetsThatOnceHeldTheServerUpAreAnsweredAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartIdleServer());
  ASSERT_EQ(mkfifo((folder_ / "IN_FM.txt").c_str(), 0600), 0);
  SetFlag("1");
  ASSERT_TRUE(WaitForFlag("2", seconds(30)));
  ExpectCompleteReport(Report());
  EXPECT_EQ(ReportLine(Report(), 1).substr(16), "0.000000");

  fs::remove(folder_ / "IN_FM.txt");
  fs::create_symlink("/dev/zero", folder_ / "IN_FM.txt");
  SetFlag("1");
  ASSERT_TRUE(WaitForFlag("2", seconds(30)));
  ExpectCompleteReport(Report());
  EXPECT_EQ(ReportLine(Report(), 1).substr(16), "0.000000");

  fs::remove(folder_ / "IN_FM.txt");
  std::string sheet = kSmallSheet;
  sheet.replace(sheet.find("FAN_DENS\t\t20"), 12, "FAN_DENS\t\t2147483647");
  WriteFile(folder_ / "IN_FM.txt", sheet);
  SetFlag("1");
  ASSERT_TRUE(WaitForFlag("2", seconds(30)));
  ExpectCompleteReport(Report());
  EXPECT_NE(ReportLine(Report(), 1).substr(16), "0.000000");

  EndServer();
}

// An answer that cannot be written (here a file-size limit of 0 bytes) is written
// on a later cycle once it can, and the "1" still in the file meanwhile starts no
// second run, which would empty the report again.
TEST_F(ServerProcessTest, AnswerThatCannotBeWrittenIsWrittenLaterWithoutAnotherRun) {
  WriteFile(folder_ / "IN_FM.txt", kSmallSheet);
  ASSERT_NO_FATAL_FAILURE(StartIdleServer());
  LimitServer(RLIMIT_FSIZE, 0);
  SetFlag("1");
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(folder_ / "OUT_M.XLS"); }));
  std::this_thread::sleep_for(milliseconds(500));
  WriteFile(folder_ / "OUT_M.XLS", "not the server's");
  std::this_thread::sleep_for(seconds(3));
  EXPECT_EQ(Flag(), "1");
  EXPECT_EQ(Report(), "not the server's");

  LimitServer(RLIMIT_FSIZE, RLIM_INFINITY);
  EXPECT_TRUE(WaitForFlag("2", seconds(10)));
  EXPECT_EQ(Report(), "not the server's");
  EndServer();
}

// Idle, or during a run: a run of the endless sheet stops at its next block, as on
// a stop signal, instead of tracing on to its end.
TEST_F(ServerProcessTest, RemovedFolderEndsTheServer) {
  for (const bool running : {false, true}) {
    SCOPED_TRACE(running ? "running" : "idle");
    if (running)
      folder_ = MakeFolder();  // the idle case removed the first
    WriteFile(folder_ / "IN_FM.txt", illumtrace::EndlessRunSheet());
    ASSERT_NO_FATAL_FAILURE(StartIdleServer());
    if (running) {
      SetFlag("1");
      ASSERT_TRUE(WaitForEmptiedReport());
    }
    fs::remove_all(folder_);
    EXPECT_EQ(WaitForExit(), 0);
    ExpectNothingPrinted();
  }
}

// An address space that leaves no room for the threads, or for the run at all:
// every run is answered, its report complete or empty, nothing is printed, and
// the server goes on. A run that fits on the caller's thread alone is complete.
TEST_F(ServerProcessTest, ShortMemoryStillAnswersEveryRun) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer aborts on a full address space; the Release build runs this";
#endif
  WriteFile(folder_ / "IN_FM.txt", kSmallSheet);
  ASSERT_NO_FATAL_FAILURE(StartIdleServer());
  rlim_t idleBytes = 0;
  std::ifstream status("/proc/" + std::to_string(server_) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmSize:"))
      idleBytes = std::stoull(line.substr(7)) * 1024;
  }
  ASSERT_GT(idleBytes, 0u);
  struct Case {
    rlim_t spareBytes;
    bool complete;  // the run fits on the caller's thread, the threads do not
  };
  for (const Case c : {Case{0, false}, Case{256 << 10, false}, Case{4 << 20, true}}) {
    SCOPED_TRACE(c.spareBytes);
    LimitServer(RLIMIT_AS, idleBytes + c.spareBytes);
    SetFlag("1");
    ASSERT_TRUE(WaitForFlag("2"));
    const std::string report = Report();
    if (c.complete || !report.empty())
      ExpectCompleteReport(report);
    ASSERT_TRUE(ServerRunning());
  }
  LimitServer(RLIMIT_AS, RLIM_INFINITY);
  SetFlag("1");
  ASSERT_TRUE(WaitForFlag("2"));
  ExpectCompleteReport(Report());
  EndServer();
}

}  // namespace
