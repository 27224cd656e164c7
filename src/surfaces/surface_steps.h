#pragma once

#include "model/simulation_model.h"

namespace illumtrace {

// The surface steps. Each carries the ray from its state after surface s-1 onto
// surface s (1 <= s <= NSURF) and writes all five entries of state s. None reads
// or writes RAY_OK; a ray that misses or cannot pass leaves with not-a-number
// values that are traced on.

void RefractSphere(SimulationModel& m, int s);           // type 1, and every code outside 1 to 9
void ReflectSphere(SimulationModel& m, int s);           // type 2
void ReflectParaboloid(SimulationModel& m, int s);       // type 3
void RefractCylinder(SimulationModel& m, int s);         // type 4
void RefractLenticularSheet(SimulationModel& m, int s);  // type 5
void RefractBehindAperture(SimulationModel& m, int s);   // type 6
void RefractLensArray(SimulationModel& m, int s);        // type 7
void ReflectEllipsoid(SimulationModel& m, int s);        // type 8
void ReflectTiltedSphere(SimulationModel& m, int s);     // type 9

// Carries the ray from state s-1 straight to the vertex plane z = VZ[s] and
// stores the crossing in RX[s], RY[s], RZ[s].
void TransferToVertexPlane(SimulationModel& m, int s);

}  // namespace illumtrace
