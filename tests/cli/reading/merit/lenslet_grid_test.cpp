// The lenslets of a lens array on IXY: which lie on the map, and which the
// light fills.
#include "cli/reading/merit/lenslet_grid.h"

#include <gtest/gtest.h>

#include <memory>

namespace illumtrace::cli {
namespace {

struct Cells {
  double values[kCells][kCells] = {};
};

TEST(LensletGridOf, OnlyALensArrayOfPitchesAboveZero) {
  auto m = std::make_unique<SimulationModel>();
  m->NSURF = 2;
  m->STYPE[1] = 7;
  m->PAR1[1] = 6;
  m->PAR2[1] = 4.5;
  m->DECX[1] = 1;
  m->STYPE[2] = 1;
  ASSERT_TRUE(LensletGridOf(*m, 1));
  EXPECT_EQ(LensletGridOf(*m, 1)->centreX, 1);
  EXPECT_FALSE(LensletGridOf(*m, 2)) << "a sphere";
  EXPECT_FALSE(LensletGridOf(*m, 3)) << "beyond NSURF";
  m->PAR2[1] = 0;
  EXPECT_FALSE(LensletGridOf(*m, 1)) << "no pitch along y";
}

TEST(FillOfLenslets, CountsTheLensletsWhoseCentreCellHoldsMoreThanHalfThePlateau) {
  // 10 mm lenslets centred on the axis, 1 mm cells: centres at -20 to 20 mm,
  // five each way, all on the map.
  const LensletGrid grid{10, 10, 0, 0};
  auto map = std::make_unique<Cells>();
  map->values[20][20] = 4;  // the axis's lenslet, at the plateau
  map->values[30][20] = 3;  // x 10 mm: above half of it
  map->values[10][20] = 2;  // x -10 mm: half, not above
  map->values[25][25] = 9;  // between lenslets: no centre there
  const ArrayFill fill = FillOfLenslets({map->values, 1}, grid, 4);
  EXPECT_EQ(fill.lenslets, 25);
  EXPECT_EQ(fill.lit, 2);
  // Shifted by half a pitch, the centres at +-25 mm fall off the map.
  EXPECT_EQ(FillOfLenslets({map->values, 1}, {10, 10, 5, 5}, 4).lenslets, 16);
}

}  // namespace
}  // namespace illumtrace::cli
