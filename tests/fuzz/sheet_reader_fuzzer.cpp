// libFuzzer entry for the sheet reader (make fuzz).
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure = illumtrace::FuzzSheetReader(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "sheet reader: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
