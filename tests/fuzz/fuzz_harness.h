#pragma once

// What the fuzzers check for one input, shared by the libFuzzer targets (make
// fuzz) and by the test that replays the corpus in tests/fuzz/corpus. Each returns
// an empty text when every check held, otherwise what failed.

#include <cstddef>
#include <cstdint>
#include <string>

namespace illumtrace {

// The input as a sheet file: read by the server's reader within its grid and caps,
// and the same with every CR taken out.
std::string FuzzSheetReader(const uint8_t* data, size_t size);

// The input as a sheet, its counts capped so that one run stays short (a few
// launch points and passes, a fan of at most 80 directions): the run completes with
// a report of 132 lines, byte for byte the same on one thread and on three.
std::string FuzzShortRun(const uint8_t* data, size_t size);

}  // namespace illumtrace
