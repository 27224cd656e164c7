#pragma once

#include <cstdint>
#include <vector>

#include "cli/pictures/colour_map.h"

namespace illumtrace::cli {

// An 8-bit RGB picture, rows from the top, pixels from the left.
class RgbImage {
 public:
  RgbImage(int width, int height, Rgb background);

  int width() const {
    return width_;
  }
  int height() const {
    return height_;
  }
  const std::vector<uint8_t>& bytes() const {
    return bytes_;
  }

  // Pixels outside the picture are left alone.
  void Set(int x, int y, Rgb colour);
  void FillRectangle(int left, int top, int width, int height, Rgb colour);

 private:
  int width_;
  int height_;
  std::vector<uint8_t> bytes_;
};

}  // namespace illumtrace::cli
