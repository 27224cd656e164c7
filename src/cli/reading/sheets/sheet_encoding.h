#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace illumtrace::cli {

// The sheet's encoding when it is UTF-16 ("UTF-16 (little-endian, with a
// byte-order mark)"), from its bytes: a byte-order mark FF FE or FE FF, or,
// without one, zero bytes in every other place, as UTF-16 gives to the ASCII
// digits, signs, TABs and line ends that make up a sheet. The server reads one
// byte at a time, so in UTF-16 every cell's text ends at its first zero byte and
// every cell reads empty. Nothing when the sheet has one byte per character.
std::optional<std::string> FindUtf16Encoding(std::string_view bytes);

// True when the text starts with the UTF-8 byte-order mark EF BB BF, which the
// server reads as three bytes of text.
bool StartsWithUtf8ByteOrderMark(std::string_view text);

}  // namespace illumtrace::cli
