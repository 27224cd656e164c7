/*
 * Follows a swept cell from its option text to the sheets of a sweep. A name and a range are
 * parsed first, without a model; SweepCell then checks the cell against the model, whose NSURF and
 * NSET decide how far the tables reach. PlanSweep joins the cells into a grid, numbers its
 * variants, and writes the values of a variant into the sheet. Malformed options raise UsageError,
 * while a well-formed range that does not suit the sheet raises CommandError.
 */
#include "cli/reading/sweep/swept_cell.h"

#include <gtest/gtest.h>

#include <memory>

#include "cli/reading/sweep/sweep_plan.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {
namespace {

TEST(SweptCell, ParsesSpreadsheetCellNames) {
  // Places count from 0, so row 23 is 22 and column C is 2. Letters count in base 26 with A as 1:
  // AD is 26 + 4 = 30, which makes 29.
  EXPECT_EQ(ParseCellName("C23"), (CellPlace{22, 2}));
  EXPECT_EQ(ParseCellName("c3"), (CellPlace{2, 2}));
  EXPECT_EQ(ParseCellName("AD120"), (CellPlace{119, 29}));
  EXPECT_EQ(ParseCellName("AA1"), (CellPlace{0, 26}));
  for (const char* bad :
       {"", "C", "23", "C0", "C05", "C2x", "3C", "C-1", "ABCD1", "C123456", "AAAAAAAAAAAAAAAA1"})
    EXPECT_EQ(ParseCellName(bad), std::nullopt) << bad;
}

TEST(SweptCell, ParsesRangesAndRefusesMalformedOnes) {
  const CellRange range = ParseCellRange("c23=10:40:4");
  EXPECT_EQ(range.name, "C23");
  EXPECT_EQ(range.place, (CellPlace{22, 2}));
  // Both ends are included, so four values from 10 to 40 lie (40 - 10) / 3 = 10 apart.
  EXPECT_EQ(RangeValues(range), (std::vector<double>{10, 20, 30, 40}));
  // The comparison is exact: adding 0.1 three times gives slightly more than 0.3 and would fail.
  EXPECT_EQ(RangeValues(ParseCellRange("C3=0.1:0.3:3")), (std::vector<double>{0.1, 0.2, 0.3}));
  EXPECT_EQ(RangeValues(ParseCellRange("C3=+1:-1e0:3")), (std::vector<double>{1, 0, -1}));
  // A single value is allowed when both ends are equal; 1:2:1 is refused below because one value
  // cannot reach both.
  EXPECT_EQ(RangeValues(ParseCellRange("C3=2:2:1")), (std::vector<double>{2}));
  for (const char* bad :
       {"C23", "C23=", "C23=1:2", "C23=1:2:3:4", "X=1:2:3", "C23=a:2:3", "C23=1:inf:3",
        "C23=nan:1:2", "C23=1:2:0", "C23=1:2:1", "C23=1:2:2.5", "C23=1:2:1000001", "C23=1 :2:3"})
    EXPECT_THROW(ParseCellRange(bad), UsageError) << bad;
  // A sweep takes one or two cells, and the same cell may not be given twice even with different
  // ranges.
  EXPECT_THROW(ParseCellRanges({}), UsageError);
  EXPECT_THROW(ParseCellRanges({"C3=1:2:2", "C3=1:3:2"}), UsageError);
  EXPECT_THROW(ParseCellRanges({"C3=1:2:2", "C4=1:2:2", "C5=1:2:2"}), UsageError);
  EXPECT_EQ(ParseCellRanges({"C3=1:2:2", "C4=1:3:2"}).size(), 2u);
}

// A sheet of 3 surfaces and 2 index columns: rows 20 to 23, columns B to J.
std::unique_ptr<SimulationModel> ThreeSurfacesTwoColumns() {
  auto m = std::make_unique<SimulationModel>();
  m->NSURF = 3;
  m->NSET = 2;
  return m;
}

TEST(SweptCell, SweepsOnlyCellsTheReaderReads) {
  const auto m = ThreeSurfacesTwoColumns();
  struct Case {
    const char* option;
    const char* refusal;  // empty: swept
  };
  // Whole-number cells are checked on the values the range yields: 1:4:3 gives 1, 2.5 and 4, and
  // 2.5 is refused. In C9 the 3e9 is whole but exceeds the largest 32-bit int, 2147483647.
  const Case cases[] = {
      {"C3=0.1:0.2:2", ""},   // FAN_TH0
      {"D13=1:3:3", ""},      // P_J
      {"B16=1:20:20", ""},    // NSET, a count
      {"C20=5:10:2", ""},     // DIST of the source row
      {"J23=1.4:1.6:3", ""},  // the last index cell read
      {"A21=1:2:2", "A21 is never read for this sheet: it is free for labels"},
      {"D3=1:2:2", "D3 is never read for this sheet: it is free for labels"},
      {"K21=1:2:2", "K21 is never read for this sheet: NSET = 2 ends the index columns at J"},
      {"C24=1:2:2", "C24 is never read for this sheet: NSURF = 3 ends the surface table at row 23"},
      {"AE1=1:2:2", "AE1 is never read for this sheet: it lies outside"},
      {"C121=1:2:2", "C121 is never read for this sheet: it lies outside"},
      {"C5=1:4:3", "C5 (FAN_DENS) is read as a whole number, and 2.5 is none"},
      {"F22=1:2.5:2", "F22 (STYPE of surface 2) is read as a whole number, and 2.5 is none"},
      {"C9=0:3e9:2", "C9 (SRC_NPHI) is read as a whole number, and 3000000000 is none"},
  };
  for (const Case& c : cases) {
    const CellRange range = ParseCellRange(c.option);
    if (*c.refusal == '\0') {
      EXPECT_NO_THROW(SweepCell(range, *m)) << c.option;
      continue;
    }
    try {
      SweepCell(range, *m);
      // Reached only when nothing was thrown, which would otherwise pass unnoticed.
      ADD_FAILURE() << c.option << " was not refused";
    } catch (const CommandError& error) {
      // Position 0 means the message has to begin with the refusal; more text may follow, but on
      // the same line.
      EXPECT_EQ(std::string(error.what()).find(c.refusal), 0u) << error.what();
      EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
    }
  }
  const SweptCell count = SweepCell(ParseCellRange("B15=1:5:5"), *m);
  EXPECT_EQ(count.conversion, Conversion::kInteger);
  EXPECT_EQ(count.meaning, "NSURF");
  EXPECT_EQ(count.texts, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  // Row 20 is the source, so row 22 is surface 2.
  EXPECT_EQ(SweepCell(ParseCellRange("I22=1.5:1.7:3"), *m).meaning, "index 1 behind surface 2");
}

// The last cell runs fastest: with three values in C4, variant 4 is 1 * 3 + 1, the second value of
// C3 and the second of C4, that is 2 and 20.
TEST(SweptCell, GridsRunThroughTheFirstCellSlowest) {
  const auto m = ThreeSurfacesTwoColumns();
  const SweepPlan plan = PlanSweep("x\r\n", ParseCellRanges({"C3=1:2:2", "C4=10:30:3"}), *m);
  ASSERT_EQ(plan.VariantCount(), 6);
  EXPECT_EQ(plan.ValueIndices(0), (std::vector<int>{0, 0}));
  EXPECT_EQ(plan.ValueIndices(2), (std::vector<int>{0, 2}));
  EXPECT_EQ(plan.ValueIndices(4), (std::vector<int>{1, 1}));
  // The sheet has one row, so an empty second row is added before rows 3 and 4, and two tabs in
  // each stand for the empty columns A and B.
  EXPECT_EQ(plan.VariantSheet(4), "x\r\n\r\n\t\t2\r\n\t\t20\r\n");
}

}  // namespace
}  // namespace illumtrace::cli
