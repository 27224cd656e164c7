#pragma once

// The one record of all state, passed by reference to every stage of a run.

#include <cstdint>

namespace illumtrace {

// Capacities of the record's tables.
inline constexpr int kMaxSurfaces = 100;               // surfaces traced after the source row
inline constexpr int kSurfaceRows = kMaxSurfaces + 1;  // rows 0 (source) to 100
inline constexpr int kMaxIndexColumns = 20;            // refractive-index columns (passes)
inline constexpr int kFanCapacity = 10000;             // fan entries, numbered from 1
inline constexpr int kCells = 41;                      // histogram cells per axis, 0 to 40
inline constexpr int kCentreCell = 20;                 // the cell centred on zero

// The one record of all state: run parameters and surface table from the input
// sheet, the direction fan, the vertex positions of the current launch point, the
// state of the ray being traced and the accumulators of the result.
//
// Lengths are in mm, angles in rad. Ray state s is the point where the ray meets
// surface s and its direction after it; state 0 is the launch point and the fan
// direction. Between surfaces a ray with state s runs on
//   x(z) = RX[s] - (z - RZ[s]) tan RU[s],  y(z) = RY[s] - (z - RZ[s]) tan RV[s];
// a direction angle beyond PI_VALUE/2 in magnitude marks a ray travelling toward -z.
// After a mirror the state is recorded in the unfolded frame: z mirrored in the
// mirror's vertex plane, so the train always runs on toward +z.
//
// Every field starts at zero; nothing in it is allocated at run time.

// The value of pi that every run sets into PI_VALUE before it builds the fan.
inline constexpr double kPiValue = 3.14159265358979;

struct SimulationModel {
  // Constant and run parameters.
  double PI_VALUE = 0;   // kPiValue, set at the start of every run
  double FAN_TH0 = 0;    // first polar angle of the fan
  double FAN_TH1 = 0;    // last polar angle of the fan
  int32_t FAN_DENS = 0;  // ring density of the fan
  int32_t FAN_NTH = 0;   // number of polar steps of the fan
  double SRC_R = 0;      // radius of the cylindrical source
  double SRC_L = 0;      // length of the source along z
  int32_t SRC_NPHI = 0;  // azimuthal launch positions
  int32_t SRC_NZ = 0;    // axial launch positions
  double BIN_XY = 0;     // cell size of IXY, mm
  double BIN_UV = 0;     // cell size of IUV and IUV_P, rad
  int32_t P_I = 0;       // x cell of the IXY cell that IUV_P watches
  int32_t P_J = 0;       // y cell of that cell
  int32_t NSURF = 0;     // surfaces traced, at most 100
  int32_t NSET = 0;      // refractive-index columns (passes), at most 20

  // Surface table, rows 0 (the source) to NSURF.
  double CURV[kSurfaceRows] = {};                    // curvature; type 8: first focal distance
  double DIST[kSurfaceRows] = {};                    // axial distance to the next vertex
  double DECX[kSurfaceRows] = {};                    // x decentre
  double DECY[kSurfaceRows] = {};                    // y decentre
  int32_t STYPE[kSurfaceRows] = {};                  // surface type code
  double PAR1[kSurfaceRows] = {};                    // first auxiliary parameter of the type
  double PAR2[kSurfaceRows] = {};                    // second auxiliary parameter of the type
  double RIDX[kMaxIndexColumns][kSurfaceRows] = {};  // index behind surface s in pass k
  double NCUR[kSurfaceRows] = {};                    // indices of the current pass

  // Vertex positions of the current launch point's frame, s = 1 to NSURF.
  double VZ[kSurfaceRows] = {};

  // Ray state on every surface.
  double RX[kSurfaceRows] = {};
  double RY[kSurfaceRows] = {};
  double RZ[kSurfaceRows] = {};
  double RU[kSurfaceRows] = {};
  double RV[kSurfaceRows] = {};
  int32_t RAY_OK = 0;  // 1 while the current ray counts

  // Direction fan, entries 1 to FAN_N.
  double FAN_U[kFanCapacity + 1] = {};
  double FAN_V[kFanCapacity + 1] = {};
  int32_t FAN_N = 0;

  // Accumulators: first index the x-like axis (x or RU), second the y-like axis.
  double IXY[kCells][kCells] = {};
  double IUV[kCells][kCells] = {};
  double IUV_P[kCells][kCells] = {};
  double RAY_TOTAL = 0;   // weight of every traced ray
  double RAY_PASSED = 0;  // sum of all cells of IXY
  double RAY_RATIO = 0;   // RAY_PASSED / RAY_TOTAL
};

// The ray state index of the last surface. A negative surface count is traced as
// no surface at all, so the launch state is what gets binned.
inline int LastSurface(const SimulationModel& m) {
  return m.NSURF < 0 ? 0 : m.NSURF;
}

}  // namespace illumtrace
