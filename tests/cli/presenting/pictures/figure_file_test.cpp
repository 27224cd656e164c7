/*
 * Writes one small drawing to the files that FigureFilesFor derives from a command line, and tells
 * the formats apart by the first bytes read back. A path that cannot be written must end in a
 * CommandError for PNG, SVG and PDF alike.
 */
#include "cli/presenting/pictures/figure_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_test_support.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {
namespace {

CommandLine LineWith(const std::vector<std::pair<std::string, std::string>>& values) {
  CommandLine line;
  for (const auto& [option, value] : values) line.values[option] = value;
  return line;
}

TEST(FigureFile, OneDrawingOntoEachFormatAsked) {
  testing::TempFolder folder;
  const std::string prefix = folder / "fig";
  // Both options share one prefix; the name and the format's ending keep the files apart. The PNG
  // comes first although --pdf is listed first.
  const auto files = FigureFilesFor(LineWith({{"--pdf", prefix}, {"--png", prefix}}), "IXY");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].path, prefix + "-IXY.png");
  EXPECT_EQ(files[1].path, prefix + "-IXY.pdf");
  for (const FigureFile& file : files) {
    WriteFigure(file, {40, 30, [](cairo_t* cairo) {
                         cairo_rectangle(cairo, 5, 5, 10, 10);
                         cairo_fill(cairo);
                       }});
  }
  // A PNG file opens with a byte outside ASCII, so its letters start at index 1.
  EXPECT_EQ(testing::ReadFile(files[0].path).substr(1, 3), "PNG");
  EXPECT_EQ(testing::ReadFile(files[1].path).substr(0, 5), "%PDF-");
  EXPECT_TRUE(FigureFilesFor(LineWith({}), "IXY").empty());
}

TEST(FigureFile, UnwritablePathIsACommandError) {
  for (const FigureFormat format : {FigureFormat::kPng, FigureFormat::kSvg, FigureFormat::kPdf})
    EXPECT_THROW(WriteFigure({"/nonexistent/folder/fig", format}, {10, 10, [](cairo_t*) {}}),
                 CommandError);
}

}  // namespace
}  // namespace illumtrace::cli
