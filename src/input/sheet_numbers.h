#pragma once

#include <cstdint>

namespace illumtrace {

// The two conversions of the input sheet's cells. Both skip leading white space,
// read the longest leading number and ignore the rest; text without a number reads 0.

// Optional sign and decimal digits; "1.9" reads 1. Digits beyond the int32 range
// saturate at the limit of their sign.
int32_t ReadSheetInteger(const char* text);

// Optional sign, digits with an optional decimal point, optional exponent, read
// with the full stop as decimal point whatever the process locale. Only this
// decimal form counts: "inf", "nan" and "0x10" read 0, 0 and 0; "1e999" reads as
// the overflowing decimal it is, infinity.
double ReadSheetReal(const char* text);

}  // namespace illumtrace
