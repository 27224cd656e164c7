#include "cli/reading/layout/surface_profiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace illumtrace::cli {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
constexpr double kVertexZ = 50;
constexpr double kHeight = 10;  // no ray meets the surface: profiles span +-10.5 mm

struct Surface {
  int type;
  double curv, decx, decy, par1, par2;
};

std::unique_ptr<SimulationModel> ModelWith(const Surface& surface) {
  auto m = std::make_unique<SimulationModel>();
  m->PI_VALUE = kPiValue;
  m->NSURF = 1;
  m->STYPE[1] = surface.type;
  m->CURV[1] = surface.curv;
  m->DECX[1] = surface.decx;
  m->DECY[1] = surface.decy;
  m->PAR1[1] = surface.par1;
  m->PAR2[1] = surface.par2;
  return m;
}

SurfaceProfile Profile(const Surface& surface, Section section) {
  return ProfileSurface(*ModelWith(surface), 1, section, kVertexZ, {}, 0, kHeight);
}

// z of the curves at height h, interpolated; not a number where none reaches.
double ZAt(const std::vector<ProfileCurve>& curves, double h) {
  for (const ProfileCurve& curve : curves) {
    for (size_t i = 1; i < curve.size(); ++i) {
      const SectionPoint& a = curve[i - 1];
      const SectionPoint& b = curve[i];
      if ((a.h - h) * (b.h - h) <= 0 && a.h != b.h)
        return a.z + (b.z - a.z) * (h - a.h) / (b.h - a.h);
      if (a.h == h)
        return a.z;
    }
  }
  return kNone;
}

TEST(SurfaceProfiles, EachTypePassesThroughItsVertex) {
  struct Case {
    const char* name;
    Surface surface;
    double vertexHeight[2];  // in y-z and x-z; kNone where the section misses the vertex
  };
  const Case cases[] = {
      {"plane", {1, 0, 0, 0, 0, 0}, {0, 0}},
      {"sphere decentred in y", {1, 0.05, 0, -2, 0, 0}, {-2, kNone}},
      {"type code 42, a sphere", {42, -0.05, 1.5, 0, 0, 0}, {kNone, 1.5}},
      {"concave mirror", {2, -0.02, 0, 0, 0, 0}, {0, 0}},
      {"paraboloid decentred in x", {3, 0.1, 1, 0, 0, 0}, {kNone, 1}},
      {"cylinder with its vertex line at y = 1", {4, 0.1, 3, 1, 0, 0}, {1, kNone}},
      {"lenticular sheet", {5, 0.2, 0, 7, 2, 0}, {0, 0}},
      {"aperture", {6, 0.05, 0, 0, 5, 0}, {0, 0}},
      {"lens array anchored on x = 0.5", {7, 0.1, 0.5, 0, 2, 3}, {kNone, 0.5}},
      {"ellipsoid", {8, 10, 0, 0, 60, 0}, {0, 0}},
      {"tilted mirror", {9, -0.01, 0, 0, 0.1, 0.05}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 2; ++i) {
      const SurfaceProfile profile = Profile(c.surface, kSections[i]);
      EXPECT_EQ(profile.vertexZ, kVertexZ);
      ASSERT_FALSE(profile.curves.empty());
      if (!std::isnan(c.vertexHeight[i])) {
        EXPECT_NEAR(ZAt(profile.curves, c.vertexHeight[i]), kVertexZ, 1e-9) << "section " << i;
      }
    }
  }
}

TEST(SurfaceProfiles, EachTypeHasItsShape) {
  // Sphere of radius 20 bulging toward -z: sag 20 - sqrt(400 - 36) at 6 mm.
  EXPECT_NEAR(ZAt(Profile({1, 0.05, 0, 0, 0, 0}, Section::kXZ).curves, 6),
              kVertexZ + 20 - std::sqrt(364.0), 1e-3);
  // Paraboloid of focal length 5, opening toward -z: z = vertex - h^2 / 20.
  EXPECT_NEAR(ZAt(Profile({3, -0.1, 0, 0, 0, 0}, Section::kYZ).curves, 6), kVertexZ - 1.8, 1e-3);
  // Cylinder: curved in y-z, flat in x-z at the height of its vertex line.
  const Surface cylinder{4, 0.1, 0, 0, 0, 0};
  EXPECT_NEAR(ZAt(Profile(cylinder, Section::kYZ).curves, 6), kVertexZ + 10 - 8, 1e-3);
  EXPECT_EQ(ZAt(Profile(cylinder, Section::kXZ).curves, 6), kVertexZ);
  // Lenticular sheet of pitch 2: a lens vertex at every even y, whatever DECY.
  const SurfaceProfile sheet = Profile({5, 0.2, 0, 0.7, 2, 0}, Section::kYZ);
  for (const double y : {-8.0, -2.0, 4.0, 10.0}) EXPECT_NEAR(ZAt(sheet.curves, y), kVertexZ, 1e-9);
  EXPECT_GT(ZAt(sheet.curves, 1), kVertexZ + 0.1);
  // Lens array of pitch 2 along x from 0.5, 3 along y from 0: lenslet vertices.
  const Surface array{7, 0.1, 0.5, 0, 2, 3};
  for (const double x : {-7.5, -1.5, 4.5, 8.5})
    EXPECT_NEAR(ZAt(Profile(array, Section::kXZ).curves, x), kVertexZ, 1e-9);
  for (const double y : {-9.0, 3.0, 6.0})  // lenslets centred half a pitch off x = 0
    EXPECT_NEAR(ZAt(Profile(array, Section::kYZ).curves, y), kVertexZ + 0.1 * 0.25 / 2, 1e-4);
  // Tilted mirror: its slope at the pivot is the tilt.
  const SurfaceProfile tilted = Profile({9, -0.01, 0, 0, 0.1, 0}, Section::kXZ);
  EXPECT_NEAR((ZAt(tilted.curves, 0.01) - ZAt(tilted.curves, -0.01)) / 0.02, std::tan(0.1), 1e-4);
  // Ellipsoid with foci 10 and 60 before its vertex: B = sqrt(600) at the centre
  // 35 before the vertex, and the curve runs beyond it toward the far pole.
  const std::vector<SectionPoint> farHits{{kVertexZ - 60, 20}};
  const SurfaceProfile ellipsoid = ProfileSurface(*ModelWith({8, 10, 0, 0, 60, 0}), 1, Section::kXZ,
                                                  kVertexZ, farHits, 0, kHeight);
  double farthest = kVertexZ;
  for (const SectionPoint& point : ellipsoid.curves[0]) farthest = std::min(farthest, point.z);
  EXPECT_LT(farthest, kVertexZ - 60);
}

TEST(SurfaceProfiles, MirrorsHaveImagesAndAperturesAStop) {
  const SurfaceProfile mirror = Profile({3, 0.1, 0, 0, 0, 0}, Section::kXZ);
  EXPECT_TRUE(mirror.mirror);
  ASSERT_EQ(mirror.images.size(), mirror.curves.size());
  for (size_t i = 0; i < mirror.curves[0].size(); ++i) {
    EXPECT_EQ(mirror.images[0][i].z, 2 * kVertexZ - mirror.curves[0][i].z);
    EXPECT_EQ(mirror.images[0][i].h, mirror.curves[0][i].h);
  }
  // The mirror's back, +z at the vertex, lies to the right of the curve's run.
  const ProfileCurve& curve = mirror.curves[0];
  EXPECT_LT(curve.front().h, curve.back().h);

  const SurfaceProfile refracting = Profile({1, 0.05, 0, 0, 0, 0}, Section::kXZ);
  EXPECT_FALSE(refracting.mirror);
  EXPECT_TRUE(refracting.images.empty());
  EXPECT_FALSE(refracting.opening.has_value());

  // The opening of radius 3 (its sign does not count); the refracting surface
  // behind it across the opening only, the stop beyond the farthest ray.
  const std::vector<SectionPoint> hits{{kVertexZ, 4}, {kVertexZ, -6}};
  const SurfaceProfile aperture =
      ProfileSurface(*ModelWith({6, 0, 0, 0, -3, 0}), 1, Section::kYZ, kVertexZ, hits, 0, kHeight);
  ASSERT_TRUE(aperture.opening.has_value());
  EXPECT_EQ(*aperture.opening, 3);
  EXPECT_GE(aperture.stopEdge, 6);
  for (const ProfileCurve& piece : aperture.curves) {
    for (const SectionPoint& point : piece) EXPECT_LE(std::fabs(point.h), 3);
  }
}

TEST(SurfaceProfiles, UnusableSurfacesHaveNoCurve) {
  // A tilted mirror of CURV 0, and ellipsoid foci of opposite sign, are traced
  // as not a number: nothing to draw.
  EXPECT_TRUE(Profile({9, 0, 0, 0, 0.1, 0}, Section::kXZ).curves.empty());
  EXPECT_TRUE(Profile({8, 10, 0, 0, -60, 0}, Section::kXZ).curves.empty());
  // A sphere is drawn up to its radius, not beyond.
  for (const ProfileCurve& curve : Profile({1, 0.2, 0, 0, 0, 0}, Section::kXZ).curves) {
    for (const SectionPoint& point : curve) EXPECT_LE(std::fabs(point.h), 5 + 1e-9);
  }
}

}  // namespace
}  // namespace illumtrace::cli
