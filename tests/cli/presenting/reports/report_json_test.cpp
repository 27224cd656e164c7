/*
 * Checks the JSON of one report and of a comparison of two by parsing the text back, so spacing
 * and key order do not matter. A small hand-filled report goes through FiguresOfReport, with or
 * without a target rectangle, and the figures then go with it to ReportJson or ComparisonJson. The
 * expected numbers follow from the few cells that are set.
 */
#include "cli/presenting/reports/report_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

namespace illumtrace::cli {
namespace {

using Json = nlohmann::json;

// The two IXY cells add up to RAY_PASSED, 3 + 1 = 4, and RAY_RATIO is 4 / 8. Keep them in step
// when changing one, since the tests read both the totals and the cells.
std::unique_ptr<ResultReport> TwoCellReport() {
  auto report = std::make_unique<ResultReport>();
  report->RAY_TOTAL = 8;
  report->RAY_PASSED = 4;
  report->RAY_RATIO = 0.5;
  report->BIN_XY = 1;
  report->BIN_UV = 0.01;
  report->P_I = 20;
  report->P_J = 21;
  report->IXY[20][20] = 3;
  report->IXY[30][20] = 1;
  report->IUV[20][20] = 4;
  return report;
}

TEST(ReportJson, EveryFigureNestedByItsKeyAndNullWhereNotANumber) {
  const auto report = TwoCellReport();
  const ReportFigures figures = FiguresOfReport(*report, Rectangle{2, 2, 0, 0});
  const Json json = Json::parse(ReportJson("runs/OUT_M.XLS", *report, figures, {"a-IXY.png"}));
  EXPECT_EQ(json["report"], "runs/OUT_M.XLS");
  EXPECT_EQ(json["total"], 8.0);
  EXPECT_EQ(json["ratio"], 0.5);
  EXPECT_EQ(json["watched_cell"], Json::array({20, 21}));
  EXPECT_EQ(json["target_mm"]["width"], 2.0);
  // The target reaches 1 mm either side of the centre, so it takes in cell [20][20] with its 3 but
  // not [30][20], 10 mm away.
  EXPECT_EQ(json["target"]["efficiency"], 3.0 / 8);
  EXPECT_EQ(json["target"]["nine_point"]["min_max"].type(), Json::value_t::number_float);
  EXPECT_EQ(json["field"]["uniformity"]["cv"], nullptr) << "no cell wholly in the central part";
  EXPECT_EQ(json["iuv_p"]["rms_spread_rad"], nullptr) << "IUV_P holds no ray";
  EXPECT_EQ(json["files"], Json::array({"a-IXY.png"}));
  size_t figuresFound = 0;
  // A key such as target.efficiency becomes the pointer /target/efficiency. A null figure still
  // counts as found, because contains asks only whether the key exists.
  for (const MeritFigure* figure : MeritFiguresFor(true)) {
    std::string pointer = "/";
    pointer += figure->key;
    std::replace(pointer.begin(), pointer.end(), '.', '/');
    figuresFound += json.contains(Json::json_pointer(pointer)) ? 1 : 0;
  }
  EXPECT_EQ(figuresFound, MeritFiguresFor(true).size());
  EXPECT_FALSE(json.contains("cone")) << "no cone, no figures of it";

  const Json plain = Json::parse(ReportJson("r", *report, FiguresOfReport(*report), {}));
  EXPECT_FALSE(plain.contains("target")) << "no target, no figures on it";
  EXPECT_FALSE(plain.contains("target_mm"));
}

// Light in every cell: the field reaches the map's edges, and its width and
// height are only bounds, which JSON keeps; the other figures stay numbers.
TEST(ReportJson, KeepsAFigureThatIsOnlyABoundAsOne) {
  auto report = std::make_unique<ResultReport>();
  report->RAY_TOTAL = 1681;
  report->RAY_PASSED = 1681;
  report->BIN_XY = 1;
  report->BIN_UV = 0.01;
  // 41 by 41 cells of weight 1 make up the 1681 rays, and 41 cells of 1 mm give the width expected
  // below.
  for (auto& column : report->IXY)
    for (double& cell : column) cell = 1;
  const Json json = Json::parse(ReportJson("r", *report, FiguresOfReport(*report), {}));
  EXPECT_EQ(json["field"]["width_mm"], Json({{"value", 41.0}, {"bound", "at_least"}}));
  EXPECT_EQ(json["field"]["height_mm"]["bound"], "at_least");
  EXPECT_EQ(json["field"]["centre_x_mm"], 0.0);
}

TEST(ComparisonJson, BothReportsTheirDifferencesAndTheVerdict) {
  const auto a = TwoCellReport();
  auto b = TwoCellReport();
  b->RAY_TOTAL = 10;
  const Json json = Json::parse(
      ComparisonJson("a", *a, FiguresOfReport(*a), "b", *b, FiguresOfReport(*b), "total", 1, {}));
  EXPECT_EQ(json["a"]["report"], "a");
  EXPECT_EQ(json["b"]["total"], 10.0);
  // The difference is the second report minus the first, 10 - 8.
  EXPECT_EQ(json["difference"]["total"], 2.0);
  EXPECT_EQ(json["difference"]["field"]["width_mm"], 0.0);
  EXPECT_EQ(json["normalise"], "total");
  EXPECT_EQ(json["same_bytes"], false);
  EXPECT_EQ(json["first_different_line"], 1);
  // With no differing line to name, nullopt comes out as null.
  EXPECT_EQ(Json::parse(ComparisonJson("a", *a, FiguresOfReport(*a), "a", *a, FiguresOfReport(*a),
                                       "none", std::nullopt, {}))["first_different_line"],
            nullptr);
}

}  // namespace
}  // namespace illumtrace::cli
