#include "cli/fan_count.h"

#include <cmath>

namespace illumtrace::cli {

FanSize CountFanDirections(const SimulationModel& m) {
  FanSize size;
  for (int64_t b = 0; b <= m.FAN_NTH; ++b) {
    const double theta = (m.FAN_TH1 - m.FAN_TH0) * b / m.FAN_NTH + m.FAN_TH0;
    // A ring holds floor(|FAN_DENS sin theta| + 0.5) directions; a size that is
    // not a number or beyond the int32 range makes an empty ring.
    const double ringSize = std::floor(std::fabs(m.FAN_DENS * std::sin(theta)) + 0.5);
    if (ringSize >= 1 && ringSize <= 2147483647.0) {
      size.directions += static_cast<int64_t>(ringSize);
      ++size.rings;
    }
  }
  return size;
}

}  // namespace illumtrace::cli
