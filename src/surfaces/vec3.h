#pragma once

namespace illumtrace {

// A direction or normal vector of one surface step.
struct Vec3 {
  double x;
  double y;
  double z;
};

}  // namespace illumtrace
