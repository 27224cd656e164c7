/*
 * Checks the CSV text of the three histograms against a stored report, and the names of the files
 * written from them. The report is parsed into maps, and the CSV made from these is compared field
 * by field with the raw text of the same report, so a digit lost between parsing and writing shows
 * up.
 */
#include "cli/presenting/reports/histogram_csv.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_test_support.h"
#include "cli/presenting/reports/report_maps.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {
namespace {

// Keeps empty parts, so text that ends in the separator gives a last part of "". The separator
// must not be empty, or the search would never advance.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end = text.find(separator); end != std::string::npos;
       start = end + separator.size(), end = text.find(separator, start))
    parts.push_back(text.substr(start, end - start));
  parts.push_back(text.substr(start));
  return parts;
}

// The report's own fields, with their padding: IXY starts on line 6.
TEST(HistogramCsv, CellCentresThenTheReportsValues) {
  const std::string path = ILLUMTRACE_TEST_DATA "/fixtures/lamp-in-paraboloid.OUT_M.XLS";
  const std::string text = testing::ReadFile(path);
  auto report = std::make_unique<ResultReport>();
  ParseReport(text, *report);
  const std::vector<std::string> reportLines = Split(text, "\r\n");
  const auto maps = HeatMapsOf(*report);
  for (size_t histogram = 0; histogram < maps.size(); ++histogram) {
    SCOPED_TRACE(maps[histogram].name);
    const std::vector<std::string> rows = Split(HistogramCsv(maps[histogram]), "\r\n");
    ASSERT_EQ(rows.size(), 43u) << "41 rows after the heading, and nothing after the last CR LF";
    EXPECT_EQ(rows.back(), "");
    const std::vector<std::string> heading = Split(rows[0], ",");
    ASSERT_EQ(heading.size(), 42u);
    EXPECT_EQ(heading[0], histogram == 0 ? "y \\ x (mm)" : "v \\ u (rad)");
    const double cellSize = maps[histogram].histogram.cellSize;
    // Column 1 holds cell 0, whose centre lies 20 cells below the axis; cell 20, in column 21, is
    // centred on 0.
    EXPECT_EQ(std::stod(heading[1]), -20 * cellSize);
    EXPECT_EQ(heading[21], "0");
    for (int b = 0; b < kCells; ++b) {
      const std::vector<std::string> row = Split(rows[1 + b], ",");
      ASSERT_EQ(row.size(), 42u);
      EXPECT_NEAR(std::stod(row[0]), (b - 20) * cellSize, 1e-9 * cellSize);
      // A histogram takes 43 report lines, of which 41 are rows, so the rows start at index 5 for
      // IXY, 48 for IUV and 91 for IUV_P.
      const std::vector<std::string> fields = Split(reportLines[5 + 43 * histogram + b], "\t");
      for (int a = 0; a < kCells; ++a) {
        const std::string& field = fields[a];
        // Compared as text, not as numbers, so the digits must match exactly; the report's leading
        // spaces are dropped first.
        EXPECT_EQ(row[1 + a], field.substr(field.find_first_not_of(' '))) << a << " " << b;
      }
    }
  }
  EXPECT_EQ(Split(HistogramCsv(maps[0]), "\r\n")[1].substr(0, 4), "-30,") << "BIN_XY 1.5 mm";
}

TEST(WriteHistogramCsvFiles, NamesOneFilePerHistogram) {
  auto report = std::make_unique<ResultReport>();
  testing::TempFolder folder;
  const auto paths = WriteHistogramCsvFiles(folder / "run", HeatMapsOf(*report));
  EXPECT_EQ(paths, (std::vector<std::string>{folder / "run-IXY.csv", folder / "run-IUV.csv",
                                             folder / "run-IUV_P.csv"}));
  EXPECT_THROW(WriteHistogramCsvFiles("/nonexistent/run", HeatMapsOf(*report)), CommandError);
}

}  // namespace
}  // namespace illumtrace::cli
