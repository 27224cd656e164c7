// The server's sine, cosine, tangent and arc sine and cosine on Windows: LLVM's C
// library's, compiled into the .exe in place of those of MinGW's runtime and of
// msvcrt, with the fused multiply-adds they are written for (built for processors
// with AVX2 and FMA), which make them correctly rounded. The compiler emits calls
// to these C names for std::sin and the others, and to sincos where it pairs a
// sine and a cosine of one angle. (atan_windows.cpp: the arc tangent.)
#include "shared/math/acos.h"
#include "shared/math/asin.h"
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

}  // extern "C"
