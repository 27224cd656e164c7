#include "trace/trace_source_point.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "report/histogram_cell.h"

namespace illumtrace {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kUntouched = 7;  // RAY_OK before the call: only a traced ray changes it

// One launch point, one fan entry, one index column, no surface: the launch
// state is what gets binned. Cells of 1 mm and 0.1 rad.
std::unique_ptr<SimulationModel> OneRayModel(double x, double y, double u, double v) {
  auto m = std::make_unique<SimulationModel>();
  m->PI_VALUE = kPi;
  m->NSET = 1;
  m->RIDX[0][0] = 1;
  m->FAN_N = 1;
  m->FAN_U[1] = u;
  m->FAN_V[1] = v;
  m->RX[0] = x;
  m->RY[0] = y;
  m->BIN_XY = 1;
  m->BIN_UV = 0.1;
  m->P_I = 20;
  m->P_J = 20;
  m->RAY_OK = kUntouched;
  return m;
}

// A plane at z = 10 as surface 1, with the indices 1 before it and n behind it.
void AddPlane(SimulationModel& m, int type, double n) {
  m.NSURF = 1;
  m.STYPE[1] = type;
  m.VZ[1] = 10;
  m.RIDX[0][1] = n;
}

double Sum(const double (&cells)[kCells][kCells]) {
  double sum = 0;
  for (const auto& line : cells) {
    for (const double cell : line) sum += cell;
  }
  return sum;
}

struct WeightCase {
  const char* name;
  double x, y, u, v;
  bool traced;
  double weight;
};

// The weight is the cosine between (tan U, tan V, 1) and the launch point's
// radial direction: sin(theta) cos(phi - alpha) for a forward fan entry.
const WeightCase kWeightCases[] = {
    {"toward the axis from (5, 0): sin 0.5", 5, 0, 0.5, 0, true, std::sin(0.5)},
    {"across the radius from (0, 5): weight 0, traced and counted", 0, 5, 0.5, 0, true, 0},
    {"away from the axis from (-5, 0): dropped", -5, 0, 0.5, 0, false, 0},
    {"backward entry from (5, 0): dropped", 5, 0, std::atan(std::sin(2.0) / std::cos(2.0)) + kPi,
     -kPi, false, 0},
    {"launch point on the axis: not a number, dropped", 0, 0, 0.5, 0, false, 0},
    // (tanU / L) * (3 / 5) + (tanV / L) * (4 / 5) with L = sqrt((tanU^2 + 1) + tanV^2),
    // in this grouping; another grouping changes the last bits.
    {"skew entry from (3, 4), bit for bit", 3, 4, 0.3, 0.2, true, 0x1.4e01640673542p-2},
};

TEST(TraceSourcePoint, WeightsEachRayAndDropsNegativeAndUndefinedWeights) {
  for (const WeightCase& row : kWeightCases) {
    SCOPED_TRACE(row.name);
    auto m = OneRayModel(row.x, row.y, row.u, row.v);
    TraceSourcePoint(*m);
    if (row.traced) {
      EXPECT_NE(m->RAY_OK, kUntouched);
      EXPECT_EQ(m->RAY_TOTAL, row.weight);
    } else {
      EXPECT_EQ(m->RAY_OK, kUntouched);
      EXPECT_EQ(m->RAY_TOTAL, 0.0);
    }
  }
}

TEST(TraceSourcePoint, WithoutSurfacesBinsTheLaunchState) {
  auto m = OneRayModel(5, -2.2, 0.5, 0.23);
  TraceSourcePoint(*m);
  ASSERT_GT(m->RAY_TOTAL, 0);
  EXPECT_EQ(m->IXY[25][18], m->RAY_TOTAL);
  EXPECT_EQ(m->IUV[25][22], m->RAY_TOTAL);
  EXPECT_EQ(Sum(m->IXY), m->RAY_TOTAL);
  EXPECT_EQ(Sum(m->IUV), m->RAY_TOTAL);
  EXPECT_EQ(m->RZ[0], 0.0);
  EXPECT_EQ(m->RU[0], 0.5);
  EXPECT_EQ(m->RV[0], 0.23);
}

struct CellCase {
  double value;
  double cellSize;
  int32_t cell;
};

// A cell of size h spans (i - 20.5) h <= v < (i - 19.5) h. Values that are not
// numbers or whose cell does not fit an int32 give a negative cell.
const CellCase kCellCases[] = {
    {0, 1, 20},          {0.49, 1, 20}, {0.5, 1, 21},  {-0.5, 1, 20},  {-0.51, 1, 19},
    {-20.5, 1, 0},       {20.5, 1, 41}, {0.5, -1, 20}, {-0.5, -1, 21}, {2147483627, 1, INT_MAX},
    {2147483628, 1, -1}, {kNaN, 1, -1}, {kInf, 1, -1}, {-kInf, 1, -1}, {1e300, 1, -1},
    {-1e300, 1, -1},     {1, 0, -1},    {-1, 0, -1},   {0, 0, -1},     {1e-300, 1e-300, 21},
};

TEST(HistogramCell, RoundsToTheNearestCellAndGivesNegativeCellsForTheUndefined) {
  for (const CellCase& row : kCellCases) {
    const int32_t cell = HistogramCell(row.value, row.cellSize);
    if (row.cell < 0) {
      EXPECT_LT(cell, 0) << row.value << " / " << row.cellSize;
    } else {
      EXPECT_EQ(cell, row.cell) << row.value << " / " << row.cellSize;
    }
  }
}

struct BorderCase {
  const char* name;
  double x, u;
  double cellSizeUV;
  int xCell;  // -1: not binned
};

TEST(TraceSourcePoint, BinsOnlyRaysWhoseFourCellsLieInTheHistograms) {
  const BorderCase cases[] = {
      {"x -20.5 is the first cell", -20.5, -0.1, 0.1, 0},
      {"x 20.49 is the last cell", 20.49, 0.1, 0.1, 40},
      {"x 20.5 lies outside", 20.5, 0.1, 0.1, -1},
      {"an angle outside the histogram", 5, 0.3, 0.01, -1},
  };
  for (const BorderCase& row : cases) {
    SCOPED_TRACE(row.name);
    auto m = OneRayModel(row.x, 0, row.u, 0);
    m->BIN_UV = row.cellSizeUV;
    TraceSourcePoint(*m);
    ASSERT_GT(m->RAY_TOTAL, 0);
    if (row.xCell < 0) {
      EXPECT_EQ(m->RAY_OK, 0);
      EXPECT_EQ(Sum(m->IXY), 0.0);
      EXPECT_EQ(Sum(m->IUV), 0.0);
    } else {
      EXPECT_EQ(m->RAY_OK, 1);
      EXPECT_EQ(m->IXY[row.xCell][20], m->RAY_TOTAL);
    }
  }
}

TEST(TraceSourcePoint, WatchedCellCollectsTheDirectionsOfItsRaysOnly) {
  struct WatchCase {
    int32_t watchedX, watchedY;
    bool collects;
  };
  const WatchCase cases[] = {{25, 18, true},  {24, 18, false},          {25, 19, false},
                             {-1, 18, false}, {41, 18, false},          {25, -1, false},
                             {25, 41, false}, {INT_MIN, INT_MAX, false}};
  for (const WatchCase& row : cases) {
    SCOPED_TRACE(::testing::Message() << row.watchedX << "-" << row.watchedY);
    auto m = OneRayModel(5, -2.2, 0.5, 0.23);
    m->P_I = row.watchedX;
    m->P_J = row.watchedY;
    TraceSourcePoint(*m);
    ASSERT_GT(m->RAY_TOTAL, 0);
    EXPECT_EQ(m->IXY[25][18], m->RAY_TOTAL);
    EXPECT_EQ(Sum(m->IUV_P), row.collects ? m->RAY_TOTAL : 0.0);
    if (row.collects) {
      EXPECT_EQ(m->IUV_P[25][22], m->RAY_TOTAL);
    }
  }
}

// Three index columns behind a plane at z = 10: the ray from (5, 0) at U = 0.5
// lands at x = 5 - 10 tan 0.5 = -0.46 each time and leaves at asin(sin 0.5 / n):
// 0.5, 0.325 and 0.242 rad, cells 25, 23 and 22.
TEST(TraceSourcePoint, TracesEveryRayOncePerIndexColumnAndNeverClears) {
  auto single = OneRayModel(5, 0, 0.5, 0);
  AddPlane(*single, 1, 1);
  TraceSourcePoint(*single);
  const double weight = single->RAY_TOTAL;
  ASSERT_GT(weight, 0);

  auto m = OneRayModel(5, 0, 0.5, 0);
  AddPlane(*m, 1, 1);
  m->NSET = 3;
  const double indices[] = {1, 1.5, 2};
  for (int k = 0; k < 3; ++k) {
    m->RIDX[k][0] = 1;
    m->RIDX[k][1] = indices[k];
  }
  TraceSourcePoint(*m);
  EXPECT_EQ(m->RAY_TOTAL, 3 * weight);
  EXPECT_EQ(m->IXY[20][20], 3 * weight);
  EXPECT_EQ(m->IUV[25][20], weight);
  EXPECT_EQ(m->IUV[23][20], weight);
  EXPECT_EQ(m->IUV[22][20], weight);
  EXPECT_EQ(m->NCUR[1], 2.0);

  TraceSourcePoint(*m);
  EXPECT_DOUBLE_EQ(m->RAY_TOTAL, 6 * weight);
  EXPECT_EQ(m->IUV[23][20], 2 * weight);
}

TEST(TraceSourcePoint, WithoutPassesOrDirectionsOnlyResetsTheLaunchZ) {
  struct EmptyCase {
    int32_t passes, directions;
  };
  for (const EmptyCase row : {EmptyCase{0, 1}, EmptyCase{-1, 1}, EmptyCase{1, 0}}) {
    SCOPED_TRACE(::testing::Message() << row.passes << " passes, " << row.directions);
    auto m = OneRayModel(5, 0, 0.5, 0);
    m->NSET = row.passes;
    m->FAN_N = row.directions;
    m->RZ[0] = 3;
    m->NCUR[0] = 9;
    TraceSourcePoint(*m);
    EXPECT_EQ(m->RZ[0], 0.0);
    EXPECT_EQ(m->RAY_OK, kUntouched);
    EXPECT_EQ(m->RAY_TOTAL, 0.0);
    EXPECT_EQ(Sum(m->IXY), 0.0);
    if (row.passes < 1) {
      EXPECT_EQ(m->NCUR[0], 9.0);
    }
  }
}

// Both rays would land well inside the histograms: x about 4, U about 0.07.
TEST(TraceSourcePoint, BlockedAndUndefinedRaysCountInTheTotalOnly) {
  struct LostCase {
    const char* name;
    int type;
    double curv, radius;
  };
  const LostCase cases[] = {{"blocked by an aperture of radius 1", 6, 0, 1},
                            {"misses a sphere of radius 1", 1, 1, 0}};
  for (const LostCase& row : cases) {
    SCOPED_TRACE(row.name);
    auto m = OneRayModel(5, 0, 0.1, 0);
    AddPlane(*m, row.type, 1.5);
    m->CURV[1] = row.curv;
    m->PAR1[1] = row.radius;
    TraceSourcePoint(*m);
    EXPECT_NEAR(m->RAY_TOTAL, std::sin(0.1), 1e-15);
    EXPECT_EQ(m->RAY_OK, 0);
    EXPECT_EQ(Sum(m->IXY), 0.0);
    EXPECT_EQ(Sum(m->IUV), 0.0);
    EXPECT_EQ(Sum(m->IUV_P), 0.0);
  }
}

}  // namespace
}  // namespace illumtrace
