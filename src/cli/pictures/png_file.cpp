/*
 * Hands the picture's bytes to libpng's simplified API in one call and turns a failure into a
 * CommandError that carries libpng's message.
 */
#include "cli/pictures/png_file.h"

#include <png.h>

#include "cli/commands/exit_status.h"

namespace illumtrace::cli {

void WritePngFile(const std::string& path, const RgbImage& image) {
  png_image description{};
  description.version = PNG_IMAGE_VERSION;
  description.width = static_cast<png_uint_32>(image.width());
  description.height = static_cast<png_uint_32>(image.height());
  description.format = PNG_FORMAT_RGB;
  // Three bytes per pixel without padding, matching RgbImage's layout; a positive stride tells
  // libpng that the first row is the top one.
  const png_int_32 rowStride = image.width() * 3;
  if (png_image_write_to_file(&description, path.c_str(), 0, image.bytes().data(), rowStride,
                              nullptr) == 0) {
    const std::string reason = description.message;
    png_image_free(&description);
    throw CommandError("cannot write the picture " + path + ": " + reason);
  }
}

}  // namespace illumtrace::cli
