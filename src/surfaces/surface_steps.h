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

// The slopes tan RU[s-1], tan RV[s-1] of the ray arriving at surface s.
struct Slopes {
  double tanU;
  double tanV;
};
Slopes IncomingSlopes(const SimulationModel& m, int s);

// Carries the ray from state s-1 straight to the vertex plane z = VZ[s], stores
// the crossing in RX[s], RY[s], RZ[s] and returns the slopes it arrived with.
Slopes TransferToVertexPlane(SimulationModel& m, int s);

// RefractSphere and RefractCylinder for a ray whose incoming slopes are already
// known: the surfaces that first test the crossing of their vertex plane (types 5,
// 6 and 7) refract with the slopes of that transfer instead of taking the
// tangents again.
void RefractSphereAt(SimulationModel& m, int s, const Slopes& slopes);
void RefractCylinderAt(SimulationModel& m, int s, const Slopes& slopes);

}  // namespace illumtrace
