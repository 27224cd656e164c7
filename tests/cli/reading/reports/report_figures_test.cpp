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
#include "run/run_simulation.h"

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

using Edits = std::vector<std::pair<const char*, const char*>>;

// The figures on a panel (24 x 18 mm unless given) of the example sheet edited
// in a cell or two, traced with the server's code, and in the cone when given,
// measured as the run adds its rays.
ReportFigures FiguresOfExample(const Edits& edits, const std::optional<Cone>& cone = std::nullopt,
                               const Rectangle& panel = {24, 18, 0, 0}) {
  std::string sheet = ReadFile(ILLUMTRACE_TEST_DATA "/../examples/IN_FM.txt");
  for (const auto& [name, text] : edits) {
    const std::optional<CellPlace> place = ParseCellName(name);
    sheet = ReplaceCellText(sheet, place->row, place->column, text);
  }
  TempFolder folder;
  WriteFile(folder / "IN_FM.txt", sheet);
  auto m = std::make_unique<SimulationModel>();
  std::optional<ConeLight> light;
  RunOptions options;
  if (cone) {
    light.emplace(*cone, *m);
    options.onRayAdded = [&light](const RayOutcome& ray) { light->Add(ray); };
  }
  const std::string reportPath = folder / "OUT_M.XLS";
  EXPECT_EQ(RunSimulation(*m, (folder / "IN_FM.txt").c_str(), reportPath.c_str(), options),
            RunStatus::kCompleted);
  const auto report = std::make_unique<ResultReport>();
  ParseReport(ReadFile(reportPath), *report);
  TracedMeasures measures;
  measures.cone = light ? &*light : nullptr;
  return FiguresOfReport(*report, panel, measures);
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

// The projection lens accepts only the light in its cone: a lamp out of focus
// spreads the directions and loses there, and a cone that holds every binned
// direction takes all the light on the target.
TEST(ExampleInTheCone, ReadsWorseOutOfFocusAndAllOfTheTargetInAWideCone) {
  const Cone f24 = ParseConeFNumber("f/2.4");
  const ReportFigures example = FiguresOfExample({}, f24);
  const ReportFigures defocused = FiguresOfExample({{"C20", "12"}}, f24);
  EXPECT_GT(Figure(example, "target.cone_efficiency"),
            Figure(defocused, "target.cone_efficiency"));
  EXPECT_LT(Figure(example, "target.cone_efficiency"), Figure(example, "target.efficiency"));
  EXPECT_GT(Figure(example, "cone.efficiency"), Figure(example, "target.cone_efficiency"));

  const ReportFigures wide = FiguresOfExample({}, ParseConeDegrees("90"));
  EXPECT_EQ(Figure(wide, "target.cone_efficiency"), Figure(wide, "target.efficiency"));
  EXPECT_EQ(Figure(wide, "target.cone_share"), 1);
  EXPECT_EQ(Figure(wide, "target.efficiency"), Figure(example, "target.efficiency"))
      << "the cone changes no other figure";
}

// Redesigned for a 14.2 x 10.7 mm panel by the condenser alone (its radii, its
// thickness and the distance to the panel, C26, C27 and B26, B27), a design
// found for the most light on the panel trades angle for area: its rays spread
// wider than those of one found for the most light on the panel inside the
// cone. Judged by target.efficiency the first is best; in the cone it is not.
TEST(ExampleInTheCone, TheRedesignForTheSmallPanelIsNoLongerBestInTheCone) {
  const Cone f24 = ParseConeFNumber("f/2.4");
  const Rectangle panel{14.2, 10.7, 0, 0};
  const ReportFigures forArea = FiguresOfExample(
      {{"B26", "0.0201915"}, {"B27", "-0.007879"}, {"C26", "28.7525"}, {"C27", "51.678"}}, f24,
      panel);
  const ReportFigures forCone = FiguresOfExample(
      {{"B26", "0.0082658"}, {"B27", "-0.0152253"}, {"C26", "12.2119"}, {"C27", "72.21"}}, f24,
      panel);
  EXPECT_GT(Figure(forArea, "target.efficiency"), Figure(forCone, "target.efficiency") + 0.1);
  EXPECT_GT(Figure(forArea, "iuv.rms_spread_rad"), Figure(forCone, "iuv.rms_spread_rad"));
  EXPECT_LT(Figure(forArea, "target.cone_efficiency"), Figure(forCone, "target.cone_efficiency"));
}

}  // namespace
}  // namespace illumtrace::cli
