// Every input of the fuzzing corpus, fed to the fuzzers' own checks: an input that
// once found a fault, or reached new code, stays a regression test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_harness.h"

namespace illumtrace {
namespace {

namespace fs = std::filesystem;

using Harness = std::string (*)(const uint8_t*, size_t);

void ReplayCorpus(const std::string& name, Harness harness) {
  const fs::path corpus = fs::path(ILLUMTRACE_TEST_DATA) / "fuzz" / "corpus" / name;
  size_t inputs = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    std::ifstream file(entry.path(), std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                  std::istreambuf_iterator<char>()};
    EXPECT_EQ(harness(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
        << entry.path().filename();
    ++inputs;
  }
  EXPECT_GT(inputs, 0u);
}

TEST(FuzzCorpus, SheetReaderInputsPass) {
  ReplayCorpus("sheet_reader", FuzzSheetReader);
}

TEST(FuzzCorpus, ShortRunInputsPass) {
  ReplayCorpus("short_run", FuzzShortRun);
}

}  // namespace
}  // namespace illumtrace
