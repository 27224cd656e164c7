#include "cli/reading/optimize/design_space.h"

#include <gtest/gtest.h>

#include <memory>

#include "cli/shared/exit_status.h"

namespace illumtrace::cli {
namespace {

// A sheet of one surface whose DIST (C21) the model holds as 7.
std::unique_ptr<SimulationModel> OneSurface() {
  auto m = std::make_unique<SimulationModel>();
  m->NSURF = 1;
  m->NSET = 1;
  m->DIST[1] = 7;
  return m;
}

TEST(DesignSpace, WritesEachValueAtItsCellsResolutionWithinTheBounds) {
  const auto m = OneSurface();
  const DesignSpace space = PlanDesignSpace("", {ParseVariedRange("C21=15:35")}, *m);
  ASSERT_EQ(space.cells.size(), 1u);
  EXPECT_EQ(space.cells[0].resolution, 1e-4);  // a power of ten at or below 20 mm / 100000
  struct Case {
    double design;
    const char* text;
  };
  const Case cases[] = {
      {25.873148756120987, "25.8731"},
      {25.87316, "25.8732"},
      {15.00001, "15"},
      {34.99999, "35"},
      {20, "20"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(space.TextsOf(space.Written({c.design})), std::vector<std::string>{c.text})
        << c.design;
  // The sheet's value lies below the bounds: the search starts at the lower one.
  EXPECT_EQ(space.start, std::vector<double>{15});
  ASSERT_EQ(space.ClippedStartNotes().size(), 1u);
  EXPECT_EQ(space.ClippedStartNotes()[0],
            "C21 (DIST of surface 1, unused after the last surface) is 7 in the sheet, below its "
            "bounds: the search starts at 15");
}

TEST(DesignSpace, KeepsTheSheetsOwnValueAsItIs) {
  auto m = OneSurface();
  m->DIST[1] = 20.123456789;
  const DesignSpace space = PlanDesignSpace("", {ParseVariedRange("C21=15:35")}, *m);
  EXPECT_EQ(space.Written(space.start), std::vector<double>{20.123456789});
  EXPECT_TRUE(space.ClippedStartNotes().empty());
  // The resolution of a wide range is a whole power of ten.
  const DesignSpace wide = PlanDesignSpace("", {ParseVariedRange("C21=0:3e6")}, *m);
  EXPECT_EQ(wide.TextsOf(wide.Written({1234567.891})), std::vector<std::string>{"1234570"});
}

TEST(DesignSpace, WritesTheVariedCellsIntoTheSheetsBytes) {
  const auto m = OneSurface();
  std::string sheet = "lamp\r\n";
  for (int row = 1; row < 20; ++row) sheet += "\r\n";
  sheet += "lens\t0.05\t5\r\n";
  const DesignSpace space = PlanDesignSpace(sheet, {ParseVariedRange("C21=1:10")}, *m);
  EXPECT_EQ(space.VariantSheet({"7.5"}), sheet.substr(0, sheet.size() - 3) + "7.5\r\n");
}

}  // namespace
}  // namespace illumtrace::cli
