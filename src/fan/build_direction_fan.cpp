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

struct Ring {
  double sinTheta;
  double cosTheta;
  int32_t size;  // 0 or less: no direction
};

// Direction l of the ring, at azimuth 2 pi l / size from +x, into the entry.
void StoreDirection(SimulationModel& m, int32_t entry, const Ring& ring, int32_t l) {
  const double phi = m.PI_VALUE * 2 * l / ring.size;
  const double dx = std::cos(phi) * ring.sinTheta;
  const double dy = std::sin(phi) * ring.sinTheta;
  m.FAN_U[entry] = DirectionAngle(dx, ring.cosTheta, m.PI_VALUE);
  m.FAN_V[entry] = DirectionAngle(dy, ring.cosTheta, m.PI_VALUE);
}

// The fan's rings b = 0 to FAN_NTH, and where the ones that hold directions lie.
// A sheet may ask for two thousand million rings, most of them empty, so empty
// stretches are passed over in jumps that a bound on the change of the ring size
// from ring to ring proves safe.
class FanRings {
 public:
  explicit FanRings(const SimulationModel& m) : m_(m) {
    last_ = m.FAN_NTH;
    if (last_ >= 0 && !std::isfinite(Theta(last_)))
      last_ = LastFiniteRing();
  }

  // Rings beyond this one (-1 for none) hold no direction.
  int64_t Last() const {
    return last_;
  }

  Ring At(int64_t b) const {
    const double theta = Theta(b);
    const double sinTheta = std::sin(theta);
    return {sinTheta, std::cos(theta), RingSize(m_.FAN_DENS, sinTheta)};
  }

  // The first ring from b upward to Last() that holds directions; Last() + 1 for none.
  int64_t FirstFilledFrom(int64_t b) const {
    for (int64_t empty; b <= last_ && (empty = EmptyRingsAt(b)) > 0;) b += empty;
    return b <= last_ ? b : last_ + 1;
  }

  // The first ring from Last() downward to `lowest` that holds directions;
  // lowest - 1 for none.
  int64_t LastFilledDownTo(int64_t lowest) const {
    int64_t b = last_;
    for (int64_t empty; b >= lowest && (empty = EmptyRingsAt(b)) > 0;) b -= empty;
    return b >= lowest ? b : lowest - 1;
  }

 private:
  // The polar angle of ring b, in the fan's own order of operations.
  double Theta(int64_t b) const {
    return (m_.FAN_TH1 - m_.FAN_TH0) * b / m_.FAN_NTH + m_.FAN_TH0;
  }

  // The polar angle moves monotonically with b, so once it overflows (or is not a
  // number from ring 0 on) it stays so: the finite rings are 0 to some ring, found
  // by bisection. -1 when not even ring 0 is finite.
  int64_t LastFiniteRing() const {
    if (!std::isfinite(Theta(0)))
      return -1;
    int64_t finite = 0;
    int64_t infinite = m_.FAN_NTH;
    while (infinite - finite > 1) {
      const int64_t middle = finite + (infinite - finite) / 2;
      (std::isfinite(Theta(middle)) ? finite : infinite) = middle;
    }
    return finite;
  }

  // 0 when ring b holds directions. Otherwise the number of empty rings that start
  // at b on either side: ring b and those next to it that are sure to be empty too.
  // |FAN_DENS sin(theta)| stays below 0.5 on a ring that holds nothing; from ring
  // to ring it changes by at most |FAN_DENS| |FAN_TH1 - FAN_TH0| / FAN_NTH, give or
  // take the rounding of the polar angle and the sine, which `slack` bounds with a
  // wide margin.
  int64_t EmptyRingsAt(int64_t b) const {
    constexpr double kEmptyBelow = 0.5 - 0x1p-40;
    constexpr int64_t kAllRings = int64_t{1} << 32;
    const double sinTheta = std::sin(Theta(b));
    if (RingSize(m_.FAN_DENS, sinTheta) > 0)
      return 0;
    const double density = std::fabs(static_cast<double>(m_.FAN_DENS));
    const double span = std::fabs(m_.FAN_TH1 - m_.FAN_TH0);
    const double size = std::fabs(m_.FAN_DENS * sinTheta);
    const double slack = 0x1p-48 * (density * (span + std::fabs(m_.FAN_TH0) + 1) + 1);
    const double gap = kEmptyBelow - size - slack;
    if (!(gap > 0))
      return 1;  // near the edge of a filled stretch, or a size out of range
    const double perRing = density * span / m_.FAN_NTH;
    if (perRing == 0)
      return kAllRings;  // every ring alike
    const double rings = std::floor(gap / perRing);
    return rings < static_cast<double>(kAllRings) ? 1 + static_cast<int64_t>(rings) : kAllRings;
  }

  const SimulationModel& m_;
  int64_t last_;
};

}  // namespace

void BuildDirectionFan(SimulationModel& m) {
  const FanRings rings(m);
  int32_t count = 0;
  int64_t b = rings.FirstFilledFrom(0);
  for (; b <= rings.Last(); b = rings.FirstFilledFrom(b + 1)) {
    const Ring ring = rings.At(b);
    for (int32_t l = 0; l < ring.size && count < kFanCapacity; ++l)
      StoreDirection(m, ++count, ring, l);
    if (count == kFanCapacity)
      break;
  }
  if (count == kFanCapacity) {
    // Every direction beyond the 10000th lands in entry 10000 in turn, so the one
    // that stays there is the last generated: the last direction of the last ring
    // that holds any, which is ring b or one above it.
    const Ring ring = rings.At(rings.LastFilledDownTo(b));
    StoreDirection(m, kFanCapacity, ring, ring.size - 1);
  }
  m.FAN_N = count;
}

}  // namespace illumtrace
