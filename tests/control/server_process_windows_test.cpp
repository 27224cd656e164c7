// Drives the real Windows server, illumtrace-server.exe beside this program, through
// flag.txt as the spreadsheet front end does, under Wine: each server works in a
// fresh folder of its own, its standard output and error go to files that must
// stay empty, and every wait is a poll with a generous limit.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "report/write_report.h"
#include "support/scratch_folder.h"
#include "support/sheet_text.h"
#include "support/wait_until.h"

namespace illumtrace {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

fs::path ServerPath() {
  wchar_t self[4096];
  const DWORD length = GetModuleFileNameW(nullptr, self, sizeof self / sizeof *self);
  return fs::path(std::wstring(self, length)).parent_path() / L"illumtrace-server.exe";
}

fs::path Fixture(const std::string& name) {
  return fs::path(ILLUMTRACE_TEST_DATA) / "fixtures" / name;
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A server started with a folder as its working directory, its standard output
// and error sent to files in a folder of their own.
class Server {
 public:
  Server(const fs::path& folder, const fs::path& console) : console_(console) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE out = CreateFileW(Console(L".stdout").c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                             &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE err = CreateFileW(Console(L".stderr").c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                             &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = err;
    std::wstring commandLine = L"\"" + ServerPath().wstring() + L"\"";
    PROCESS_INFORMATION process{};
    if (CreateProcessW(ServerPath().c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       folder.c_str(), &startup, &process)) {
      CloseHandle(process.hThread);
      process_ = process.hProcess;
      id_ = process.dwProcessId;
    }
    CloseHandle(out);
    CloseHandle(err);
  }
  ~Server() {
    if (Running()) {
      TerminateProcess(process_, 1);
      WaitForSingleObject(process_, INFINITE);
    }
    if (process_ != nullptr)
      CloseHandle(process_);
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  bool Started() const {
    return process_ != nullptr;
  }

  bool Running() const {
    return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
  }

  // The exit status, or -1 when the server has not ended within the limit.
  int WaitForExit(seconds limit = seconds(30)) const {
    if (WaitForSingleObject(process_, static_cast<DWORD>(limit.count() * 1000)) != WAIT_OBJECT_0)
      return -1;
    DWORD status = 0;
    GetExitCodeProcess(process_, &status);
    return static_cast<int>(status);
  }

  // Ends the server as the system ends a process that is not done when its time
  // is up; its exit status then tells it was ended so.
  void Terminate() const {
    TerminateProcess(process_, kTerminated);
    WaitForSingleObject(process_, INFINITE);
  }

  // The server's top-level windows (its hidden one).
  std::vector<HWND> Windows() const {
    struct Search {
      DWORD id;
      std::vector<HWND> found;
    } search{id_, {}};
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
          auto& search = *reinterpret_cast<Search*>(parameter);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner == search.id)
            search.found.push_back(window);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  void ExpectNothingPrinted() const {
    EXPECT_EQ(FileBytes(Console(L".stdout")), "");
    EXPECT_EQ(FileBytes(Console(L".stderr")), "");
  }

  static constexpr int kTerminated = 99;

 private:
  fs::path Console(const std::wstring& stream) const {
    return console_ / (L"server" + stream);
  }

  fs::path console_;
  HANDLE process_ = nullptr;
  DWORD id_ = 0;
};

class ServerProcessWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder_);
    fs::create_directories(console_);
  }

  std::unique_ptr<Server> StartServer() const {
    auto server = std::make_unique<Server>(folder_, console_);
    EXPECT_TRUE(server->Started());
    return server;
  }

  // Starts the server and waits for its "0"; one that an earlier server left is
  // cleared first, so that it cannot pass for this one's.
  std::unique_ptr<Server> StartIdleServer() const {
    if (Flag() == "0")
      SetFlag("");
    auto server = StartServer();
    EXPECT_TRUE(WaitForFlag("0"));
    return server;
  }

  std::string Flag() const {
    return FileBytes(folder_ / "flag.txt");
  }

  void SetFlag(const std::string& text) const {
    WriteFile(folder_ / "flag.txt", text);
  }

  std::string Report() const {
    return FileBytes(folder_ / "OUT_M.XLS");
  }

  bool WaitForFlag(const std::string& text, seconds limit = seconds(60)) const {
    return WaitUntil([&] { return Flag() == text; }, limit);
  }

  bool WaitForEmptiedReport() const {
    return WaitUntil([&] {
      std::error_code error;
      return fs::file_size(folder_ / "OUT_M.XLS", error) == 0 && !error;
    });
  }

  // Runs the fixture's sheet and compares the report with the fixture's, which the
  // Linux build wrote.
  void ExpectFixtureReport(const std::string& name) const {
    SCOPED_TRACE(name);
    fs::copy_file(Fixture(name + ".IN_FM.txt"), folder_ / "IN_FM.txt",
                  fs::copy_options::overwrite_existing);
    SetFlag("1");
    ASSERT_TRUE(WaitForFlag("2"));
    EXPECT_TRUE(Report() == FileBytes(Fixture(name + ".OUT_M.XLS")));
  }

  std::vector<std::wstring> FileNames() const {
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename().wstring());
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchFolder scratch_;
  fs::path folder_ = scratch_.path() / "work";
  fs::path console_ = scratch_.path() / "console";
};

const std::vector<std::wstring> kProtocolFiles{L"IN_FM.txt", L"OUT_M.XLS", L"flag.txt"};

TEST_F(ServerProcessWindowsTest, AnswersEveryCommandOfTheFrontEndAndEndsOnUpperCaseZ) {
  fs::copy_file(Fixture("refracting-plane.IN_FM.txt"), folder_ / "IN_FM.txt");
  SetFlag("1");  // left over from before the start: must not start a run
  const auto server = StartServer();
  ASSERT_TRUE(WaitForFlag("0"));
  EXPECT_FALSE(fs::exists(folder_ / "OUT_M.XLS"));

  SetFlag("3");
  EXPECT_TRUE(WaitForFlag("0"));

  // Only the first byte counts; the run's answer replaces the whole file.
  SetFlag("1\r\n1");
  ASSERT_TRUE(WaitForFlag("2"));
  EXPECT_TRUE(Report() == FileBytes(Fixture("refracting-plane.OUT_M.XLS")));
  EXPECT_EQ(FileNames(), kProtocolFiles);

  SetFlag("z");
  std::this_thread::sleep_for(seconds(2));
  EXPECT_TRUE(server->Running());
  EXPECT_EQ(Flag(), "z");

  SetFlag("Z");
  EXPECT_EQ(server->WaitForExit(), 0);
  EXPECT_EQ(Flag(), "Z");
  server->ExpectNothingPrinted();
}

// Polled once a second, the ten answers would take ten seconds; the server wakes
// when the flag changes.
TEST_F(ServerProcessWindowsTest, AnswersAsSoonAsTheFlagChanges) {
  fs::copy_file(Fixture("refracting-plane.IN_FM.txt"), folder_ / "IN_FM.txt");
  const auto server = StartIdleServer();
  const auto start = std::chrono::steady_clock::now();
  for (int run = 0; run < 5; ++run) {
    SetFlag("1");
    ASSERT_TRUE(WaitForFlag("2"));
    SetFlag("3");
    ASSERT_TRUE(WaitForFlag("0"));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, seconds(7));
  SetFlag("Z");
  EXPECT_EQ(server->WaitForExit(), 0);
}

// A front end polling the flag as fast as it can, while the server answers 2,000
// times, finds one byte, or the empty file of its own write, at every moment.
TEST_F(ServerProcessWindowsTest, TheFlagHoldsOneByteWhileTheServerAnswers) {
  const auto server = StartIdleServer();
  std::atomic<bool> answering{true};
  int polls = 0;
  std::vector<std::string> longer;
  std::thread poller([&] {
    while (answering) {
      std::string flag = Flag();
      ++polls;
      if (flag.size() > 1 && longer.size() < 5)
        longer.push_back(std::move(flag));
    }
  });
  int answers = 0;
  for (bool answered = true; answered && answers < 2000; answers += answered) {
    const bool run = answers % 2 == 0;
    SetFlag(run ? "1" : "3");
    answered = WaitUntil([&] { return Flag() == (run ? "2" : "0"); }, seconds(60), milliseconds(0));
  }
  answering = false;
  poller.join();
  EXPECT_EQ(answers, 2000);
  EXPECT_TRUE(longer.empty()) << longer.front().size() << " bytes, in " << polls << " polls";
  SetFlag("Z");
  EXPECT_EQ(server->WaitForExit(), 0);
}

// Every fixture report, and the report of a missing sheet (zero totals, the ratio
// 0/0 written as Linux writes it), in a folder named in Japanese. A folder in the
// sheet's place reads as a missing sheet.
TEST_F(ServerProcessWindowsTest, WritesTheLinuxReportsInAFolderNamedInJapanese) {
  folder_ = scratch_.path() / L"照明の計算";
  fs::create_directory(folder_);
  const auto server = StartIdleServer();
  SetFlag("1");
  ASSERT_TRUE(WaitForFlag("2"));
  const std::string empty = Report();
  EXPECT_TRUE(empty == ComposeReport(*std::make_unique<SimulationModel>()));
  const size_t ratioLine = empty.find(kRatioLabel);
  EXPECT_EQ(empty.substr(ratioLine, empty.find(kLineEnd, ratioLine) - ratioLine),
            std::string(kRatioLabel) + "\t\t-nan");
  fs::create_directory(folder_ / "IN_FM.txt");
  SetFlag("1");
  ASSERT_TRUE(WaitForFlag("2"));
  EXPECT_TRUE(Report() == empty);
  fs::remove(folder_ / "IN_FM.txt");
  for (const char* name :
       {"closed-aperture", "hundred-surfaces", "lamp-in-ellipsoid-through-aperture",
        "lamp-in-paraboloid", "launch-state-only", "refracting-plane"})
    ExpectFixtureReport(name);
  SetFlag("Z");
  EXPECT_EQ(server->WaitForExit(), 0);
  server->ExpectNothingPrinted();
}

// A second server leaves at once and leaves the flag alone; the lock goes with the
// first server however it ends, here ended from outside without warning.
TEST_F(ServerProcessWindowsTest, OneServerPerFolderUntilItEnds) {
  fs::copy_file(Fixture("refracting-plane.IN_FM.txt"), folder_ / "IN_FM.txt");
  const auto first = StartIdleServer();
  SetFlag("x");
  {
    const Server second(folder_, scratch_.path());
    EXPECT_EQ(second.WaitForExit(), 0);
    EXPECT_EQ(Flag(), "x");
    second.ExpectNothingPrinted();
  }
  first->Terminate();
  const auto next = StartIdleServer();
  SetFlag("1");
  ASSERT_TRUE(WaitForFlag("2"));
  EXPECT_TRUE(Report() == FileBytes(Fixture("refracting-plane.OUT_M.XLS")));
  SetFlag("Z");
  EXPECT_EQ(next->WaitForExit(), 0);
}

// A spreadsheet keeps the report it shows open so that no one may write it. The
// run waits for it instead of losing its report: no "2" while the file is held,
// and the report in place as soon as it is let go.
TEST_F(ServerProcessWindowsTest, ReportHeldOpenBySpreadsheetIsPutInPlaceWhenLetGo) {
  fs::copy_file(Fixture("refracting-plane.IN_FM.txt"), folder_ / "IN_FM.txt");
  WriteFile(folder_ / "OUT_M.XLS", "the previous report");
  const auto server = StartIdleServer();
  HANDLE held = CreateFileW((folder_ / "OUT_M.XLS").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  SetFlag("1");
  std::this_thread::sleep_for(milliseconds(1500));
  EXPECT_EQ(Flag(), "1");
  EXPECT_EQ(Report(), "the previous report");
  CloseHandle(held);
  EXPECT_TRUE(WaitForFlag("2", seconds(10)));
  EXPECT_TRUE(Report() == FileBytes(Fixture("refracting-plane.OUT_M.XLS")));
  EXPECT_EQ(FileNames(), kProtocolFiles);
  SetFlag("Z");
  EXPECT_EQ(server->WaitForExit(), 0);
}

// What Windows sends a program without a console: WM_CLOSE (taskkill without /F),
// and at log-off or shut-down WM_QUERYENDSESSION, then WM_ENDSESSION, after which
// it ends the process. A run in progress stops, its report empty, "2" written, and
// the server ends with status 0 before it would be ended; idle, it ends at once
// and leaves the flag as it was.
TEST_F(ServerProcessWindowsTest, CloseAndEndOfSessionStopTheServerCleanly) {
  const auto close = [](const Server& server) {
    for (HWND window : server.Windows()) PostMessageW(window, WM_CLOSE, 0, 0);
  };
  // As Windows asks every window first, then tells each that the session ends, and
  // ends the process once they have all been told.
  const auto endSession = [](const Server& server) {
    const std::vector<HWND> windows = server.Windows();
    for (HWND window : windows) {
      DWORD_PTR agreed = 0;
      SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000,
                          &agreed);
      EXPECT_TRUE(agreed);
    }
    for (HWND window : windows) {
      DWORD_PTR ignored = 0;
      if (server.Running())
        SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000,
                            &ignored);
    }
    if (server.Running())
      server.Terminate();
  };
  WriteFile(folder_ / "IN_FM.txt", EndlessRunSheet());
  for (const auto& [name, stop] :
       {std::pair{"close", +close}, std::pair{"end of session", +endSession}}) {
    SCOPED_TRACE(name);
    WriteFile(folder_ / "OUT_M.XLS", "the previous report");
    const auto running = StartIdleServer();
    ASSERT_FALSE(running->Windows().empty());
    SetFlag("1");
    ASSERT_TRUE(WaitForEmptiedReport());
    std::this_thread::sleep_for(milliseconds(100));
    stop(*running);
    EXPECT_EQ(running->WaitForExit(), 0);
    EXPECT_EQ(Report(), "");
    EXPECT_EQ(Flag(), "2");
    EXPECT_EQ(FileNames(), kProtocolFiles);
    running->ExpectNothingPrinted();

    const auto idle = StartIdleServer();
    stop(*idle);
    EXPECT_EQ(idle->WaitForExit(), 0);
    EXPECT_EQ(Flag(), "0");
  }
}

// A "Z" written while the server traces stops the run at its next block, as a
// stop does: the report empty, no file left behind, status 0, and the "Z" left in
// the flag, unanswered.
TEST_F(ServerProcessWindowsTest, ZDuringARunStopsItAndEndsTheServer) {
  WriteFile(folder_ / "IN_FM.txt", EndlessRunSheet());
  WriteFile(folder_ / "OUT_M.XLS", "the previous report");
  const auto running = StartIdleServer();
  SetFlag("1");
  ASSERT_TRUE(WaitForEmptiedReport());
  std::this_thread::sleep_for(milliseconds(100));
  SetFlag("Z");
  EXPECT_EQ(running->WaitForExit(), 0);
  EXPECT_EQ(Report(), "");
  EXPECT_EQ(Flag(), "Z");
  EXPECT_EQ(FileNames(), kProtocolFiles);
  running->ExpectNothingPrinted();
}

}  // namespace
}  // namespace illumtrace
