#include "cli/reading/merit/cone.h"

#include <algorithm>
#include <cmath>

#include "cli/shared/exit_status.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

constexpr double kQuarterTurn = 3.14159265358979 / 2;
// Steps across a cell that the cone's rim crosses.
constexpr int kRimSteps = 256;

std::optional<double> FiniteNumber(std::string_view text) {
  const std::optional<double> value = ParseNumberText<double>(text);
  if (!value || !std::isfinite(*value))
    return std::nullopt;
  return value;
}

// A cell's span along one axis, low to high.
struct Span {
  double low;
  double high;
};

Span CellSpan(double cellSize, int cell) {
  const double a = (cell - 20.5) * cellSize;
  const double b = (cell - 19.5) * cellSize;
  return {std::min(a, b), std::max(a, b)};
}

// The nearest and farthest magnitude of an angle within the span.
double Nearest(const Span& s) {
  return s.low <= 0 && s.high >= 0 ? 0 : std::min(std::fabs(s.low), std::fabs(s.high));
}
double Farthest(const Span& s) {
  return std::max(std::fabs(s.low), std::fabs(s.high));
}

bool Inside(double tanRim, double u, double v) {
  if (!(u < kQuarterTurn) || !(v < kQuarterTurn))
    return false;
  const double tu = std::tan(u);
  const double tv = std::tan(v);
  return tu * tu + tv * tv <= tanRim * tanRim;
}

// The share of a cell that the rim crosses, along `along` in even steps: at
// each, the length of the cell's `across` span within |B| <= atan(sqrt(tan²
// rim - tan² A)).
double ShareAcross(double tanRim, const Span& along, const Span& across) {
  double inside = 0;
  for (int step = 0; step < kRimSteps; ++step) {
    const double at = along.low + (step + 0.5) * ((along.high - along.low) / kRimSteps);
    if (!(std::fabs(at) < kQuarterTurn))
      continue;
    const double ta = std::tan(at);
    const double left = tanRim * tanRim - ta * ta;
    if (!(left >= 0))
      continue;
    const double reach = std::atan(std::sqrt(left));
    inside += std::max(0.0, std::min(across.high, reach) - std::max(across.low, -reach));
  }
  return inside / kRimSteps / (across.high - across.low);
}

}  // namespace

Cone ParseConeFNumber(std::string_view text) {
  std::string_view number = text;
  if (number.size() > 2 && (number[0] == 'f' || number[0] == 'F') && number[1] == '/')
    number.remove_prefix(2);
  const std::optional<double> f = FiniteNumber(number);
  if (!f || !(*f >= 0.5))
    throw UsageError("--cone '" + std::string(text) +
                     "': expected the projection lens's F-number, at least 0.5, e.g. f/2.4");
  return {std::asin(1 / (2 * *f)), *f};
}

Cone ParseConeDegrees(std::string_view text) {
  const std::optional<double> degrees = FiniteNumber(text);
  if (!degrees || !(*degrees > 0) || !(*degrees <= 90))
    throw UsageError("--cone-deg '" + std::string(text) +
                     "': expected the cone's half-angle in degrees, above 0 and at most 90");
  return {*degrees * (3.14159265358979 / 180), 0};
}

std::optional<Cone> ConeOf(const CommandLine& line) {
  const std::optional<std::string> f = line.Value(kConeOption);
  const std::optional<std::string> degrees = line.Value(kConeDegreesOption);
  if (f && degrees)
    throw UsageError("give the cone once: --cone F# or --cone-deg HALF_ANGLE");
  if (f)
    return ParseConeFNumber(*f);
  if (degrees)
    return ParseConeDegrees(*degrees);
  return std::nullopt;
}

std::string ConeText(const Cone& cone) {
  const std::string half =
      "half-angle " + ShortNumber(cone.halfAngle * (180 / 3.14159265358979), 4) + "\xc2\xb0";
  return cone.fNumber > 0 ? "f/" + ShortNumber(cone.fNumber, 6) + " (" + half + ")" : half;
}

void RefuseConeWithoutTrace(const CommandLine& line) {
  if (line.Value(kConeOption) || line.Value(kConeDegreesOption))
    throw UsageError(
        "the cone's figures need each ray's position and direction together, which a report "
        "does not hold: trace the sheet with 'illumtrace trace SHEET --cone F#'");
}

double CellShareInCone(const Cone& cone, double cellSize, int a, int b) {
  const double tanRim = std::tan(cone.halfAngle);
  const Span u = CellSpan(cellSize, a);
  const Span v = CellSpan(cellSize, b);
  if (Inside(tanRim, Farthest(u), Farthest(v)))
    return 1;
  if (!Inside(tanRim, Nearest(u), Nearest(v)) || !(u.high > u.low) || !(v.high > v.low))
    return 0;
  // The rim crosses the cell: the mean of the shares found across either axis,
  // so that a cell and its image across the diagonal hold the same.
  return (ShareAcross(tanRim, u, v) + ShareAcross(tanRim, v, u)) / 2;
}

void ConeLight::Add(const RayOutcome& ray) {
  if (!ray.binned)
    return;
  if (!sharesKnown_) {
    for (int a = 0; a < kCells; ++a) {
      for (int b = 0; b < kCells; ++b) shares_[a][b] = CellShareInCone(cone_, run_.BIN_UV, a, b);
    }
    sharesKnown_ = true;
  }
  cells_[ray.ix][ray.iy] += ray.weight * shares_[ray.iu][ray.iv];
}

}  // namespace illumtrace::cli
