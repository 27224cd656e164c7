#include "cli/reading/layout/lens_edges.h"
#include "cli/reading/layout/lens_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "cli/reading/layout/layout_test_sheets.h"
#include "cli/reading/layout/lens_edge_warnings.h"
#include "cli/reading/layout/ray_reach.h"
#include "cli/reading/layout/train_layout.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {
namespace {

using testing::LampParameters;
using testing::ReadRows;
using testing::Row;

// Where two circles of curvatures c1 and c2 with their vertices on the axis at
// z = 0 and z = gap meet: the height of the crossing of the two circles in the
// plane through their common axis, from their centres' positions.
double CircleCrossing(double c1, double c2, double gap) {
  if (c2 == 0) {  // the front circle meets the plane z = gap
    const double r = 1 / c1;
    return std::sqrt(r * r - (gap - r) * (gap - r));
  }
  const double r1 = 1 / c1, r2 = 1 / c2;
  const double z1 = r1, z2 = gap + r2;
  const double z = (z1 + z2) / 2 + (r1 * r1 - r2 * r2) / (2 * (z2 - z1));
  return std::sqrt(r1 * r1 - (z - z1) * (z - z1));
}

// A lens of the given rows between the lamp (in air) and a target plane.
std::vector<SheetSurface> Lens(SheetSurface front, SheetSurface back) {
  return {Row(0, 0, 20), front, back, Row(1, 0, 0)};
}

TEST(LensEdges, FindsWhereTheTwoSurfacesOfALensCross) {
  struct Case {
    const char* name;
    std::vector<SheetSurface> rows;
    std::optional<double> crossing;  // nothing: no lens whose surfaces cross
    int profile = 1;                 // the surface whose profile sets the heights
  };
  // Rows: type, CURV, DIST, index behind, PAR1, PAR2.
  const Case cases[] = {
      {"biconvex, R 120, 10 mm thick", Lens(Row(1, 1.0 / 120, 10, 1.5), Row(1, -1.0 / 120, 50)),
       CircleCrossing(1.0 / 120, -1.0 / 120, 10)},
      {"plano-convex, curved side first", Lens(Row(1, 0.02, 5, 1.5), Row(1, 0, 50)),
       std::sqrt(2500 - 45.0 * 45)},
      {"plano-convex, plane first: heights on the back's profile",
       Lens(Row(1, 0, 5, 1.5), Row(1, -0.02, 50)), std::sqrt(2500 - 45.0 * 45), 2},
      {"meniscus thinning toward its edge", Lens(Row(1, 0.05, 3, 1.5), Row(1, 0.02, 50)),
       CircleCrossing(0.05, 0.02, 3)},
      {"aperture in front of a convex surface", Lens(Row(6, 0.02, 5, 1.5, 30), Row(1, 0, 50)),
       std::sqrt(2500 - 45.0 * 45)},
      {"cylinders curved in y-z", Lens(Row(4, 0.02, 4, 1.5), Row(4, -0.02, 50)),
       std::sqrt(2500 - 48.0 * 48)},
      {"lens array on a plate: within each lenslet",
       Lens(Row(7, 1.0 / 15, 3, 1.5, 6, 4.5), Row(1, 0, 50)), std::sqrt(225 - 12.0 * 12)},
      {"biconcave: thicker toward its edge", Lens(Row(1, -0.02, 2, 1.5), Row(1, 0.02, 50)), {}},
      {"the rim of the more curved surface comes first",
       Lens(Row(1, 0.1, 20, 1.5), Row(1, 0, 50)),
       {}},
      {"air between them, as around the lamp", Lens(Row(1, 0.05, 2, 1), Row(1, -0.05, 50)), {}},
      {"no gap on the axis", Lens(Row(1, 0.05, 0, 1.5), Row(1, -0.05, 50)), {}},
      {"a mirror behind", Lens(Row(1, 0.05, 2, 1.5), Row(2, -0.05, 50)), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SheetReading sheet = ReadRows(LampParameters(0.1, 0.3), c.rows);
    const std::vector<CrossingLens> lenses = FindCrossingLenses(*sheet.model);
    if (!c.crossing) {
      EXPECT_TRUE(lenses.empty());
      continue;
    }
    ASSERT_EQ(lenses.size(), 1u);
    EXPECT_EQ(lenses[0].front, 1);
    EXPECT_EQ(lenses[0].profile, c.profile);
    EXPECT_NEAR(lenses[0].crossingHeight, *c.crossing, 1e-9);
  }
}

TEST(LensEdges, CountsAMediumThatOnlyOneIndexColumnHolds) {
  std::vector<SheetSurface> rows = Lens(Row(1, 0.05, 2), Row(1, -0.05, 50));
  for (SheetSurface& row : rows) row.indices = {1, 1};
  rows[1].indices = {1, 1.5};
  EXPECT_EQ(FindCrossingLenses(*ReadRows(LampParameters(0.1, 0.3), rows).model).size(), 1u);
}

// A lamp 20 mm in front of a biconvex lens of R 20 mm, then a target plane. The
// lamp's fan of up to 0.45 rad fills the lens to about 11 mm from the axis:
// beyond the height where its surfaces cross when it is 2 mm thick (6.24 mm),
// short of it when it is 12 mm thick (14.28 mm).
std::vector<SheetSurface> FilledLens(double thickness) {
  std::vector<SheetSurface> rows = Lens(Row(1, 0.05, thickness, 1.5), Row(1, -0.05, 30));
  rows[1].name = "1 Lens front";
  rows[2].name = "Lens back";
  return rows;
}

TEST(LensEdges, WarnsWhereTheRunsRaysPassAboveTheCrossing) {
  const SheetReading sheet = ReadRows(LampParameters(0.1, 0.45), FilledLens(2));
  const std::vector<std::string> warnings = FindLensEdgeWarnings(sheet);
  ASSERT_EQ(warnings.size(), 1u);
  const std::vector<CrossingLens> lenses = FindCrossingLenses(*sheet.model);
  const RayReach reach = MeasureRayReach(*sheet.model, lenses);
  ASSERT_EQ(reach.lensHeights.size(), 1u);
  EXPECT_GT(reach.lensHeights[0], 8);
  EXPECT_EQ(warnings[0].find("surface 1 \"Lens front\" (row 21) and surface 2 \"Lens back\" "
                             "(row 22) cross 6.24 mm from the axis"),
            0u)
      << warnings[0];
  EXPECT_NE(warnings[0].find("meet them up to " + DecimalNumber(reach.lensHeights[0], 0.01)),
            std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[0].find("DIST in C21"), std::string::npos) << warnings[0];
}

TEST(LensEdges, KeepsQuietWhenTheLensIsThickEnoughOrAnApertureStopsTheRays) {
  const SheetParameters p = LampParameters(0.1, 0.45);
  EXPECT_TRUE(FindLensEdgeWarnings(ReadRows(p, FilledLens(12))).empty());
  std::vector<SheetSurface> stopped = FilledLens(2);
  stopped[0].dist = 10;
  stopped.insert(stopped.begin() + 1, Row(6, 0, 10, 1, 2));
  EXPECT_TRUE(FindLensEdgeWarnings(ReadRows(p, stopped)).empty());
}

// The edges as figures: the lens's thickness at its rays' height, with the
// warnings' rays, negative where the surfaces cross below them.
TEST(LensEdges, GiveTheThinnestEdgeAndTheCrossingsAsFigures) {
  const SheetParameters p = LampParameters(0.1, 0.45);
  struct Case {
    double thickness;
    int crossings;
    bool positive;
  };
  for (const Case& c : {Case{2, 1, false}, Case{12, 0, true}}) {
    SCOPED_TRACE(c.thickness);
    const SheetReading sheet = ReadRows(p, FilledLens(c.thickness));
    const LensFigures figures = MeasureLensFigures(sheet);
    ASSERT_EQ(figures.lenses.size(), 1u);
    const LensEdgeFigure& lens = figures.lenses[0];
    EXPECT_EQ(figures.crossings, c.crossings);
    EXPECT_EQ(lens.crossed, c.crossings == 1);
    EXPECT_EQ(figures.leastEdge > 0, c.positive);
    EXPECT_EQ(figures.leastEdge, lens.edge);
    // Two spheres of radius 20 mm, DIST apart: the edge at height h.
    const double sag = 20 - std::sqrt(400 - lens.rayHeight * lens.rayHeight);
    EXPECT_NEAR(lens.edge, c.thickness - 2 * sag, 1e-9);
    EXPECT_EQ(lens.name, "surfaces 1 \"Lens front\" and 2 \"Lens back\"");
  }
  const LensFigures none = MeasureLensFigures(ReadRows(p, Lens(Row(1, 0.05, 2), Row(1, -0.05, 30))));
  EXPECT_TRUE(none.lenses.empty()) << "no medium between the surfaces";
  EXPECT_TRUE(std::isnan(none.leastEdge));
}

TEST(LensEdges, TheRunsRaysReachAtLeastAsFarAsTheDrawnOnes) {
  // Skew rays, which the sections leave out, go higher than the drawn ones.
  const SheetReading sheet = ReadRows(LampParameters(0.1, 0.45), FilledLens(2));
  const TrainLayout layout = BuildTrainLayout(sheet, {});
  double drawn = 0;
  for (const LayoutSection& section : layout.sections) {
    for (const LayoutRay& ray : section.rays) {
      for (const RayLeg& leg : ray.legs) {
        const double h = std::hypot(leg.to.x, leg.to.y);
        EXPECT_LE(h, layout.runReach[leg.surface]) << "surface " << leg.surface;
        if (leg.surface == 1)
          drawn = std::max(drawn, h);
      }
    }
  }
  EXPECT_GT(layout.runReach[1], drawn);
}

TEST(LensEdges, TheLayoutMarksTheCrossingInBothSections) {
  const SheetReading sheet = ReadRows(LampParameters(0.1, 0.45), FilledLens(2));
  const TrainLayout layout = BuildTrainLayout(sheet, {});
  ASSERT_EQ(layout.lensEdges.size(), 1u);
  const double height = layout.lensEdges[0].lens.crossingHeight;
  const double z = 20 + layout.lensEdges[0].lens.crossingSag;
  EXPECT_NEAR(z, 21, 1e-9);
  for (const LayoutSection& section : layout.sections) {
    ASSERT_EQ(section.lensEdgeMarks.size(), 2u);
    for (const SectionPoint& mark : section.lensEdgeMarks) {
      EXPECT_NEAR(std::fabs(mark.h), height, 0.01);
      EXPECT_NEAR(mark.z, z, 0.01);
    }
  }
  const TrainLayout thick =
      BuildTrainLayout(ReadRows(LampParameters(0.1, 0.45), FilledLens(12)), {});
  EXPECT_TRUE(thick.lensEdges.empty());
  for (const LayoutSection& section : thick.sections) EXPECT_TRUE(section.lensEdgeMarks.empty());
}

TEST(LensEdges, ThinsTheLaunchPointsOfAHugeRun) {
  SheetParameters p = LampParameters(0.1, 0.45);
  p.azimuths = 100000;
  p.axialPositions = 100000;
  const SheetReading sheet = ReadRows(p, FilledLens(2));
  const RayReach reach = MeasureRayReach(*sheet.model, FindCrossingLenses(*sheet.model));
  EXPECT_EQ(reach.runLaunchPoints, int64_t{100000} * 100000);
  EXPECT_GE(reach.launchPoints, 2);
  EXPECT_LT(reach.launchPoints, reach.runLaunchPoints / 10000);
  EXPECT_GT(reach.lensHeights[0], 8);
}

}  // namespace
}  // namespace illumtrace::cli
