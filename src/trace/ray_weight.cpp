/*
 * Both functions scale by a full vector length, so the dot product of their results is a cosine;
 * the radial vector has no z part to add.
 */
#include "trace/ray_weight.h"

#include <cmath>

namespace illumtrace {

Transverse FanDirectionTransverse(double u, double v) {
  const double tanU = std::tan(u);
  const double tanV = std::tan(v);
  const double length = std::sqrt((tanU * tanU + 1) + tanV * tanV);
  return {tanU / length, tanV / length};
}

Transverse RadialDirection(double x, double y) {
  const double radius = std::sqrt(x * x + y * y);
  return {x / radius, y / radius};
}

}  // namespace illumtrace
