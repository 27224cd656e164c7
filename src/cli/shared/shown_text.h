#pragma once

// Text from a sheet or a report, shown on a terminal and never obeyed by it.

#include <string>
#include <string_view>

namespace illumtrace::cli {

// The text with every control character written out as \xHH: the bytes 0x00
// to 0x1f and 0x7f (ESC, BEL, CR, TAB...) and the C1 controls U+0080 to
// U+009F in their UTF-8 form, which some terminals obey as ESC sequences.
// Every other byte, Japanese text included, is kept as it is.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace illumtrace::cli
