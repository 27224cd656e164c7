/*
 * Turns the raw bytes of a sheet cell into UTF-8 text for display. SurfaceName trims column A of a
 * surface's row, drops the surface's own number and hands the rest to DrawableText. That tries the
 * text as UTF-8, then without a sequence cut at its end, then as CP932, and otherwise puts '?' for
 * the bytes above 127; control characters are escaped last, whichever reading was taken.
 */
#include "cli/reading/sheets/surface_names.h"

#include <iconv.h>

#include <optional>
#include <string_view>

#include "cli/shared/shown_text.h"

namespace illumtrace::cli {

namespace {

// Column A of a surface row: where a sheet names its surfaces.
constexpr int kNameColumn = 0;

bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The length of the UTF-8 sequence that starts text, or 0 where none does.
size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
  // Needs at least one byte of text, which both callers ensure.
  const unsigned char lead = byte(0);
  size_t length = 0;
  if (lead < 0x80)
    return 1;
  // Leads left at length 0 are continuation bytes (0x80 to 0xBF), 0xC0 and 0xC1, which could only
  // start overlong forms, and 0xF5 up, which lie beyond U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  // The size check also keeps byte(i) below within the text.
  if (length == 0 || text.size() < length)
    return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80)
      return 0;
  }
  // Overlong forms, surrogates and code points above U+10FFFF.
  if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F) ||
      (lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) > 0x8F))
    return 0;
  return length;
}

bool IsUtf8(std::string_view text) {
  while (!text.empty()) {
    const size_t length = Utf8SequenceLength(text);
    if (length == 0)
      return false;
    text.remove_prefix(length);
  }
  return true;
}

// The text without a UTF-8 sequence that the grid's 79 bytes cut short at its end.
std::string_view WithoutCutSequence(std::string_view text) {
  // A sequence has at most four bytes, so a cut one leaves at most three. The loop steps back over
  // continuation bytes to the lead: for a text ending in E2 82, back = 2 finds E2, which needs
  // three bytes and has two, so both go.
  for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const unsigned char byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) != 0x80)
      return byte >= 0xC0 && Utf8SequenceLength(text.substr(text.size() - back)) == 0
                 ? text.substr(0, text.size() - back)
                 : text;
  }
  return text;
}

// The Shift-JIS text in UTF-8, or nothing when it is not Shift-JIS.
std::optional<std::string> FromShiftJis(std::string_view text) {
  const iconv_t converter = iconv_open("UTF-8", "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1))
    return std::nullopt;
  std::string in(text);
  // Four bytes out for each byte in is ample: a one-byte half-width katakana becomes three bytes
  // of UTF-8.
  std::string out(4 * in.size() + 4, '\0');
  char* inPlace = in.data();
  size_t inLeft = in.size();
  char* outPlace = out.data();
  size_t outLeft = out.size();
  const size_t converted = iconv(converter, &inPlace, &inLeft, &outPlace, &outLeft);
  iconv_close(converter);
  // An invalid or incomplete sequence fails the whole conversion, so a half-converted name is
  // never returned.
  if (converted == static_cast<size_t>(-1) || inLeft != 0)
    return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

std::string SurfaceName(const InputGrid& grid, int s) {
  std::string_view text = Trimmed(grid.cell[kSourceRow + s][kNameColumn]);
  const std::string number = std::to_string(s);
  // The number must end the text or be followed by a space or tab: for surface 6, "6 Lens" becomes
  // "Lens" and "6" becomes empty, but "60 mm" stays whole.
  if (text.starts_with(number) && (text.size() == number.size() || IsSpace(text[number.size()])))
    text = Trimmed(text.substr(number.size()));
  return DrawableText(text);
}

std::string DrawableText(std::string_view text) {
  std::string name(text);
  // The end is cut only when that makes the whole text UTF-8; otherwise the bytes stay complete
  // for the Shift-JIS attempt.
  if (!IsUtf8(name) && IsUtf8(WithoutCutSequence(name)))
    name = WithoutCutSequence(name);
  if (!IsUtf8(name)) {
    if (const auto converted = FromShiftJis(name)) {
      name = *converted;
    } else {
      for (char& c : name) c = static_cast<unsigned char>(c) < 0x80 ? c : '?';
    }
  }
  return EscapeControlCharacters(name);
}

}  // namespace illumtrace::cli
