#pragma once

// The shapes of the refracting profiles as the layout and the lens edges measure
// them: a sphere's sag, the lens of a grid nearest to a point, the height of a
// point on a surface's profile.

#include "model/simulation_model.h"

namespace illumtrace::cli {

// The height of the point (x, y) on the profile of surface s, as the crossing
// height is measured.
double ProfileHeight(const SimulationModel& m, int s, double x, double y);

// The centre of the lens of a grid (pitch, one lens centred on `anchor`)
// nearest to u, as the lenticular sheet and the lens array choose it; the anchor
// itself when the pitch is 0 or not a number.
double NearestLens(double u, double pitch, double anchor);

// The sag of a sphere (or circle) of curvature c at distance^2 rho2 from its axis,
// on the vertex's half; not a number beyond its rim. 0 for a plane.
double SphereSag(double curv, double rho2);

}  // namespace illumtrace::cli
