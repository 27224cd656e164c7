/*
 * Counts every byte except UTF-8 continuation bytes (0x80 to 0xbf), giving 0 for empty text.
 */
#include "cli/shared/text_width.h"

#include <algorithm>

namespace illumtrace::cli {

size_t DisplayWidth(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xc0) != 0x80;
  }));
}

}  // namespace illumtrace::cli
