#include "control/run_simulation.h"

#include <cmath>
#include <cstdio>

#include "fan/build_direction_fan.h"
#include "report/trace_source_point.h"

namespace illumtrace {

namespace {

void ClearAccumulators(SimulationModel& m) {
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      m.IXY[a][b] = 0;
      m.IUV[a][b] = 0;
      m.IUV_P[a][b] = 0;
    }
  }
  m.RAY_TOTAL = 0;
}

// Vertex positions in the frame of axial launch position i: surface 1 lies
// DIST[0] from the source's centre, and the samples step from the end of the
// source nearest to surface 1 away from it.
void PlaceVertices(SimulationModel& m, int i) {
  m.VZ[1] = (static_cast<double>(i) * m.SRC_L) / m.SRC_NZ + (m.DIST[0] - m.SRC_L * 0.5);
  for (int s = 2; s <= m.NSURF; ++s) m.VZ[s] = m.VZ[s - 1] + m.DIST[s - 1];
}

// Launch point at azimuth k on the source's mantle; the azimuths span 6.28 rad.
void PlaceLaunchPoint(SimulationModel& m, int k) {
  const double phi = (static_cast<double>(k) * 6.28) / m.SRC_NPHI;
  m.RX[0] = std::cos(phi) * m.SRC_R;
  m.RY[0] = std::sin(phi) * m.SRC_R;
}

}  // namespace

void RunSimulation(SimulationModel& m, const char* sheetPath, const char* reportPath,
                   const RunOptions& options) {
  m.PI_VALUE = 3.14159265358979;
  ReadInputSheet(m, sheetPath);
  BuildDirectionFan(m);
  ClearAccumulators(m);
  // The report exists, empty, from before the first ray until it is written.
  std::FILE* report = std::fopen(reportPath, "wb");
  const int64_t points = m.SRC_NZ > 0 && m.SRC_NPHI > 0 ? int64_t{m.SRC_NZ} * m.SRC_NPHI : 0;
  int64_t done = 0;
  for (int i = 0; i < m.SRC_NZ; ++i) {
    PlaceVertices(m, i);
    for (int k = 0; k < m.SRC_NPHI; ++k) {
      PlaceLaunchPoint(m, k);
      TraceSourcePoint(m);
      if (options.onLaunchPointDone) options.onLaunchPointDone(++done, points);
    }
  }
  WriteReport(m, report);
}

}  // namespace illumtrace
