// The server's sine, cosine, tangent and their inverses on Windows: LLVM's C
// library's, compiled into the .exe in place of those of MinGW's runtime and of
// msvcrt. They are correctly rounded or, at worst, the double on the other side
// of the exact value, and give the same bits on every x86-64 processor: they are
// built for the processor's base instruction set, without fused multiply-adds
// (with them the arc tangent misses the nearest double on one argument in 24).
// The compiler emits calls to these C names for std::sin and the others, and to
// sincos where it pairs a sine and a cosine of one angle.
#include "shared/math/acos.h"
#include "shared/math/asin.h"
#include "shared/math/atan.h"
#include "shared/math/cos.h"
#include "shared/math/sin.h"
#include "src/math/generic/tan.cpp"

extern "C" {

double sin(double x) {
  return LIBC_NAMESPACE::shared::sin(x);
}

double cos(double x) {
  return LIBC_NAMESPACE::shared::cos(x);
}

void sincos(double x, double* sine, double* cosine) {
  *sine = LIBC_NAMESPACE::shared::sin(x);
  *cosine = LIBC_NAMESPACE::shared::cos(x);
}

double tan(double x) {
  return LIBC_NAMESPACE::tan(x);
}

double asin(double x) {
  return LIBC_NAMESPACE::shared::asin(x);
}

double acos(double x) {
  return LIBC_NAMESPACE::shared::acos(x);
}

double atan(double x) {
  return LIBC_NAMESPACE::shared::atan(x);
}

}  // extern "C"
