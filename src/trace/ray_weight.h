#pragma once

#include <cmath>

namespace illumtrace {

// The x and y components of a unit vector.
struct Transverse {
  double x;
  double y;
};

// The transverse part of a fan direction's unit vector (tanU, tanV, 1) / L, with
// L = sqrt((tanU^2 + 1) + tanV^2). It depends on the fan entry alone, so it can be
// computed once per run.
Transverse FanDirectionTransverse(double u, double v);

// The launch point's radial unit vector (x, y) / R, R = sqrt(x^2 + y^2). Not a number
// for a launch point on the axis.
Transverse RadialDirection(double x, double y);

// The ray's weight: the cosine between its fan direction and the launch point's
// radial direction.
inline double RayWeight(const Transverse& fanDirection, const Transverse& radial) {
  return fanDirection.x * radial.x + fanDirection.y * radial.y;
}

// A ray of negative or undefined weight is dropped: neither traced nor counted. A
// weight of 0 is traced and counted.
inline bool IsDropped(double weight) {
  return weight < 0 || std::isnan(weight);
}

}  // namespace illumtrace
