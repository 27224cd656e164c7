#include "report/trace_source_point.h"

#include <cmath>

#include "report/histogram_cell.h"
#include "surfaces/trace_surfaces.h"

namespace illumtrace {

namespace {

bool InHistogram(int32_t cell) {
  return cell >= 0 && cell < kCells;
}

// Cosine between the ray's direction and the launch point's radial direction.
double RayWeight(const SimulationModel& m, double u, double v) {
  const double tanU = std::tan(u);
  const double tanV = std::tan(v);
  const double length = std::sqrt((tanU * tanU + 1) + tanV * tanV);
  const double radius = std::sqrt(m.RX[0] * m.RX[0] + m.RY[0] * m.RY[0]);
  return (tanU / length) * (m.RX[0] / radius) + (tanV / length) * (m.RY[0] / radius);
}

// Bins the ray on the last surface: IXY by landing point, IUV by final direction,
// IUV_P by final direction for the rays that land in the watched cell.
void BinRay(SimulationModel& m, double weight) {
  const int last = LastSurface(m);
  const int32_t ix = HistogramCell(m.RX[last], m.BIN_XY);
  const int32_t iy = HistogramCell(m.RY[last], m.BIN_XY);
  const int32_t iu = HistogramCell(m.RU[last], m.BIN_UV);
  const int32_t iv = HistogramCell(m.RV[last], m.BIN_UV);
  if (!InHistogram(ix) || !InHistogram(iy) || !InHistogram(iu) || !InHistogram(iv))
    m.RAY_OK = 0;
  if (m.RAY_OK == 1) {
    m.IXY[ix][iy] += weight;
    m.IUV[iu][iv] += weight;
    if (ix == m.P_I && iy == m.P_J)
      m.IUV_P[iu][iv] += weight;
  }
  m.RAY_TOTAL += weight;
}

}  // namespace

void TraceSourcePoint(SimulationModel& m) {
  m.RZ[0] = 0;
  for (int k = 0; k < m.NSET; ++k) {
    for (int s = 0; s <= m.NSURF; ++s) m.NCUR[s] = m.RIDX[k][s];
    for (int n = 1; n <= m.FAN_N; ++n) {
      m.RU[0] = m.FAN_U[n];
      m.RV[0] = m.FAN_V[n];
      const double weight = RayWeight(m, m.FAN_U[n], m.FAN_V[n]);
      if (weight < 0 || std::isnan(weight))
        continue;
      TraceSurfaces(m);
      BinRay(m, weight);
    }
  }
}

}  // namespace illumtrace
