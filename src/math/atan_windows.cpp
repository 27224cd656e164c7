// The server's arc tangent on Windows: LLVM's C library's, as the other functions
// (trigonometry_windows.cpp), but without fused multiply-adds: with them, one of
// its corrections assumes a rounding that the fused product skips, and it misses
// the nearest double on one argument in 25; without them it is correctly rounded
// but for |x| in [2^-26.2, 2^-26], where it is off by up to 0.67 units in the last
// place. Its library code is compiled into a namespace of its own, so that none
// of it is shared with the other functions' code built for FMA.
#include "shared/math/atan.h"

extern "C" double atan(double x) {
  return LIBC_NAMESPACE::shared::atan(x);
}
