#include "cli/reading/layout/surface_profiles.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "cli/reading/layout/profile_geometry.h"
#include "cli/reading/layout/ray_paths.h"
#include "cli/reading/sheets/surface_types.h"

namespace illumtrace::cli {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kSpanSamples = 400;    // samples across a profile
constexpr int kLensSamples = 24;     // at least this many per lens of a lens grid
constexpr int kMostSamples = 20000;  // finer grids are drawn with their lenses merged
constexpr double kMargin = 1.05;     // a profile reaches a little beyond its outermost ray
// A stop reaches beyond its opening by at least half the opening and a tenth of
// the drawing's height.
constexpr double kStopWidening = 1.5;
constexpr double kStopReach = 0.1;

// How far the surface reaches from the axis: its outermost hit or the height
// the run's rays reach on it, whichever is farther, or the default.
double Reach(const std::vector<SectionPoint>& hits, double least, double height) {
  double reach = std::isfinite(least) ? least : 0;
  for (const SectionPoint& hit : hits) reach = std::max(reach, std::fabs(hit.h));
  return (reach > 0 ? reach : height) * kMargin;
}

// Whether the lenses of a grid of the pitch across [-reach, reach] are few
// enough to be drawn one by one.
bool ResolvesLenses(double reach, double pitch) {
  return std::fabs(pitch) > 0 && std::isfinite(pitch) &&
         2 * reach / std::fabs(pitch) <= kMostSamples / kLensSamples;
}

// The heights at which a profile over [-reach, reach] is sampled: an even grid
// no coarser than `step` (but of at most kMostSamples), and the given heights
// that lie inside.
std::vector<double> SampleHeights(double reach, double step, std::vector<double> marks) {
  if (!(reach > 0) || !std::isfinite(2 * reach))
    return {};
  const double evenStep = 2 * reach / kSpanSamples;
  const double spacing = std::max(std::min(evenStep, step), 2 * reach / kMostSamples);
  std::vector<double> heights;
  // A reach so small that its steps underflow to 0 (5e-324) takes the most.
  const double wanted = std::ceil(2 * reach / spacing);
  const int count = wanted >= 1 && wanted <= kMostSamples ? static_cast<int>(wanted) : kMostSamples;
  for (int i = 0; i <= count; ++i) heights.push_back(-reach + 2 * reach * i / count);
  for (const double mark : marks) {
    if (std::fabs(mark) <= reach)
      heights.push_back(mark);
  }
  std::sort(heights.begin(), heights.end());
  heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
  return heights;
}

// The curve z(h) at the heights, split where z is not a number.
std::vector<ProfileCurve> TraceCurve(const std::vector<double>& heights,
                                     const std::function<double(double)>& zAt) {
  std::vector<ProfileCurve> curves(1);
  for (const double h : heights) {
    const double z = zAt(h);
    if (std::isfinite(z)) {
      curves.back().push_back({z, h});
    } else if (!curves.back().empty()) {
      curves.emplace_back();
    }
  }
  std::erase_if(curves, [](const ProfileCurve& curve) { return curve.size() < 2; });
  return curves;
}

// The decentres of surface s across the section (along h) and along the other
// transverse axis, which the section cuts at 0.
struct Decentre {
  double across;
  double other;
};
Decentre DecentreOf(const SimulationModel& m, int s, Section section) {
  return section == Section::kYZ ? Decentre{m.DECY[s], m.DECX[s]} : Decentre{m.DECX[s], m.DECY[s]};
}

// A sphere (types 1, 2 and 6) of curvature CURV about its decentred axis.
std::vector<ProfileCurve> SphereCurves(const SimulationModel& m, int s, Section section,
                                       double vertexZ, double reach) {
  const Decentre d = DecentreOf(m, s, section);
  const double curv = m.CURV[s];
  std::vector<double> marks{d.across};
  if (curv != 0) {
    // The rim of the vertex's half, where the section cuts the sphere's equator.
    const double rim = std::sqrt(1 / (curv * curv) - d.other * d.other);
    marks.push_back(d.across - rim);
    marks.push_back(d.across + rim);
  }
  return TraceCurve(SampleHeights(reach, reach, marks), [&](double h) {
    return vertexZ + SphereSag(curv, (h - d.across) * (h - d.across) + d.other * d.other);
  });
}

// A cylinder curved in y-z (type 4), its vertex line at y = DECY; the lenticular
// sheet (type 5), cylinder lenses at pitch PAR1 with one centred on y = 0.
std::vector<ProfileCurve> CylinderCurves(const SimulationModel& m, int s, Section section,
                                         double vertexZ, double reach, bool lenticular) {
  const double curv = m.CURV[s];
  const double pitch = lenticular ? m.PAR1[s] : 0;
  const double lineY = lenticular ? 0 : m.DECY[s];
  auto zAt = [&](double y) {
    const double centre = NearestLens(y, pitch, lineY);
    return vertexZ + SphereSag(curv, (y - centre) * (y - centre));
  };
  if (section == Section::kXZ)  // flat along x, at the height y = 0 of the section
    return TraceCurve(SampleHeights(reach, reach, {}), [&](double) { return zAt(0); });
  std::vector<double> marks{lineY};
  double step = reach;
  if (lenticular && ResolvesLenses(reach, pitch)) {
    // Every lens's vertex and edge.
    const double half = std::fabs(pitch) / 2;
    step = half * 2 / kLensSamples;
    for (int k = 1; k * half <= reach + half; ++k) {
      marks.push_back(k * half);
      marks.push_back(-k * half);
    }
  }
  return TraceCurve(SampleHeights(reach, step, marks), zAt);
}

// The lens array (type 7): spherical lenslets at pitch PAR1 along x and PAR2
// along y, one centred on the decentre; the section cuts the row of lenslets
// nearest to its plane.
std::vector<ProfileCurve> LensArrayCurves(const SimulationModel& m, int s, Section section,
                                          double vertexZ, double reach) {
  const Decentre d = DecentreOf(m, s, section);
  const double pitch = section == Section::kYZ ? m.PAR2[s] : m.PAR1[s];
  const double otherPitch = section == Section::kYZ ? m.PAR1[s] : m.PAR2[s];
  const double otherOffset = NearestLens(0, otherPitch, d.other);
  std::vector<double> marks;
  double step = reach;
  if (ResolvesLenses(reach, pitch)) {
    const double size = std::fabs(pitch);
    step = size / kLensSamples;
    // Every lenslet's vertex and edge. The lenslets across the span are few, but
    // a far decentre leaves `first` anywhere, even infinite: counted, not
    // walked to.
    const double first = NearestLens(-reach, size, d.across);
    const int lenslets = static_cast<int>(std::ceil(2 * reach / size)) + 1;
    for (int k = 0; k <= lenslets && first + k * size <= reach + size; ++k) {
      marks.push_back(first + k * size);
      marks.push_back(first + (k + 0.5) * size);
    }
  }
  return TraceCurve(SampleHeights(reach, step, marks), [&](double h) {
    const double offset = h - NearestLens(h, pitch, d.across);
    return vertexZ + SphereSag(m.CURV[s], offset * offset + otherOffset * otherOffset);
  });
}

// The paraboloid (type 3): z = vertex - rho^2 / (4 F), F = |0.5 / CURV|, opening
// toward -z about its decentred axis.
std::vector<ProfileCurve> ParaboloidCurves(const SimulationModel& m, int s, Section section,
                                           double vertexZ, double reach) {
  const Decentre d = DecentreOf(m, s, section);
  const double halfCurvature = std::fabs(m.CURV[s]) * 0.5;
  return TraceCurve(SampleHeights(reach, reach, {d.across}), [&](double h) {
    return vertexZ - halfCurvature * ((h - d.across) * (h - d.across) + d.other * d.other);
  });
}

// The ellipsoid (type 8): semi-axes A = (PAR1 + CURV) / 2 along z and
// B = sqrt(PAR1 CURV) across, its centre A before the vertex. The section cuts
// an ellipse, traced by its angle t from the vertex (h = B' sin t, z = A' cos t)
// as far round as the hits reach, beyond the equator where backward rays meet it.
std::vector<ProfileCurve> EllipsoidCurves(const SimulationModel& m, int s, Section section,
                                          double vertexZ, const std::vector<SectionPoint>& hits,
                                          double least, double height) {
  if (m.CURV[s] == 0)
    return TraceCurve(SampleHeights(Reach(hits, least, height), height, {}),
                      [&](double) { return vertexZ; });
  const Decentre d = DecentreOf(m, s, section);
  const double a = (m.PAR1[s] + m.CURV[s]) * 0.5;
  const double b2 = m.PAR1[s] * m.CURV[s];
  const double cut = 1 - d.other * d.other / b2;
  if (!(b2 > 0) || !(cut > 0) || !std::isfinite(a))
    return {};
  const double across = std::sqrt(b2 * cut);
  const double along = a * std::sqrt(cut);
  const double centre = vertexZ - a;
  double reachAngle = 0;
  for (const SectionPoint& hit : hits)
    reachAngle = std::max(
        reachAngle, std::fabs(std::atan2((hit.h - d.across) / across, (hit.z - centre) / along)));
  if (hits.empty() && !(least > 0))
    reachAngle = std::asin(std::min(1.0, height / across));
  if (least > 0)
    reachAngle = std::max(reachAngle, std::asin(std::min(1.0, least / across)));
  reachAngle = std::min(reachAngle * kMargin, kPiValue);
  ProfileCurve curve;
  for (int i = -kSpanSamples / 2; i <= kSpanSamples / 2; ++i) {
    const double t = reachAngle * i / (kSpanSamples / 2);
    curve.push_back({centre + along * std::cos(t), d.across + across * std::sin(t)});
  }
  return {curve};
}

// The tilted mirror (type 9): the sphere through the pivot (0, 0, vertex) whose
// normal there leans by PAR1 in x-z and PAR2 in y-z, on the pivot's half.
std::vector<ProfileCurve> TiltedMirrorCurves(const SimulationModel& m, int s, Section section,
                                             double vertexZ, double reach) {
  if (m.CURV[s] == 0)
    return {};
  const double radius = 1 / m.CURV[s];
  const double sinX = std::sin(m.PAR1[s]);
  const double sinY = std::sin(m.PAR2[s]);
  const double centreZ = vertexZ + radius * std::sqrt(1 - sinX * sinX - sinY * sinY);
  const double centreAcross = -radius * (section == Section::kYZ ? sinY : sinX);
  const double centreOther = -radius * (section == Section::kYZ ? sinX : sinY);
  const double cut2 = radius * radius - centreOther * centreOther;
  const double side = radius < 0 ? 1 : -1;
  return TraceCurve(SampleHeights(reach, reach, {0}), [&](double h) {
    const double root = cut2 - (h - centreAcross) * (h - centreAcross);
    return root < 0 ? kNaN : centreZ + side * std::sqrt(root);
  });
}

// z of the curve, whose heights rise along it, at height h within its span,
// between its two points about h.
double CurveZAt(const ProfileCurve& curve, double h) {
  const auto above =
      std::lower_bound(curve.begin(), curve.end(), h,
                       [](const SectionPoint& p, double value) { return p.h < value; });
  if (above == curve.begin())
    return above->z;
  const auto below = above - 1;
  if (above == curve.end())
    return below->z;
  const double along = (h - below->h) / (above->h - below->h);
  return below->z + along * (above->z - below->z);
}

}  // namespace

SurfaceProfile ProfileSurface(const SimulationModel& m, int s, Section section, double vertexZ,
                              const std::vector<SectionPoint>& hits, double least, double height) {
  SurfaceProfile profile;
  profile.surface = s;
  profile.type = SurfaceTypeOf(m.STYPE[s]).code;
  profile.mirror = IsMirror(m.STYPE[s]);
  profile.vertexZ = vertexZ;
  const double reach = Reach(hits, least, height);
  switch (profile.type) {
    case 3:
      profile.curves = ParaboloidCurves(m, s, section, vertexZ, reach);
      break;
    case 4:
    case 5:
      profile.curves = CylinderCurves(m, s, section, vertexZ, reach, profile.type == 5);
      break;
    case 6: {
      const double opening = std::fabs(m.PAR1[s]);
      profile.opening = opening;
      profile.stopEdge = std::max({reach, opening * kStopWidening, opening + kStopReach * height});
      profile.curves = SphereCurves(m, s, section, vertexZ, std::min(reach, opening));
      break;
    }
    case 7:
      profile.curves = LensArrayCurves(m, s, section, vertexZ, reach);
      break;
    case 8:
      profile.curves = EllipsoidCurves(m, s, section, vertexZ, hits, least, height);
      break;
    case 9:
      profile.curves = TiltedMirrorCurves(m, s, section, vertexZ, reach);
      break;
    default:
      profile.curves = SphereCurves(m, s, section, vertexZ, reach);
      break;
  }
  if (profile.mirror) {
    for (const ProfileCurve& curve : profile.curves) {
      ProfileCurve image;
      for (const SectionPoint& point : curve) image.push_back({2 * vertexZ - point.z, point.h});
      profile.images.push_back(image);
    }
  }
  return profile;
}

std::vector<SectionPoint> ProfileCrossings(const SurfaceProfile& front,
                                           const SurfaceProfile& back) {
  std::vector<SectionPoint> crossings;
  for (const ProfileCurve& a : front.curves) {
    for (const ProfileCurve& b : back.curves) {
      const double low = std::max(a.front().h, b.front().h);
      const double high = std::min(a.back().h, b.back().h);
      std::vector<double> heights;
      for (const ProfileCurve* curve : {&a, &b}) {
        for (const SectionPoint& point : *curve) {
          if (point.h >= low && point.h <= high)
            heights.push_back(point.h);
        }
      }
      std::sort(heights.begin(), heights.end());
      heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
      // Where the gap between the two curves is 0, or changes its sign.
      double before = NAN;
      for (size_t i = 0; i < heights.size(); ++i) {
        const double h = heights[i];
        const double gap = CurveZAt(b, h) - CurveZAt(a, h);
        if (gap == 0) {
          crossings.push_back({CurveZAt(a, h), h});
        } else if (i > 0 && before != 0 && (gap < 0) != (before < 0)) {
          const double at = heights[i - 1] + (h - heights[i - 1]) * before / (before - gap);
          crossings.push_back({CurveZAt(a, at), at});
        }
        before = gap;
      }
    }
  }
  return crossings;
}

}  // namespace illumtrace::cli
