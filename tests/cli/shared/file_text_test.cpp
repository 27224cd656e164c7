// Whole files read only from regular files and no further than a limit, and
// written complete or not at all.
#include "cli/shared/file_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "cli/cli_test_support.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {
namespace {

using testing::EntriesOf;
using testing::TempFolder;
namespace fs = testing::fs;

constexpr ReadLimit kTenBytes{10, "the most a test file holds"};

// The message of the CommandError that reading the path throws; empty when it
// reads.
std::string ReadFailure(const std::string& path) {
  try {
    ReadFileBytes(path, "sheet", kTenBytes);
  } catch (const CommandError& error) {
    return error.what();
  }
  return "";
}

TEST(ReadFileBytes, ReadsRegularFilesUpToTheLimitAndSaysWhatAnythingElseIs) {
  TempFolder folder;
  testing::WriteFile(folder / "ten", "0123456789");
  testing::WriteFile(folder / "eleven", "0123456789A");
  ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
  fs::create_directory(folder / "folder");
  EXPECT_EQ(ReadFileBytes(folder / "ten", "sheet", kTenBytes), "0123456789");
  struct Case {
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {folder / "eleven", "it holds more than 10 bytes, the most a test file holds"},
      // Opened without waiting for a writer.
      {folder / "fifo", "it is a FIFO, not a regular file"},
      {folder / "folder", "it is a folder, not a regular file"},
      {"/dev/zero", "it is a device, not a regular file"},
      {folder / "missing", "No such file or directory"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadFailure(c.path), "cannot read the sheet " + c.path + ": " + c.reason);
}

TEST(WriteFileBytes, ReplacesTheFileWholeOrLeavesItAsItWas) {
  TempFolder folder;
  const std::string path = folder / "table.csv";
  testing::WriteFile(path, "old");
  WriteFileBytes(path, "new table", "table");
  EXPECT_EQ(testing::ReadFile(path), "new table");
  WriteFileBytes(path, "", "table");
  EXPECT_EQ(testing::ReadFile(path), "") << "an empty file is what was written";
  // A folder in the file's place cannot be replaced: an error, and no
  // temporary file left beside it.
  fs::create_directory(folder / "in-the-way");
  EXPECT_THROW(WriteFileBytes(folder / "in-the-way", "bytes", "table"), CommandError);
  EXPECT_EQ(EntriesOf(folder.path()), (std::vector<std::string>{"in-the-way", "table.csv"}));
}

}  // namespace
}  // namespace illumtrace::cli
