#include "fan/build_direction_fan.h"

#include <cmath>

namespace illumtrace {

namespace {

// Number of directions on a ring: floor(|FAN_DENS sin(theta)| + 0.5). A value that
// is not a number or lies outside the int32 range counts as an empty ring.
int32_t RingSize(int32_t density, double sinTheta) {
  const double size = std::floor(std::fabs(density * sinTheta) + 0.5);
  if (!(size >= -2147483648.0 && size <= 2147483647.0))
    return -1;
  return static_cast<int32_t>(size);
}

// Angle of a direction component over cos(theta); a ray toward -z has its angle
// moved past a quarter turn, by +pi for a positive component and -pi otherwise.
double DirectionAngle(double component, double cosTheta, double pi) {
  const double angle = std::atan(component / cosTheta);
  if (cosTheta > 0)
    return angle;
  return component > 0 ? angle + pi : angle - pi;
}

}  // namespace

void BuildDirectionFan(SimulationModel& m) {
  int32_t count = 0;
  for (int64_t b = 0; b <= m.FAN_NTH; ++b) {  // wide enough for FAN_NTH = int32 maximum
    const double theta = (m.FAN_TH1 - m.FAN_TH0) * b / m.FAN_NTH + m.FAN_TH0;
    const double sinTheta = std::sin(theta);
    const double cosTheta = std::cos(theta);
    const int32_t ringSize = RingSize(m.FAN_DENS, sinTheta);
    for (int32_t l = 0; l < ringSize; ++l) {
      const double phi = m.PI_VALUE * 2 * l / ringSize;
      const double dx = std::cos(phi) * sinTheta;
      const double dy = std::sin(phi) * sinTheta;
      if (count < kFanCapacity)
        ++count;
      m.FAN_U[count] = DirectionAngle(dx, cosTheta, m.PI_VALUE);
      m.FAN_V[count] = DirectionAngle(dy, cosTheta, m.PI_VALUE);
    }
  }
  m.FAN_N = count;
}

}  // namespace illumtrace
