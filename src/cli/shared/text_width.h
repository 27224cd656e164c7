#pragma once

#include <cstddef>
#include <string_view>

namespace illumtrace::cli {

// Columns a text takes on a terminal: every UTF-8 sequence shows as one character.
size_t DisplayWidth(std::string_view text);

}  // namespace illumtrace::cli
