/*
 * Reflects unit direction vectors at a mirror's normal and stores the ray unfolded, its axial
 * position mirrored about the surface's vertex.
 */
#include "surfaces/mirror_core.h"

#include <cmath>

namespace illumtrace {

Vec3 MirrorIncomingDirection(double tu, double tv) {
  const double w = std::sqrt(tu * tu + 1 + tv * tv);
  return {-tu / w, -tv / w, 1 / w};
}

// With unit d and n on the same side, the result is d mirrored about n: (0.6, 0, 0.8) about (0, 0,
// 1) gives (-0.6, 0, 0.8).
Vec3 ReflectDirection(const Vec3& d, const Vec3& n) {
  // Incidence angle.
  const double incidence = std::acos(std::fabs(d.x * n.x + d.y * n.y + d.z * n.z));
  const double sinIncidence = std::sin(incidence);
  const double cosIncidence = std::cos(incidence);

  // Chord across the normal, and its length.
  const Vec3 chord{cosIncidence * n.x - d.x, cosIncidence * n.y - d.y, cosIncidence * n.z - d.z};
  const double chordNorm = std::sqrt(chord.x * chord.x + chord.y * chord.y + chord.z * chord.z);
  // At normal incidence the chord vanishes, and the division below would be 0/0.
  if (chordNorm == 0)
    return d;

  // Twice the chord laid off from d.
  return {d.x + chord.x * 2 * sinIncidence / chordNorm,
          d.y + chord.y * 2 * sinIncidence / chordNorm,
          d.z + chord.z * 2 * sinIncidence / chordNorm};
}

void RecordUnfolded(SimulationModel& m, int s, double z, const Vec3& e) {
  // A hit at z = 12 with the vertex at 10 is stored as 8.
  m.RZ[s] = 2 * m.VZ[s] - z;
  m.RU[s] = std::atan(e.x / e.z);
  m.RV[s] = std::atan(e.y / e.z);
}

}  // namespace illumtrace
