#pragma once

// The projection lens's cone: the directions that a lens behind the last
// surface accepts, given as "--cone F#" (f/2.4) or "--cone-deg HALF_ANGLE", on
// every command that takes --target. The cone is a circle about the axis:
// a direction of final angles (U, V), tan U = dx/dz and tan V = dy/dz as the
// binning takes them, lies inside when tan²U + tan²V <= tan²(half-angle).

#include <optional>
#include <string>
#include <string_view>

#include "cli/shared/command_line.h"
#include "model/simulation_model.h"
#include "report/accumulate_ray.h"

namespace illumtrace::cli {

inline constexpr std::string_view kConeOption = "--cone";
inline constexpr std::string_view kConeDegreesOption = "--cone-deg";

struct Cone {
  double halfAngle = 0;  // rad, above 0 and at most a quarter turn
  double fNumber = 0;    // as given with --cone; 0 when given as an angle
};

// "f/2.4", "F/2.4" or "2.4": the half-angle asin(1 / (2 F#)), F# at least 0.5.
// Throws UsageError naming the option.
Cone ParseConeFNumber(std::string_view text);
// The half-angle in degrees, above 0 and at most 90. Throws UsageError.
Cone ParseConeDegrees(std::string_view text);

// The cone the command line gives, if any; both options at once are refused.
// Throws UsageError.
std::optional<Cone> ConeOf(const CommandLine& line);

// "f/2.4 (half-angle 11.98°)" or "half-angle 12°".
std::string ConeText(const Cone& cone);

// For a command that shows a report it did not trace: refuses --cone and
// --cone-deg in one line, as the report holds no ray's position and direction
// together. Throws UsageError.
void RefuseConeWithoutTrace(const CommandLine& line);

// The share of the area of direction cell (a, b), cells `cellSize` rad wide,
// that lies inside the cone: 0 to 1, exactly 1 for a cell wholly inside and 0
// for one wholly outside; a direction at a quarter turn or beyond lies outside.
double CellShareInCone(const Cone& cone, double cellSize, int a, int b);

// The light of the binned rays inside the cone, by position cell: each ray's
// weight times its direction cell's share inside the cone, added into the cell
// of IXY where it lands, ray by ray in the run's order of adding, so that a cone
// that holds every binned direction gives IXY itself, bit for bit. Fed by the
// run (RunOptions::onRayAdded); the run's model gives the cell size of IUV.
class ConeLight {
 public:
  ConeLight(const Cone& cone, const SimulationModel& run) : cone_(cone), run_(run) {}

  void Add(const RayOutcome& ray);

  const Cone& cone() const {
    return cone_;
  }
  const double (*Cells() const)[kCells] {
    return cells_;
  }

 private:
  Cone cone_;
  const SimulationModel& run_;
  bool sharesKnown_ = false;
  double shares_[kCells][kCells] = {};  // by direction cell
  double cells_[kCells][kCells] = {};   // by position cell
};

}  // namespace illumtrace::cli
