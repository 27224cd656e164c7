#pragma once

#include "model/simulation_model.h"

namespace illumtrace {

// A ray's state on one surface: the point where it meets the surface and its
// direction after it, as entry s of RX, RY, RZ, RU and RV hold them.
struct RayState {
  double x;
  double y;
  double z;
  double u;
  double v;
};

inline RayState StateOn(const SimulationModel& m, int s) {
  return {m.RX[s], m.RY[s], m.RZ[s], m.RU[s], m.RV[s]};
}

inline void PutState(SimulationModel& m, int s, const RayState& state) {
  m.RX[s] = state.x;
  m.RY[s] = state.y;
  m.RZ[s] = state.z;
  m.RU[s] = state.u;
  m.RV[s] = state.v;
}

}  // namespace illumtrace
