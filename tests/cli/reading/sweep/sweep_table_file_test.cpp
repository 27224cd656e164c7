// A sweep's table read back from the bytes its writer gives: every row at the
// values of its cells with its figures and bounds, a sweep cut short by an
// interrupt too.
#include "cli/reading/sweep/sweep_table_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "cli/cli_test_support.h"
#include "cli/presenting/sweep/sweep_table.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {
namespace {

TEST(SweepTableFile, EveryRowComesBackAtItsCellsValuesWithItsFigures) {
  auto m = std::make_unique<SimulationModel>();
  m->NSURF = 1;
  m->NSET = 1;
  m->DIST[0] = 25;
  const SweepPlan plan = PlanSweep("", ParseCellRanges({"C3=1:2:2", "C4=10:30:3"}), *m);
  const SweepFigures figures = ChooseSweepFigures(Rectangle{24, 18, 0, 0}, std::nullopt);
  // All six variants, and the first four of them, as a stopped sweep leaves its table.
  for (const int64_t traced : {6, 4}) {
    SCOPED_TRACE(traced);
    std::vector<SweepRow> rows;
    for (int64_t v = 0; v < traced; ++v) {
      SweepRow row;
      row.variant = v;
      row.figures.assign(figures.columns.size(), 0.25 * v);
      row.censored.assign(figures.columns.size(), 0);
      row.figures[1] = NAN;
      // The field's width, measured to the map's edge in every other variant.
      row.censored[figures.IndexOf("field.width_mm")] = v % 2;
      rows.push_back(row);
    }
    testing::TempFolder folder;
    testing::WriteFile(folder / "sweep.csv", SweepCsv(plan, figures, rows));
    const SweepTable table =
        ReadSweepTable(folder.path().string(), "", *m, Rectangle{24, 18, 0, 0}, std::nullopt);
    ASSERT_EQ(table.plan.cells.size(), 2u);
    EXPECT_EQ(table.plan.cells[1].name, "C4");
    EXPECT_EQ(table.figures.Plotted().key, std::string("target.efficiency"));
    EXPECT_EQ(table.figures.columns, figures.columns);
    ASSERT_EQ(table.rows.size(), rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
      const std::vector<int> written = plan.ValueIndices(rows[r].variant);
      const std::vector<int> read = table.plan.ValueIndices(table.rows[r].variant);
      for (size_t c = 0; c < 2; ++c)
        EXPECT_EQ(table.plan.cells[c].values[read[c]], plan.cells[c].values[written[c]]);
      EXPECT_EQ(table.rows[r].figures[0], rows[r].figures[0]);
      EXPECT_TRUE(std::isnan(table.rows[r].figures[1]));
      EXPECT_EQ(table.rows[r].censored, rows[r].censored);
    }
  }
}

TEST(SweepTableFile, RefusesWhatNoSweepWrites) {
  auto m = std::make_unique<SimulationModel>();
  m->NSURF = 1;
  m->NSET = 1;
  const struct {
    const char* csv;
    const char* message;
  } kCases[] = {
      {"evaluation,C3,ratio\r\n1,2,0.5\r\n", "does not start with the heading 'variant'"},
      {"variant,ratio\r\n1,0.5\r\n", "sweeps 0 cells"},
      {"variant,C3,ratio\r\n1,2\r\n", "line 2 has 2 fields, not 3"},
      {"variant,C3,ratio\r\n1,2,half\r\n", "holds 'half' where a number belongs"},
      {"variant,A1,ratio\r\n1,2,0.5\r\n", "A1"},
      {"variant,C3,brightness\r\n1,2,0.5\r\n", "'brightness'"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.csv);
    testing::TempFolder folder;
    testing::WriteFile(folder / "sweep.csv", c.csv);
    try {
      ReadSweepTable(folder.path().string(), "", *m, std::nullopt, std::nullopt);
      ADD_FAILURE() << "read";
    } catch (const CommandError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace illumtrace::cli
