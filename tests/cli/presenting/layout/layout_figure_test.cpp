/*
 * Draws train layouts to PNG, SVG and PDF and checks the start or content of each file. Sheets
 * read from the example or built row by row go through BuildTrainLayout into ExpectFigures.
 * Parsing the SVG needs xmllint, so a test without it still draws everything and then reports
 * itself as skipped.
 */
#include "cli/presenting/layout/layout_figure.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/reading/layout/layout_test_sheets.h"

namespace illumtrace::cli {
namespace {

using testing::LampParameters;
using testing::ReadRows;
using testing::Row;

bool HaveXmllint() {
  // The shell's "command -v" exits with 0 only if it finds the program; its output is discarded.
  return std::system("command -v xmllint >/dev/null 2>&1") == 0;
}

// Draws the layout onto all three formats and checks each file's kind; the SVG
// must be well-formed XML.
void ExpectFigures(const TrainLayout& layout) {
  testing::TempFolder folder;
  const FigureFile files[] = {{folder / "fig-layout.png", FigureFormat::kPng},
                              {folder / "fig-layout.svg", FigureFormat::kSvg},
                              {folder / "fig-layout.pdf", FigureFormat::kPdf}};
  for (const FigureFile& file : files) WriteLayoutFigure(file, layout, "Layout of a sheet");
  // A PNG file starts with the byte 0x89, so the letters begin at offset 1.
  EXPECT_EQ(testing::ReadFile(files[0].path).substr(1, 3), "PNG");
  EXPECT_NE(testing::ReadFile(files[1].path).find("<svg"), std::string::npos);
  EXPECT_EQ(testing::ReadFile(files[2].path).substr(0, 5), "%PDF-");
  if (HaveXmllint()) {
    // The single quotes keep the path one shell word even if it holds spaces.
    const std::string check = "xmllint --noout '" + files[1].path + "'";
    EXPECT_EQ(std::system(check.c_str()), 0) << "the SVG does not parse";
  }
}

TEST(LayoutFigure, DrawsTheExampleAndEverySurfaceKind) {
  const SheetReading example = ReadSheet(ILLUMTRACE_TEST_DATA "/../examples/IN_FM.txt");
  ExpectFigures(BuildTrainLayout(example, {}));
  // Rows: type, CURV, DIST, index behind, PAR1, PAR2, DECX, DECY.
  const SheetReading train =
      ReadRows(LampParameters(0.05, 2.4, 40),
               {Row(0, 0, 5), Row(3, 0.1, 30), Row(1, 0.025, 8, 1.5), Row(1, -0.025, 30),
                Row(6, 0, 10, 1, 8), Row(4, 0.05, 5, 1.5), Row(1, 0, 20), Row(5, 0.3, 3, 1.5, 2),
                Row(7, 0.1, 3, 1, 2, 3), Row(2, -0.01, 30), Row(8, 10, 30, 1, 60),
                Row(9, -0.002, 40, 1, 0.1), Row(1, 0, 0)});
  ExpectFigures(BuildTrainLayout(train, {}));
  // The skip comes last, so the checks that need no xmllint have already run.
  if (!HaveXmllint())
    GTEST_SKIP() << "xmllint is not installed: the SVG was not parsed";
}

TEST(LayoutFigure, DrawsTheLampAloneAndTrainsWithoutRays) {
  // The only row has type 0, so no surface follows the lamp.
  ExpectFigures(BuildTrainLayout(ReadRows(LampParameters(0.1, 0.6), {Row(0, 0, 10)}), {}));
  ExpectFigures(BuildTrainLayout(
      ReadRows(LampParameters(0.1, 0.6), {Row(0, 0, 10), Row(1, 0.05, 0)}), {0, 6}));
  if (!HaveXmllint())
    GTEST_SKIP() << "xmllint is not installed: the SVG was not parsed";
}

}  // namespace
}  // namespace illumtrace::cli
