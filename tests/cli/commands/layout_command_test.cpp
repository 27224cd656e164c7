// Runs illumtrace layout as a user does.
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_test_support.h"

namespace illumtrace::cli {
namespace {

using testing::ReadFile;
using testing::RunTool;
using testing::TempFolder;

// The macro must expand to a string literal, because it is joined to the literal beside it at
// compile time. The tests wrap the path in single quotes so that a space in it does not split the
// argument.
const std::string kExample = ILLUMTRACE_TEST_DATA "/../examples/IN_FM.txt";

TEST(LayoutCommand, ListsTheLayoutAndWritesTheFiguresAskedFor) {
  TempFolder folder;
  const auto listed = RunTool("layout '" + kExample + "' --rays 10 --points 2", folder);
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find("1   Reflector        3 paraboloid        10"), std::string::npos)
      << listed.out;
  EXPECT_NE(listed.out.find("  y-z section: 5 rays"), std::string::npos) << listed.out;
  // Without a figure option the command only lists. The check for ex-layout.svg also shows that
  // the file found after the second run came from that run.
  EXPECT_EQ(listed.out.find("Figure:"), std::string::npos);
  EXPECT_FALSE(testing::fs::exists(folder / "ex-layout.svg"));

  // Covers both ways of giving a value, after a space and after an equals sign. Both formats share
  // the base name ex, and the PNG is reported first although the SVG is asked for first.
  const auto drawn = RunTool("layout '" + kExample + "' --svg ex --png=ex", folder);
  EXPECT_EQ(drawn.status, 0) << drawn.err;
  EXPECT_NE(drawn.out.find("Figure: ex-layout.png\nFigure: ex-layout.svg\n"), std::string::npos);
  EXPECT_NE(ReadFile(folder / "ex-layout.svg").find("<svg"), std::string::npos);
  // A PNG file starts with a non-text byte followed by the letters PNG, hence the offset of 1.
  EXPECT_EQ(ReadFile(folder / "ex-layout.png").substr(1, 3), "PNG");
}

TEST(LayoutCommand, RefusesWrongCountsAndMissingSheets) {
  TempFolder folder;
  for (const char* options : {"--rays -1", "--rays 1.5", "--rays many", "--points 0",
                              "--points 100000", "--colour red"}) {
    SCOPED_TRACE(options);
    const auto result = RunTool("layout '" + kExample + "' " + options, folder);
    EXPECT_EQ(result.status, 64);
    EXPECT_NE(result.err.find("Try 'illumtrace layout --help'"), std::string::npos) << result.err;
  }
  // The command line is well formed here, so the failure gives status 1, not the 64 of a usage
  // error.
  const auto missing = RunTool("layout no-such-sheet.txt --png ex", folder);
  EXPECT_EQ(missing.status, 1);
  EXPECT_FALSE(testing::fs::exists(folder / "ex-layout.png"));
  const auto unwritable = RunTool("layout '" + kExample + "' --pdf /no/such/folder/ex", folder);
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.err.find("cannot write the figure"), std::string::npos) << unwritable.err;
}

// The layout's arithmetic stays in range for every finite cell: the fan's
// polar angles and the lamp's radius at the smallest and the largest doubles
// (the sanitizer build stops on a conversion out of range).
TEST(LayoutCommand, ListsAndDrawsSheetsOfExtremeFiniteCells) {
  for (const char* value : {"5e-324", "1e308", "-1e308"}) {
    SCOPED_TRACE(value);
    TempFolder folder;
    std::string sheet = testing::kSmallSheet;
    for (const char* cell : {"FAN_TH0\t\t0.2", "FAN_TH1\t\t0.3", "SRC_R\t\t1"}) {
      const std::string text(cell);
      // Keeps the label up to its last tab and swaps the number: SRC_R, two tabs and 1 becomes
      // SRC_R, two tabs and 1e308. Both fan angles get the same value.
      sheet.replace(sheet.find(text), text.size(), text.substr(0, text.rfind('\t') + 1) + value);
    }
    testing::WriteFile(folder / "sheet.txt", sheet);
    const auto result = RunTool("layout sheet.txt --svg ex", folder);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(ReadFile(folder / "ex-layout.svg").find("<svg"), std::string::npos);
  }
}

}  // namespace
}  // namespace illumtrace::cli
