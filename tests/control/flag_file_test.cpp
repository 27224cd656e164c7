#include "control/flag_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "support/scratch_folder.h"

namespace illumtrace {
namespace {

class FlagFileTest : public ::testing::Test {
 protected:
  ScratchFolder folder_;
  const std::string flag_ = (folder_ / kFlagName).string();
};

TEST_F(FlagFileTest, WritesOneByteOverWhateverTheFileHeld) {
  EXPECT_EQ(ReadFlag(flag_.c_str()), EOF);
  std::ofstream(flag_, std::ios::binary) << "1\r\n1";
  EXPECT_EQ(ReadFlag(flag_.c_str()), '1');
  ASSERT_TRUE(WriteFlag(flag_.c_str(), '2'));
  EXPECT_EQ(FileBytes(flag_), "2");
  std::ofstream(flag_, std::ios::binary).close();
  EXPECT_EQ(ReadFlag(flag_.c_str()), EOF);
  EXPECT_FALSE(WriteFlag((folder_ / "absent" / kFlagName).c_str(), '0'));
}

// A front end that reads the flag while the server writes it finds a byte every
// time: the byte goes in first, the rest of the file is cut off after.
TEST_F(FlagFileTest, AReaderNeverFindsTheFlagEmpty) {
  ASSERT_TRUE(WriteFlag(flag_.c_str(), '0'));
  std::atomic<bool> writing{true};
  std::thread server([&] {
    for (int write = 0; write < 20000; ++write) WriteFlag(flag_.c_str(), write % 2 ? '2' : '0');
    writing = false;
  });
  int reads = 0;
  int empty = 0;
  while (writing) {
    const int command = ReadFlag(flag_.c_str());
    ++reads;
    empty += command != '0' && command != '2';
  }
  server.join();
  EXPECT_GT(reads, 0);
  EXPECT_EQ(empty, 0) << "of " << reads << " reads";
}

// A FIFO in the flag's place, with nobody at its other end, must not hold up the
// server: reading finds no command and writing fails, both at once.
TEST_F(FlagFileTest, FifoInTheFlagsPlaceNeitherBlocksReadingNorWriting) {
  ASSERT_EQ(mkfifo(flag_.c_str(), 0600), 0);
  EXPECT_EQ(ReadFlag(flag_.c_str()), EOF);
  EXPECT_FALSE(WriteFlag(flag_.c_str(), '2'));
}

}  // namespace
}  // namespace illumtrace
