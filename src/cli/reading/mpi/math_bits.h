#pragma once

// The bits of the mathematics that the tracing calls, on this processor. The C
// library picks the code of sin, cos, tan, asin, acos and atan by processor (with
// fused multiply-adds or without, among others), and the variants differ in the
// last bit for some arguments, which moves a ray near a cell's edge into the next
// cell: ranks on different processors would then trace other reports.

#include <array>
#include <cstdint>

namespace illumtrace::cli {

// sin, cos, tan, asin, acos, atan, sqrt and floor.
inline constexpr int kMathFunctions = 8;

const char* MathFunctionName(int function);

// For each function, a hash of its results' bits over a fixed set of arguments:
// a few thousand spread over the ranges the tracing uses, and some on which the
// C library's variants are known to differ.
std::array<uint64_t, kMathFunctions> HashMathBits();

}  // namespace illumtrace::cli
