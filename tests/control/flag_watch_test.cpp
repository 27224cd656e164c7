/*
 * Checks how a server waits for its flag file and claims its folder. A FlagWatch wakes on writes
 * to the flag and sleeps through writes to other files; LockFolder lets one holder in, which
 * FolderIsServed reports.
 */
#include "control/flag_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "control/flag_file.h"
#include "control/folder_lock.h"
#include "support/scratch_folder.h"

namespace illumtrace {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

void WriteLater(const fs::path& file, char byte) {
  // The delay gives the main thread time to start waiting before the write.
  std::this_thread::sleep_for(milliseconds(50));
  std::ofstream(file, std::ios::binary) << byte;
}

TEST(FlagWatch, WakesWhenTheFlagIsWrittenAndOnlyThen) {
  ScratchFolder folder;
  FlagWatch watch(folder.path().c_str());
  ASSERT_TRUE(watch.Active());
  std::thread frontEnd(WriteLater, folder.path() / kFlagName, '1');
  // Far longer than a loaded machine needs: the wait ends with the write.
  EXPECT_TRUE(watch.WaitForChange(milliseconds(20000)));
  frontEnd.join();
  // One write raises several events (created, modified, closed); let them pass.
  while (watch.WaitForChange(milliseconds(100))) {
  }

  // The write comes after about 50 ms, well inside the 300 ms wait, so the watch has the chance to
  // wake wrongly.
  std::thread other(WriteLater, folder.path() / "IN_FM.txt", 'x');
  EXPECT_FALSE(watch.WaitForChange(milliseconds(300)));
  other.join();
}

TEST(FlagWatch, WaitsOutItsTimeoutWithoutAFolder) {
  FlagWatch watch("/nonexistent/illumtrace");
  EXPECT_FALSE(watch.Active());
  const auto start = std::chrono::steady_clock::now();
  // Without a folder to watch, the call still takes its full timeout, so a loop built on it does
  // not spin.
  EXPECT_FALSE(watch.WaitForChange(milliseconds(100)));
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(100));
}

TEST(FolderLock, OneHolderPerFolderAndOthersSeeIt) {
  ScratchFolder folder;
  const char* path = folder.path().c_str();
  EXPECT_EQ(FolderIsServed(path), false);
  EXPECT_EQ(LockFolder(path), FolderLockResult::kHeld);
  EXPECT_EQ(FolderIsServed(path), true);
  // A second call is refused even within the process that holds the lock.
  EXPECT_EQ(LockFolder(path), FolderLockResult::kHeldElsewhere);
  // An absent folder gives no answer, which differs from false, the answer for a folder that
  // nobody serves.
  EXPECT_EQ(FolderIsServed("/nonexistent/illumtrace"), std::nullopt);
  EXPECT_EQ(LockFolder("/nonexistent/illumtrace"), FolderLockResult::kUnavailable);
}

}  // namespace
}  // namespace illumtrace
