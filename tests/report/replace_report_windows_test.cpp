// Replacing the report on Windows while another program holds it open as a
// spreadsheet does: for reading, and letting no one else write it.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "report/replace_report.h"
#include "report/write_report.h"
#include "support/scratch_folder.h"

namespace illumtrace {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

class ReplaceReportWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_->RAY_TOTAL = 12.5;
    m_->IXY[3][7] = 2.25;
    report_ = ComposeReport(*m_);
    std::ofstream(ReportPath(), std::ios::binary) << "the previous report";
  }
  void TearDown() override {
    LetGo();
  }

  fs::path ReportPath() const {
    return folder_ / kReportName;
  }

  void Hold() {
    held_ = CreateFileW(ReportPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held_, INVALID_HANDLE_VALUE);
  }
  void LetGo() {
    if (held_ != INVALID_HANDLE_VALUE)
      CloseHandle(held_);
    held_ = INVALID_HANDLE_VALUE;
  }

  bool Replace(std::chrono::milliseconds patience, const std::atomic<bool>* stop = nullptr) {
    return ReplaceReport(*m_, ReportPath().string().c_str(), stop, patience);
  }

  // Nothing but the report: no new file left beside it.
  void ExpectReportAlone() const {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
      EXPECT_EQ(entry.path().filename(), kReportName);
      ++files;
    }
    EXPECT_EQ(files, 1);
  }

  ScratchFolder folder_;
  std::unique_ptr<SimulationModel> m_ = std::make_unique<SimulationModel>();
  std::string report_;
  HANDLE held_ = INVALID_HANDLE_VALUE;
};

TEST_F(ReplaceReportWindowsTest, HeldReportCanNeitherBeEmptiedNorReplacedAndIsLeftAsItWas) {
  Hold();
  EXPECT_FALSE(EmptyReport(ReportPath()));
  EXPECT_FALSE(Replace(milliseconds(300)));
  LetGo();
  EXPECT_EQ(FileBytes(ReportPath()), "the previous report");
  ExpectReportAlone();
}

TEST_F(ReplaceReportWindowsTest, HeldReportIsReplacedOnceLetGo) {
  Hold();
  std::thread spreadsheet([this] {
    std::this_thread::sleep_for(milliseconds(500));
    LetGo();
  });
  EXPECT_TRUE(Replace(std::chrono::seconds(30)));
  spreadsheet.join();
  EXPECT_TRUE(FileBytes(ReportPath()) == report_);
  ExpectReportAlone();
}

// Waiting out the whole patience here would hold the test for a minute.
TEST_F(ReplaceReportWindowsTest, StopEndsTheWaitForAHeldReport) {
  Hold();
  std::atomic<bool> stop{false};
  std::thread stopper([&stop] {
    std::this_thread::sleep_for(milliseconds(300));
    stop = true;
  });
  EXPECT_FALSE(Replace(std::chrono::seconds(60), &stop));
  stopper.join();
  LetGo();
  EXPECT_EQ(FileBytes(ReportPath()), "the previous report");
  ExpectReportAlone();
}

// No program holds a folder in the report's place, so there is nothing to wait
// for: it fails at once (a wait would hold the test for a minute).
TEST_F(ReplaceReportWindowsTest, FolderInTheReportsPlaceFailsAtOnce) {
  fs::remove(ReportPath());
  fs::create_directory(ReportPath());
  EXPECT_FALSE(Replace(std::chrono::seconds(60)));
  EXPECT_TRUE(fs::is_directory(ReportPath()));
  ExpectReportAlone();
}

}  // namespace
}  // namespace illumtrace
