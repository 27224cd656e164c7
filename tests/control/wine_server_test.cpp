// The Windows server of the Windows build (make windows), run under Wine in a
// folder of this machine as it runs in the spreadsheet's folder on Windows: its
// reports are this build's, byte for byte, the illumtrace command reads them, and
// it ends when its folder is removed. Skipped without a Windows build, as in the
// sanitizer build.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/bench_sheets.h"
#include "cli/reading/reports/result_report.h"
#include "cli/reading/variants/cell_edit.h"
#include "input/cell_map.h"
#include "run/run_simulation.h"
#include "support/scratch_folder.h"
#include "support/sheet_text.h"
#include "support/wait_until.h"
#include "support/wine_program.h"

namespace illumtrace {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The first line in which two reports differ, for the failure message.
std::string FirstDifference(const std::string& windows, const std::string& linux) {
  size_t start = 0;
  while (start < windows.size() && start < linux.size()) {
    const size_t end = linux.find('\n', start);
    if (windows.compare(start, end - start, linux, start, end - start) != 0)
      return "Windows: " + windows.substr(start, windows.find('\n', start) - start) +
             "\nLinux:   " + linux.substr(start, end - start);
    start = end + 1;
  }
  return "one report is longer";
}

class WineServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = WithoutWine(kServer); !missing.empty())
      GTEST_SKIP() << missing;
    fs::create_directory(folder_);
  }

  void TearDown() override {
    if (server_ > 0) {
      kill(server_, SIGKILL);
      waitpid(server_, nullptr, 0);
    }
  }

  static constexpr const char* kServer = "illumtrace-server.exe";

  // Starts the Windows server under Wine in the folder, and waits for its "0". What
  // Wine itself may say is left out.
  void StartIdleServer() {
    server_ = StartUnderWine(kServer, {}, folder_);
    ASSERT_GT(server_, 0);
    ASSERT_TRUE(WaitForFlag("0"));
  }

  std::string Flag() const {
    return FileBytes(folder_ / "flag.txt");
  }

  bool WaitForFlag(const std::string& text) const {
    return WaitUntil([&] { return Flag() == text; }, seconds(60), milliseconds(10));
  }

  // The server's exit status, or -1 when it did not end normally within the limit.
  int WaitForExit() {
    int status = 0;
    if (!WaitUntil([&] { return waitpid(server_, &status, WNOHANG) == server_; }, seconds(30)))
      return -1;
    server_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  ScratchFolder scratch_;
  fs::path folder_ = scratch_.path() / "work";
  pid_t server_ = 0;
};

// The example sheet, and the example with a last polar angle of 1e12 rad, whose
// sines and cosines need the angle reduced by multiples of 2 pi to the last bit;
// every fixture sheet, the hundred-surface one among them; the benchmark's sheets
// and a missing sheet (zero totals, and a ratio of 0/0).
TEST_F(WineServerTest, WritesThisBuildsReportsWhichTheCommandReads) {
  const fs::path sheets = scratch_.path() / "sheets";
  fs::create_directory(sheets);
  std::vector<std::pair<std::string, fs::path>> cases{
      {"no sheet", sheets / "absent"},
      {"example", fs::path(ILLUMTRACE_TEST_DATA) / ".." / "examples" / "IN_FM.txt"}};
  for (const auto& entry : fs::directory_iterator(fs::path(ILLUMTRACE_TEST_DATA) / "fixtures")) {
    if (entry.path().string().ends_with(".IN_FM.txt"))
      cases.emplace_back(entry.path().filename().string(), entry.path());
  }
  const fs::path example = cases.back().second;
  const ParameterCell& lastAngle = *FindParameterCell("FAN_TH1");
  const std::string farAngle =
      cli::ReplaceCellText(FileBytes(example), lastAngle.row, lastAngle.column, "1e12");
  for (const auto& [name, text] : {std::pair{"reflector lamp", ReflectorLampSheet()},
                                   std::pair{"one launch point", FullFanSheet()},
                                   std::pair{"example to 1e12 rad", farAngle}}) {
    WriteFile(sheets / name, text);
    cases.emplace_back(name, sheets / name);
  }

  ASSERT_NO_FATAL_FAILURE(StartIdleServer());
  for (const auto& [name, sheet] : cases) {
    SCOPED_TRACE(name);
    std::error_code ignored;
    fs::remove(folder_ / "IN_FM.txt", ignored);
    if (fs::exists(sheet))
      fs::copy_file(sheet, folder_ / "IN_FM.txt");
    WriteFile(folder_ / "flag.txt", "1");
    ASSERT_TRUE(WaitForFlag("2"));
    const fs::path windowsReport = folder_ / kReportName;
    const std::string windows = FileBytes(windowsReport);

    const auto m = std::make_unique<SimulationModel>();
    const fs::path linuxReport = sheets / "linux.xls";
    ASSERT_EQ(RunSimulation(*m, sheet.c_str(), linuxReport.c_str()), RunStatus::kCompleted);
    const std::string linux = FileBytes(linuxReport);
    EXPECT_TRUE(windows == linux) << FirstDifference(windows, linux);

    auto read = std::make_unique<cli::ResultReport>();
    ASSERT_NO_THROW(cli::ReadReportFile(windowsReport.string(), *read));
    EXPECT_EQ(std::isnan(read->RAY_RATIO), std::isnan(m->RAY_RATIO));
  }
  WriteFile(folder_ / "flag.txt", "Z");
  EXPECT_EQ(WaitForExit(), 0);
}

// Idle, or during a run of the endless sheet, which then stops at its next block.
TEST_F(WineServerTest, RemovedFolderEndsTheServer) {
  for (const bool running : {false, true}) {
    SCOPED_TRACE(running ? "running" : "idle");
    fs::create_directories(folder_);
    WriteFile(folder_ / "IN_FM.txt", EndlessRunSheet());
    ASSERT_NO_FATAL_FAILURE(StartIdleServer());
    if (running) {
      WriteFile(folder_ / "flag.txt", "1");
      ASSERT_TRUE(WaitUntil([&] { return fs::exists(folder_ / kReportName); }));
    }
    fs::remove_all(folder_);
    EXPECT_EQ(WaitForExit(), 0);
  }
}

}  // namespace
}  // namespace illumtrace
