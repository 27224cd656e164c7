#include "surfaces/refraction_core.h"

#include <cmath>

namespace illumtrace {

void RefractAtNormal(SimulationModel& m, int s, double tanU, double tanV, const Vec3& n) {
  // Incoming unit direction, toward +z whatever the recorded angles.
  const double w = std::sqrt(1 + tanU * tanU + tanV * tanV);
  const Vec3 d{-tanU / w, -tanV / w, 1 / w};

  // Incidence angle.
  const double incidence = std::acos(std::fabs(d.x * n.x + d.y * n.y + d.z * n.z));
  const double sinIncidence = std::sin(incidence);
  const double cosIncidence = std::cos(incidence);

  // Exit angle by Snell's law; an index of zero or less in front of the surface
  // turns the sign, bending the ray across the normal.
  double r = m.NCUR[s - 1] * sinIncidence / m.NCUR[s];
  if (!(m.NCUR[s - 1] > 0))
    r = -r;
  const double exitAngle = std::asin(r);
  const double sinExit = std::sin(exitAngle);
  const double cosExit = std::cos(exitAngle);

  // Chord between the unit directions before and after the surface: its length
  // and its direction. The second case also takes a not-a-number exit angle
  // (total internal reflection).
  double chordLength;
  Vec3 chord;
  if (incidence > exitAngle) {
    const double sinGap = sinIncidence - sinExit;
    const double cosGap = cosExit - cosIncidence;
    chordLength = std::sqrt(sinGap * sinGap + cosGap * cosGap);
    const double halfSumTan = std::tan((exitAngle + incidence) * 0.5);
    const double f = cosExit + halfSumTan * sinExit;
    chord = {f * n.x - d.x, f * n.y - d.y, f * n.z - d.z};
  } else {
    const double sinGap = sinExit - sinIncidence;
    const double cosGap = cosIncidence - cosExit;
    chordLength = std::sqrt(sinGap * sinGap + cosGap * cosGap);
    const double halfSumTan = std::tan((exitAngle + incidence) * 0.5);
    const double f = cosIncidence + halfSumTan * sinIncidence;
    chord = {d.x - f * n.x, d.y - f * n.y, d.z - f * n.z};
  }

  // New direction: the chord laid off from the incoming direction.
  const double chordNorm = std::sqrt(chord.x * chord.x + chord.y * chord.y + chord.z * chord.z);
  Vec3 e = d;
  if (chordNorm != 0) {
    e = {d.x + chord.x * chordLength / chordNorm, d.y + chord.y * chordLength / chordNorm,
         d.z + chord.z * chordLength / chordNorm};
  }

  // Output angles.
  m.RU[s] = -std::atan(e.x / e.z);
  m.RV[s] = -std::atan(e.y / e.z);
}

}  // namespace illumtrace
