/*
 * Measures points and depths on refracting profiles. ProfileHeight takes the distance from the
 * lens centre that NearestLens finds for the repeating types 5 and 7, and from the surface's own
 * decentre otherwise.
 */
#include "cli/reading/layout/profile_geometry.h"

#include <cmath>
#include <limits>

#include "cli/reading/sheets/surface_types.h"

namespace illumtrace::cli {

namespace {

constexpr int32_t kCylinderType = 4;
constexpr int32_t kLenticularType = 5;
constexpr int32_t kLensArrayType = 7;

}  // namespace

double SphereSag(double curv, double rho2) {
  if (curv == 0)
    return 0;
  // Negative past the rim: curvature 0.1 at rho2 = 121 gives 1 - 1.21, hence not a number.
  const double root = 1 - curv * curv * rho2;
  return root < 0 ? std::numeric_limits<double>::quiet_NaN() : curv * rho2 / (1 + std::sqrt(root));
}

double NearestLens(double u, double pitch, double anchor) {
  // The negated comparison also catches a pitch that is not a number.
  if (!(std::fabs(pitch) > 0) || !std::isfinite(pitch))
    return anchor;
  // With pitch 3 and anchor 0, u = 5 gives floor(2.17) = 2 and so the centre at 6.
  return std::floor((u - anchor) / pitch + 0.5) * pitch + anchor;
}

double ProfileHeight(const SimulationModel& m, int s, double x, double y) {
  switch (SurfaceTypeOf(m.STYPE[s]).code) {
    case kCylinderType:
      return std::fabs(y - m.DECY[s]);
    case kLenticularType:
      return std::fabs(y - NearestLens(y, m.PAR1[s], 0));
    case kLensArrayType:
      return std::hypot(x - NearestLens(x, m.PAR1[s], m.DECX[s]),
                        y - NearestLens(y, m.PAR2[s], m.DECY[s]));
    default:
      return std::hypot(x - m.DECX[s], y - m.DECY[s]);
  }
}

}  // namespace illumtrace::cli
