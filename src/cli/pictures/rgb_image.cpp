/*
 * Stores a picture as one flat byte array and paints it by pixels and rectangles, with the bounds
 * test in Set clipping whatever is drawn.
 */
#include "cli/pictures/rgb_image.h"

#include <cstddef>

namespace illumtrace::cli {

RgbImage::RgbImage(int width, int height, Rgb background)
    : width_(width), height_(height), bytes_(static_cast<std::size_t>(width) * height * 3) {
  FillRectangle(0, 0, width, height, background);
}

void RgbImage::Set(int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    return;
  // In a picture 772 pixels wide, pixel (5, 2) starts at byte (2 * 772 + 5) * 3 = 4647.
  const std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * 3;
  bytes_[at] = colour.red;
  bytes_[at + 1] = colour.green;
  bytes_[at + 2] = colour.blue;
}

void RgbImage::FillRectangle(int left, int top, int width, int height, Rgb colour) {
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) Set(x, y, colour);
  }
}

}  // namespace illumtrace::cli
