#include "cli/reading/mpi/math_bits.h"

#include <cmath>
#include <cstring>

namespace illumtrace::cli {

namespace {

constexpr const char* kNames[kMathFunctions] = {"sin",  "cos",  "tan",  "asin",
                                                "acos", "atan", "sqrt", "floor"};

// Arguments spread over each function's range: angles to 8 rad, sines and
// cosines, slopes, squares of lengths and cell quotients.
constexpr double kLowest[kMathFunctions] = {-8, -8, -4, -1, -1, -8, 0, -100};
constexpr double kHighest[kMathFunctions] = {8, 8, 4, 1, 1, 8, 10000, 100};
constexpr int kSpreadArguments = 4096;

// Arguments on which glibc's variants for x86-64 with and without FMA give results
// a last bit apart.
constexpr double kKnownToDiffer[kMathFunctions][2] = {
    {-0x1.30f3afc48044cp+0, 0x1.41dd7a7ec3f2p+1},    // sin
    {-0x1.17220eb98bbd8p+0, -0x1.c7af3713ff212p+1},  // cos
    {-0x1.99d13fa8c6484p+1, -0x1.ca58ca5ed0fp-5},    // tan
    {-0x1.061192507f888p-3, -0x1.18650d2042d5p-4},   // asin
    {0x1.27d61f56bdc42p-1, 0x1.776d5a3be3764p-1},    // acos
    {0x1.3ecf9eebbb05cp+1, 0x1.63039e8b51c8p+0},     // atan
    {2, 3},                                          // sqrt
    {-0.5, 2.5},                                     // floor
};

double Evaluate(int function, double argument) {
  switch (function) {
    case 0:
      return std::sin(argument);
    case 1:
      return std::cos(argument);
    case 2:
      return std::tan(argument);
    case 3:
      return std::asin(argument);
    case 4:
      return std::acos(argument);
    case 5:
      return std::atan(argument);
    case 6:
      return std::sqrt(argument);
    default:
      return std::floor(argument);
  }
}

// FNV-1a over the result's 64 bits.
uint64_t Mix(uint64_t hash, double value) {
  unsigned char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  for (const unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001b3;
  return hash;
}

}  // namespace

const char* MathFunctionName(int function) {
  return kNames[function];
}

std::array<uint64_t, kMathFunctions> HashMathBits() {
  std::array<uint64_t, kMathFunctions> hashes{};
  for (int f = 0; f < kMathFunctions; ++f) {
    uint64_t hash = 0xcbf29ce484222325;
    // Read through a volatile, so that the compiler cannot fold the calls into
    // its own, correctly rounded, constants.
    for (const double known : kKnownToDiffer[f]) {
      const volatile double argument = known;
      hash = Mix(hash, Evaluate(f, argument));
    }
    uint64_t state = 0x9e3779b97f4a7c15 + static_cast<uint64_t>(f);
    for (int n = 0; n < kSpreadArguments; ++n) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      const double unit = static_cast<double>(state >> 11) * 0x1p-53;
      const volatile double argument = kLowest[f] + unit * (kHighest[f] - kLowest[f]);
      hash = Mix(hash, Evaluate(f, argument));
    }
    hashes[f] = hash;
  }
  return hashes;
}

}  // namespace illumtrace::cli
