// Variants that share the rays kept on a surface: each report must be the full
// run's, byte for byte, whichever cell the variants change, on one thread or
// several, and a sheet outside the declared variants is traced whole.
#include "cli/reading/variants/variant_tracer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "cli/cli_test_support.h"
#include "cli/reading/variants/cell_edit.h"

namespace illumtrace::cli {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// The example from 3 launch points: a paraboloid, two lens arrays, a condenser
// and the target, three index columns.
std::string SmallExample() {
  const std::string example =
      ReadFile(std::string(ILLUMTRACE_TEST_DATA) + "/../examples/IN_FM.txt");
  return ReplaceCellText(ReplaceCellText(example, 8, 2, "3"), 9, 2, "1");
}

std::string FullReport(const std::string& sheet, const TempFolder& folder) {
  WriteFile(folder / "variant.txt", sheet);
  return testing::ReportOfRunSimulation(folder / "variant.txt", folder);
}

struct Variants {
  const char* name;
  int row;  // the varied cell, from 0
  int column;
  std::vector<const char*> values;
  const char* note;  // what the tracer keeps
};

TEST(VariantTracer, VariantsTracedOnFromKeptRaysGiveTheirFullRunsReports) {
  const std::vector<Variants> cases{
      {"condenser to target (C27)", 26, 2, {"113.4", "100", "125.5"}, "rays kept on surface 7 ("},
      {"condenser front curvature (B26)", 25, 1, {"0.009", "0.007"}, "rays kept on surface 5 ("},
      {"array gap (C23)", 22, 2, {"25", "21"}, "rays kept on surface 3 ("},
      {"cell size of IXY (C11)", 10, 2, {"0.5", "1.5"}, "rays kept on surface 8 ("},
      {"watched cell (D13)", 12, 3, {"21", "19"}, "rays kept on surface 8 ("},
      {"reflector curvature (B21)",
       20,
       1,
       {"0.05", "0.045"},
       "full traces: the variants change the first surface or the launch"},
  };
  TempFolder folder;
  const std::string example = SmallExample();
  for (const Variants& variants : cases) {
    SCOPED_TRACE(variants.name);
    std::vector<std::string> sheets;
    for (const char* value : variants.values)
      sheets.push_back(ReplaceCellText(example, variants.row, variants.column, value));
    // Last, a sheet outside the declared variants: another array gap.
    sheets.push_back(ReplaceCellText(sheets[0], 22, 2, "23"));
    std::vector<std::string> fullReports;
    for (const std::string& sheet : sheets) fullReports.push_back(FullReport(sheet, folder));
    for (const unsigned threads : {1u, 4u}) {
      SCOPED_TRACE(threads);
      VariantTracer tracer(threads);
      const std::vector<std::string> declared(sheets.begin(), sheets.end() - 1);
      EXPECT_EQ(tracer.ShareRaysOf(declared).find(variants.note), 0u) << tracer.SharingNote();
      // The first variant comes again after the outsider, one by one, then all
      // in turn, overlapped but for the outsider.
      const std::vector<size_t> order{0, 1, sheets.size() - 1, 0};
      for (const size_t i : order) EXPECT_EQ(tracer.Trace(sheets[i]), fullReports[i]) << i;
      std::vector<std::string> inTurn;
      std::vector<std::string> expected;
      for (const size_t i : order) {
        inTurn.push_back(sheets[i]);
        expected.push_back(fullReports[i]);
      }
      std::vector<std::string> reports;
      EXPECT_TRUE(tracer.TraceInTurn(inTurn, [&](size_t index, const std::string& report) {
        EXPECT_EQ(index, reports.size());
        reports.push_back(report);
        return true;
      }));
      EXPECT_EQ(reports, expected);
    }
  }
}

// Sheets traced in turn stop where the taker of their reports says so, and
// progress comes for each sheet in order, its launch points all done.
TEST(VariantTracer, SheetsInTurnStopWhereTheTakerSays) {
  std::vector<std::string> sheets;
  for (const char* distance : {"100", "105", "110", "115", "120"})
    sheets.push_back(ReplaceCellText(SmallExample(), 26, 2, distance));
  VariantTracer tracer(4);
  tracer.ShareRaysOf(sheets);
  std::vector<size_t> taken;
  std::vector<std::pair<size_t, int64_t>> progress;
  EXPECT_TRUE(tracer.TraceInTurn(
      sheets,
      [&](size_t index, const std::string&) {
        taken.push_back(index);
        return index < 2;
      },
      [&](size_t index, int64_t done, int64_t total) {
        EXPECT_EQ(total, 3);
        progress.emplace_back(index, done);
      }));
  EXPECT_EQ(taken, (std::vector<size_t>{0, 1, 2}));
  ASSERT_GE(progress.size(), 9u);
  for (size_t i = 0; i < 9; ++i)
    EXPECT_EQ(progress[i], std::make_pair(i / 3, static_cast<int64_t>(i % 3 + 1)));

  // A taker that throws (a report that cannot be written) ends the turn with
  // its error, and the tracer traces on as before.
  EXPECT_THROW(tracer.TraceInTurn(sheets,
                                  [](size_t index, const std::string&) {
                                    if (index == 1)
                                      throw std::runtime_error("disk full");
                                    return true;
                                  }),
               std::runtime_error);
  TempFolder folder;
  EXPECT_EQ(tracer.Trace(sheets[4]), FullReport(sheets[4], folder));
}

// A cone's light, measured ray by ray as the rays are added, is the same from
// variants traced on from kept rays, in turn, as from their full runs.
TEST(VariantTracer, VariantsTracedOnFromKeptRaysMeasureTheFullRunsConeLight) {
  const Cone cone{.halfAngle = 0.05};
  std::vector<std::string> sheets;
  for (const char* distance : {"100", "113.4", "120"})
    sheets.push_back(ReplaceCellText(SmallExample(), 26, 2, distance));
  VariantTracer full(3, cone);
  std::vector<std::vector<double>> fullLight;
  for (const std::string& sheet : sheets) {
    ASSERT_TRUE(full.Trace(sheet));
    const auto* cells = full.LastConeLight()->Cells();
    fullLight.emplace_back(&cells[0][0], &cells[0][0] + kCells * kCells);
  }
  VariantTracer shared(3, cone);
  EXPECT_EQ(shared.ShareRaysOf(sheets).find("rays kept on surface 7 ("), 0u);
  std::vector<std::vector<double>> sharedLight;
  shared.TraceInTurn(sheets, [&](size_t, const std::string&) {
    const auto* cells = shared.LastConeLight()->Cells();
    sharedLight.emplace_back(&cells[0][0], &cells[0][0] + kCells * kCells);
    return true;
  });
  EXPECT_EQ(sharedLight, fullLight);
  EXPECT_NE(fullLight[0], fullLight[2]);
}

// The rays are kept behind an aperture that blocks some of them: the blocked
// ones stay blocked through the variants' later surfaces.
TEST(VariantTracer, RaysKeptBehindAnApertureStayBlocked) {
  TempFolder folder;
  // The target (surface 8, row 27) becomes an aperture of 8 mm radius 10 mm in
  // front of a screen, surface 9, whose curvature the variants change.
  std::string sheet = ReplaceCellText(SmallExample(), 14, 1, "9");
  for (const auto& [column, text] :
       std::vector<std::pair<int, const char*>>{{2, "10"}, {5, "6"}, {6, "8"}})
    sheet = ReplaceCellText(sheet, 27, column, text);
  const char* screen[] = {"9 Screen", "0", "0", "0", "0", "1", "0", "0", "1", "1", "1"};
  for (int column = 0; column < 11; ++column)
    sheet = ReplaceCellText(sheet, 28, column, screen[column]);
  std::vector<std::string> sheets;
  for (const char* curvature : {"0", "0.02", "-0.03"})
    sheets.push_back(ReplaceCellText(sheet, 28, 1, curvature));
  VariantTracer tracer(3);
  EXPECT_EQ(tracer.ShareRaysOf(sheets).find("rays kept on surface 8 ("), 0u);
  for (const std::string& variant : sheets) {
    const std::string full = FullReport(variant, folder);
    // The aperture loses a part of the launched weight.
    ASSERT_NE(full, FullReport(ReplaceCellText(variant, 27, 6, "100"), folder));
    EXPECT_EQ(tracer.Trace(variant), full);
  }
}

}  // namespace
}  // namespace illumtrace::cli
