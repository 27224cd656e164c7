#pragma once

#include <cstddef>
#include <cstdint>

namespace illumtrace {

// The two conversions of the input sheet's cells. Both skip leading white space,
// read the longest leading number and ignore the rest; text without a number reads 0.

// What a cell's text converts to, and where the conversion stopped: `end` counts
// the bytes from the start of the text up to the first one after the number
// (leading white space included), and is 0 when the text holds no number.
struct SheetInteger {
  int32_t value;
  size_t end;
};
struct SheetReal {
  double value;
  size_t end;
};

// Optional sign and decimal digits; "1.9" reads 1. Digits beyond the int32 range
// saturate at the limit of their sign.
SheetInteger ConvertSheetInteger(const char* text);

// Optional sign, digits with an optional decimal point, optional exponent, read
// with the full stop as decimal point whatever the process locale. Only this
// decimal form counts: "inf", "nan" and "0x10" read 0, 0 and 0; "1e999" reads as
// the overflowing decimal it is, infinity.
SheetReal ConvertSheetReal(const char* text);

inline int32_t ReadSheetInteger(const char* text) {
  return ConvertSheetInteger(text).value;
}

inline double ReadSheetReal(const char* text) {
  return ConvertSheetReal(text).value;
}

}  // namespace illumtrace
