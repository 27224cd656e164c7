// The server's trigonometric functions on Windows: LLVM's C library's, compiled
// into the .exe, in place of those of MinGW's runtime and of msvcrt. They are
// correctly rounded (tan, asin and acos), or within one unit in the last place
// of the exact value, on every processor, so a Windows report rests on the same
// mathematics as a Linux one. The compiler emits calls to these C names for
// std::sin and the others, and to sincos where it fuses a sin and a cos of one
// angle.
#include "shared/math/acos.h"
#include "shared/math/asin.h"
#include "shared/math/atan.h"
#include "shared/math/cos.h"
#include "shared/math/sin.h"
#include "src/math/generic/tan.cpp"

extern "C" {

double sin(double x) {
  return __llvm_libc::shared::sin(x);
}

double cos(double x) {
  return __llvm_libc::shared::cos(x);
}

void sincos(double x, double* sine, double* cosine) {
  *sine = __llvm_libc::shared::sin(x);
  *cosine = __llvm_libc::shared::cos(x);
}

double tan(double x) {
  return __llvm_libc::tan(x);
}

double asin(double x) {
  return __llvm_libc::shared::asin(x);
}

double acos(double x) {
  return __llvm_libc::shared::acos(x);
}

double atan(double x) {
  return __llvm_libc::shared::atan(x);
}

}  // extern "C"
