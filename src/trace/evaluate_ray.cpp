/*
 * Turns the traced ray's state on the last surface into four histogram cells and a flag for the
 * accumulators.
 */
#include "trace/evaluate_ray.h"

#include "report/histogram_cell.h"

namespace illumtrace {

namespace {

bool InHistogram(int32_t cell) {
  return cell >= 0 && cell < kCells;
}

}  // namespace

RayOutcome EvaluateRay(SimulationModel& m, double weight) {
  const int last = LastSurface(m);
  const int32_t ix = HistogramCell(m.RX[last], m.BIN_XY);
  const int32_t iy = HistogramCell(m.RY[last], m.BIN_XY);
  const int32_t iu = HistogramCell(m.RU[last], m.BIN_UV);
  const int32_t iv = HistogramCell(m.RV[last], m.BIN_UV);
  // Tested before the casts to uint8_t, where a cell of 256 would wrap to 0 and pass as a valid
  // one.
  if (!InHistogram(ix) || !InHistogram(iy) || !InHistogram(iu) || !InHistogram(iv)) {
    m.RAY_OK = 0;
    // The weight is still handed back; the zero cells mean nothing while the flag is false.
    return {weight, 0, 0, 0, 0, false};
  }
  return {weight,
          static_cast<uint8_t>(ix),
          static_cast<uint8_t>(iy),
          static_cast<uint8_t>(iu),
          static_cast<uint8_t>(iv),
          m.RAY_OK == 1};
}

}  // namespace illumtrace
