/*
 * Writes the heat maps of a small report as PNG files, decodes them with libpng and compares
 * chosen pixels with the expected colours. ReadPng turns a file into a DecodedPng, and CellPixel
 * converts a cell index into a pixel position in it. The size is asserted before pixels are read,
 * because At indexes the bytes directly.
 */
#include "cli/pictures/png_heat_map.h"

#include <gtest/gtest.h>
#include <png.h>

#include <memory>
#include <vector>

#include "cli/cli_test_support.h"
#include "cli/pictures/colour_map.h"

namespace illumtrace::cli {
namespace {

struct DecodedPng {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  // Rows run from the top, three bytes per pixel. The cast makes the whole product size_t.
  Rgb At(int x, int y) const {
    const size_t at = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
};

// On failure width and height stay 0, even if rgb has already been resized, so a test can tell by
// the size.
DecodedPng ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  DecodedPng decoded;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
    return decoded;
  // The format is set between the two read calls: PNG_IMAGE_SIZE depends on it, and the final read
  // converts to it.
  image.format = PNG_FORMAT_RGB;
  decoded.rgb.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, which the index in At relies on.
  if (png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr) == 0)
    return decoded;
  decoded.width = static_cast<int>(image.width);
  decoded.height = static_cast<int>(image.height);
  return decoded;
}

// Centre pixel of cell [a][b]: +y upward, so b = 40 is the top row of cells.
Rgb CellPixel(const DecodedPng& png, int a, int b) {
  return png.At(kPlotLeft + a * kCellPixels + kCellPixels / 2,
                kPlotTop + (kCells - 1 - b) * kCellPixels + kCellPixels / 2);
}

TEST(WriteHeatMapPictures, WritesThreeDecodablePicturesWithYUpward) {
  auto report = std::make_unique<ResultReport>();
  report->BIN_XY = 0.5;
  report->BIN_UV = 0.02;
  report->P_I = 10;
  // With 41 rows, row 20 is the middle one, so it lies 20 cells from the top as well as from the
  // bottom.
  report->P_J = 20;
  report->IXY[30][35] = 8;
  report->IXY[5][5] = 4;
  report->IUV[0][40] = 1;
  testing::TempFolder folder;
  const auto paths = WriteHeatMapPictures(folder / "run", *report);
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_EQ(paths[0], folder / "run-IXY.png");
  EXPECT_EQ(paths[1], folder / "run-IUV.png");
  EXPECT_EQ(paths[2], folder / "run-IUV_P.png");
  for (const std::string& path : paths) {
    const DecodedPng png = ReadPng(path);
    EXPECT_EQ(png.width, 772) << path;
    EXPECT_EQ(png.height, 602) << path;
  }

  const DecodedPng positions = ReadPng(paths[0]);
  ASSERT_EQ(positions.width, 772);
  // The peak count 8 maps to 1, so the 4 in cell [5][5] maps to 0.5.
  EXPECT_EQ(CellPixel(positions, 30, 35), MapColour(1));
  EXPECT_EQ(CellPixel(positions, 5, 5), MapColour(0.5));
  EXPECT_EQ(CellPixel(positions, 30, 5), MapColour(0));  // the y mirror of the peak is dark
  // The watched cell [10][20] is outlined just outside its edge.
  EXPECT_EQ(positions.At(kPlotLeft + 10 * kCellPixels - 1, kPlotTop + 20 * kCellPixels + 6),
            (Rgb{230, 30, 30}));
  const DecodedPng directions = ReadPng(paths[1]);
  ASSERT_EQ(directions.width, 772);
  EXPECT_EQ(CellPixel(directions, 0, 40), MapColour(1));  // top left
}

TEST(WriteHeatMapPictures, FailsClearlyWhenTheFolderIsMissing) {
  auto report = std::make_unique<ResultReport>();
  EXPECT_THROW(WriteHeatMapPictures("/nonexistent-folder/run", *report), CommandError);
}

}  // namespace
}  // namespace illumtrace::cli
