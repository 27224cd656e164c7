#pragma once

#include <string>

#include "cli/pictures/rgb_image.h"

namespace illumtrace::cli {

// Writes the picture as an 8-bit RGB PNG file. Throws CommandError on failure.
void WritePngFile(const std::string& path, const RgbImage& image);

}  // namespace illumtrace::cli
