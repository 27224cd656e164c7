#pragma once

#include "model/simulation_model.h"

namespace illumtrace {

// Vertex positions VZ[1] to VZ[NSURF] in the frame of axial launch position i:
// surface 1 lies DIST[0] from the source's centre, and the samples step from the
// end of the source nearest to surface 1 away from it.
void PlaceVertices(SimulationModel& m, int i);

// Launch point RX[0], RY[0] at azimuth k on the source's mantle; the SRC_NPHI
// azimuths span 6.28 rad from the +x side.
void PlaceLaunchPoint(SimulationModel& m, int k);

}  // namespace illumtrace
