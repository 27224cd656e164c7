/*
 * Walks the text byte by byte, copying it and writing control characters as \xHH, so the result
 * can be longer than the input.
 */
#include "cli/shared/shown_text.h"

namespace illumtrace::cli {

namespace {

// The UTF-8 lead byte of U+0080 to U+00BF; U+0080 to U+009F are the C1 controls.
constexpr unsigned char kC1Lead = 0xc2;
constexpr unsigned char kC1First = 0x80;
constexpr unsigned char kC1Last = 0x9f;

// The high four bits come first: ESC (0x1b) gives digits 1 and b, shown as \x1b.
void AppendEscaped(std::string& shown, unsigned char byte) {
  constexpr char kDigits[] = "0123456789abcdef";
  shown += "\\x";
  shown += kDigits[byte >> 4];
  shown += kDigits[byte & 0xf];
}

}  // namespace

std::string EscapeControlCharacters(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7f) {
      AppendEscaped(shown, byte);
    } else if (byte == kC1Lead && at + 1 < text.size() &&
               static_cast<unsigned char>(text[at + 1]) >= kC1First &&
               static_cast<unsigned char>(text[at + 1]) <= kC1Last) {
      // Both bytes are escaped and the index moves past the second: 0xc2 0x9b becomes \xc2\x9b,
      // while 0xc2 0xa9 is kept.
      AppendEscaped(shown, byte);
      AppendEscaped(shown, static_cast<unsigned char>(text[++at]));
    } else {
      shown += text[at];
    }
  }
  return shown;
}

}  // namespace illumtrace::cli
