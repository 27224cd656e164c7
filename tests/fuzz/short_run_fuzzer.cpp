// libFuzzer entry for a short whole run (make fuzz).
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure = illumtrace::FuzzShortRun(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "short run: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
