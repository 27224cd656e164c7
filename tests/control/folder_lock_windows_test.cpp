#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <string>

#include "control/folder_lock.h"
#include "support/scratch_folder.h"

namespace illumtrace {
namespace {

namespace fs = std::filesystem;

// The lock is the folder's, not its path's: a path spelled in other letters or
// steps, or through a symbolic link to the folder, meets the same lock.
TEST(FolderLockWindows, OneHolderPerFolderWhateverPathLeadsToIt) {
  ScratchFolder scratch;
  const fs::path folder = scratch.path() / L"served";
  const fs::path other = scratch.path() / L"other";
  fs::create_directory(folder);
  fs::create_directory(other);
  ASSERT_EQ(LockFolder(folder), FolderLockResult::kHeld);

  std::wstring upper = folder.wstring();
  std::transform(upper.begin(), upper.end(), upper.begin(), std::towupper);
  EXPECT_EQ(LockFolder(upper), FolderLockResult::kHeldElsewhere);
  EXPECT_EQ(LockFolder(folder / L"." / L".." / L"served"), FolderLockResult::kHeldElsewhere);
  std::error_code error;
  fs::create_directory_symlink(folder, scratch.path() / L"link", error);
  if (!error) {
    EXPECT_EQ(LockFolder(scratch.path() / L"link"), FolderLockResult::kHeldElsewhere);
  }

  EXPECT_EQ(LockFolder(other), FolderLockResult::kHeld);
  EXPECT_EQ(LockFolder(scratch.path() / L"absent"), FolderLockResult::kUnavailable);
}

}  // namespace
}  // namespace illumtrace
