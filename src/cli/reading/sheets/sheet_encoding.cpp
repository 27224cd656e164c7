#include "cli/reading/sheets/sheet_encoding.h"

#include <algorithm>

namespace illumtrace::cli {

std::optional<std::string> FindUtf16Encoding(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE"))
    return "UTF-16 (little-endian, with a byte-order mark)";
  if (bytes.starts_with("\xFE\xFF"))
    return "UTF-16 (big-endian, with a byte-order mark)";
  // The first 64 KiB are ample to tell: a sheet of single bytes holds no zero
  // byte at all.
  const size_t pairs = std::min<size_t>(bytes.size(), 65536) / 2;
  size_t zeroSecond = 0;  // "1" as 31 00: little-endian
  size_t zeroFirst = 0;   // "1" as 00 31: big-endian
  for (size_t i = 0; i < pairs; ++i) {
    const bool firstZero = bytes[2 * i] == '\0';
    const bool secondZero = bytes[2 * i + 1] == '\0';
    zeroSecond += !firstZero && secondZero ? 1 : 0;
    zeroFirst += firstZero && !secondZero ? 1 : 0;
  }
  if (pairs >= 2 && zeroSecond * 4 >= pairs && zeroFirst * 4 < zeroSecond)
    return "UTF-16 (little-endian, without a byte-order mark)";
  if (pairs >= 2 && zeroFirst * 4 >= pairs && zeroSecond * 4 < zeroFirst)
    return "UTF-16 (big-endian, without a byte-order mark)";
  return std::nullopt;
}

bool StartsWithUtf8ByteOrderMark(std::string_view text) {
  return text.starts_with("\xEF\xBB\xBF");
}

}  // namespace illumtrace::cli
