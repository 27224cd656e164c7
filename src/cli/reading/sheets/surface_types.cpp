/*
 * Holds a constant table of how each surface type uses the columns of its row, with the wording
 * and units shown to the user. Lookups index the table directly by type code, and any code outside
 * the known range falls back to the first entry, so a caller gets a valid reference whatever the
 * sheet contains.
 */
#include "cli/reading/sheets/surface_types.h"

namespace illumtrace::cli {

namespace {

// The texts shared by several types are named once, so that the same column reads the same for
// each of them.
constexpr const char* kCurvature = "curvature, 1/mm (0 = plane)";
constexpr const char* kVertexX = "x decentre of the vertex, mm";
constexpr const char* kVertexY = "y decentre of the vertex, mm";
constexpr const char* kAxisX = "x decentre of the axis, mm";
constexpr const char* kAxisY = "y decentre of the axis, mm";

// The entry at index i must hold code i + 1, because lookups do not search by code. Units left out
// at the end take the defaults of the struct, "1/mm" for CURV and "" for PAR1 and PAR2, so a type
// that gives PAR1 or PAR2 a meaning must spell out its units, CURV's included. The ellipsoid
// overrides CURV's unit because it reads that column as a distance. For the paraboloid, a CURV of
// 0.01 or -0.01 gives a focal length of 50 mm.
constexpr SurfaceType kTypes[] = {
    {1, "refracting sphere or plane", "sphere", kCurvature, kVertexX, kVertexY, nullptr, nullptr,
     true},
    {2, "spherical or plane mirror", "mirror", kCurvature, kVertexX, kVertexY, nullptr, nullptr,
     false},
    {3, "paraboloid mirror", "paraboloid",
     "curvature at the vertex, 1/mm; only its magnitude counts (focal length |0.5/CURV|)", kAxisX,
     kAxisY, nullptr, nullptr, false},
    {4, "refracting cylinder, curved in y-z", "cylinder",
     "curvature in the y-z plane, 1/mm (0 = plane)", nullptr, "y of the vertex line, mm", nullptr,
     nullptr, true},
    {5, "lenticular sheet of cylinders", "lenticular",
     "curvature of each cylinder lens in the y-z plane, 1/mm (0 = plane)", nullptr, nullptr,
     "lens pitch along y, mm (a lens is centred on the axis)", nullptr, true, "1/mm", "mm"},
    {6, "circular aperture, then refracting sphere", "aperture", kCurvature, kVertexX, kVertexY,
     "aperture radius about the z axis, mm", nullptr, true, "1/mm", "mm"},
    {7, "two-dimensional lens array", "lens array", "lenslet curvature, 1/mm (0 = plane)",
     "x of the centre of one lenslet, which anchors the grid, mm",
     "y of the centre of one lenslet, which anchors the grid, mm", "lenslet pitch along x, mm",
     "lenslet pitch along y, mm", true, "1/mm", "mm", "mm"},
    {8, "ellipsoid mirror", "ellipsoid",
     "distance of the first focus from the vertex toward -z, mm (0 = plane mirror)", kAxisX, kAxisY,
     "distance of the second focus from the vertex toward -z, mm", nullptr, false, "mm", "mm"},
    {9, "tilted spherical mirror", "tilted mirror", "curvature, 1/mm (0 is no usable mirror)",
     nullptr, nullptr, "tilt angle in the x-z plane, rad", "tilt angle in the y-z plane, rad",
     false, "1/mm", "rad", "rad"},
};

}  // namespace

bool IsKnownSurfaceType(int32_t code) {
  // The upper bound must equal the number of entries in kTypes, since it also guards the index in
  // SurfaceTypeOf.
  return code >= 1 && code <= 9;
}

const SurfaceType& SurfaceTypeOf(int32_t code) {
  // Code 7 gives index 6; codes 0 and 12 both give index 0.
  return kTypes[IsKnownSurfaceType(code) ? code - 1 : 0];
}

}  // namespace illumtrace::cli
