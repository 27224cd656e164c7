#pragma once

#include <cstdint>

namespace illumtrace::cli {

// What a surface type does with the columns of its row. A null meaning is a
// column that has no effect for the type.
struct SurfaceType {
  int32_t code;
  const char* name;
  const char* label;  // a word or two for drawings: "paraboloid", "lens array"
  const char* curv;
  const char* decx;
  const char* decy;
  const char* par1;
  const char* par2;
  bool refracts;  // reads the refractive indices in front of and behind it
  // The units of the columns whose unit the type sets; DIST, DECX and DECY are
  // in mm for every type. "" where the type does not use the column.
  const char* curvUnit = "1/mm";
  const char* par1Unit = "";
  const char* par2Unit = "";
};

// The type that traces a code: codes outside 1 to 9 are traced as type 1.
const SurfaceType& SurfaceTypeOf(int32_t code);

bool IsKnownSurfaceType(int32_t code);

}  // namespace illumtrace::cli
