#pragma once

#include <string>
#include <string_view>

namespace illumtrace::cli {

// The SHA-256 of the sheet's bytes in 64 lower-case hexadecimal digits: the
// content a signed review stands for, whatever the file is called.
std::string SheetHash(std::string_view bytes);

}  // namespace illumtrace::cli
