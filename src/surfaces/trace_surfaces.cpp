/*
 * Carries one ray through the surfaces in index order, picking each step by its code in STYPE.
 * Every step starts from the state the step before it left in the model, so surfaces can't be
 * skipped or reordered.
 */
#include "surfaces/trace_surfaces.h"

#include "surfaces/surface_steps.h"

namespace illumtrace {

void TraceSurfaces(SimulationModel& m) {
  m.RAY_OK = 1;
  TraceSurfaceRange(m, 1, m.NSURF);
}

void TraceSurfaceRange(SimulationModel& m, int first, int last) {
  // With first above last nothing runs, so a ray already on the last surface keeps its state.
  for (int s = first; s <= last; ++s) {
    switch (m.STYPE[s]) {
      case 1:
        RefractSphere(m, s);
        break;
      case 2:
        ReflectSphere(m, s);
        break;
      case 3:
        ReflectParaboloid(m, s);
        break;
      case 4:
        RefractCylinder(m, s);
        break;
      case 5:
        RefractLenticularSheet(m, s);
        break;
      case 6:
        RefractBehindAperture(m, s);
        break;
      case 7:
        RefractLensArray(m, s);
        break;
      case 8:
        ReflectEllipsoid(m, s);
        break;
      case 9:
        ReflectTiltedSphere(m, s);
        break;
      default:
        RefractSphere(m, s);
        break;
    }
  }
}

bool ReadsNoIndex(const SimulationModel& m, int s) {
  switch (m.STYPE[s]) {
    case 2:
    case 3:
    case 8:
    case 9:
      return true;
    default:
      return false;
  }
}

}  // namespace illumtrace
