// The table of figures of merit by key, and its figures on the example sheet
// against broken variants of it made here: the example must read better on the
// figures that tell a working integrator from a broken one.
#include "cli/reading/reports/report_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "cli/cli_test_support.h"
#include "cli/reading/sheets/cell_names.h"
#include "cli/reading/variants/cell_edit.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

TEST(MeritFigures, KeysAreUniqueAndNestWithoutClashing) {
  std::set<std::string> keys;
  for (const MeritFigure& figure : MeritFigures()) {
    const std::string key = figure.key;
    EXPECT_TRUE(keys.insert(key).second) << key << " twice";
    EXPECT_EQ(figure.needsTarget, key.starts_with("target.")) << key;
    EXPECT_LE(std::strlen(figure.description), 34u) << key << ": the text's column";
    EXPECT_EQ(FindMeritFigure(key), &figure);
  }
  // In JSON a key's dots nest it: no key may also be the group of another.
  for (const std::string& key : keys) {
    for (const std::string& other : keys)
      EXPECT_FALSE(other.starts_with(key + ".")) << key << " and " << other;
  }
  const FigureSources all{true, true, true, true};
  EXPECT_EQ(MeritFiguresFor(all).size(), MeritFigures().size());
  EXPECT_EQ(MeritFiguresFor(true).size(), MeritFigures().size() - 6) << "cone, lens and array";
  EXPECT_EQ(MeritFiguresFor(false).size(), MeritFigures().size() - 6 - 12);
  EXPECT_THROW(MeritFigureNamed("target.cone_share", true), UsageError) << "needs --cone";
  EXPECT_EQ(MeritFigureNamed("target.cone_share", all).needs, FigureNeeds::kCone);
  EXPECT_EQ(MeritFigureNamed("field.uniformity.cv", false).unit, FigureUnit::kRatio);
  EXPECT_THROW(MeritFigureNamed("target.efficiency", false), UsageError);
  EXPECT_THROW(MeritFigureNamed("fwhm-x", true), UsageError);
  EXPECT_EQ(FindMeritFigure("min-max"), nullptr) << "the bounded figures are gone";
}

TEST(FiguresOfReport, TargetFiguresAreNotANumberWithoutATarget) {
  auto report = std::make_unique<ResultReport>();
  report->RAY_TOTAL = 4;
  report->RAY_PASSED = 2;
  report->BIN_XY = 1;
  report->IXY[20][20] = 2;
  const ReportFigures plain = FiguresOfReport(*report);
  EXPECT_TRUE(std::isnan(FindMeritFigure("target.efficiency")->of(plain)));
  EXPECT_EQ(FindMeritFigure("passed")->of(plain), 2);
  const ReportFigures onTarget = FiguresOfReport(*report, Rectangle{1, 1, 0, 0});
  EXPECT_EQ(FindMeritFigure("target.efficiency")->of(onTarget), 0.5);
}

// The figures on a 24 x 18 mm panel of the example sheet edited in a cell or
// two, traced with the server's code.
ReportFigures FiguresOfExample(const std::vector<std::pair<const char*, const char*>>& edits) {
  std::string sheet = ReadFile(ILLUMTRACE_TEST_DATA "/../examples/IN_FM.txt");
  for (const auto& [name, text] : edits) {
    const std::optional<CellPlace> place = ParseCellName(name);
    sheet = ReplaceCellText(sheet, place->row, place->column, text);
  }
  TempFolder folder;
  WriteFile(folder / "IN_FM.txt", sheet);
  const auto report = std::make_unique<ResultReport>();
  ParseReport(testing::ReportOfRunSimulation(folder / "IN_FM.txt", folder), *report);
  return FiguresOfReport(*report, Rectangle{24, 18, 0, 0});
}

double Figure(const ReportFigures& figures, const char* key) {
  return FindMeritFigure(key)->of(figures);
}

TEST(ExampleVariants, ExampleReadsBetterThanItsBrokenVariants) {
  const ReportFigures example = FiguresOfExample({});
  // The second array made a plate: the picture is a round blob.
  const ReportFigures plate = FiguresOfExample({{"B25", "0"}, {"F25", "1"}});
  // The lamp 2 mm out of the reflector's focus.
  const ReportFigures defocused = FiguresOfExample({{"C20", "12"}});

  // The field of the fly's-eye integrator has the lenslets' 4:3 shape.
  EXPECT_NEAR(example.field.width, 24, 1.5);
  EXPECT_NEAR(example.field.height, 18, 1.5);
  EXPECT_NEAR(example.field.centreX, 0, 0.1);

  for (const ReportFigures* broken : {&plate, &defocused}) {
    SCOPED_TRACE(broken == &plate ? "second array a plate" : "lamp out of focus");
    for (const char* key : {"target.efficiency", "target.share_of_passed", "target.cells.min_max",
                            "field.uniformity.min_max"})
      EXPECT_GT(Figure(example, key), Figure(*broken, key)) << key;
    for (const char* key : {"target.spill", "target.cells.cv", "field.uniformity.cv"})
      EXPECT_LT(Figure(example, key), Figure(*broken, key)) << key;
  }
  // The blob spreads beyond the panel and is uneven on it.
  EXPECT_GT(Figure(example, "target.nine_point.min_max"),
            Figure(plate, "target.nine_point.min_max"));
  EXPECT_GT(plate.field.width, 28);
  // The transmitted ratio alone would prefer the plate.
  EXPECT_GT(Figure(plate, "ratio"), Figure(example, "ratio"));
}

}  // namespace
}  // namespace illumtrace::cli
