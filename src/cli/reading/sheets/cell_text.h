#pragma once

#include <optional>
#include <string>

#include "input/cell_map.h"

namespace illumtrace::cli {

// True when the cell's text is empty or white space only.
bool IsBlank(const char* text);

// True when the cell's text, white space aside, is one decimal number: a value
// ("1.5", "-2e3"), not a label that starts with one ("1/mm", "0 Lamp").
bool HoldsNumber(const char* text);

// The value the server reads from the text, as a person would write it: "1.5", "4".
std::string ReadingText(const char* text, Conversion conversion);

// Why a cell that the server converts reads as something other than its text
// shows, or nothing when it reads as it looks (an empty cell reads 0, as meant):
// a number in quotes or behind other text reads 0, a decimal comma stops the
// number ("1,5" reads 1), an integer cell stops at a decimal point ("1.9" reads
// 1, while "2.0" is fine), and text after the number is ignored ("10mm").
std::optional<std::string> DescribeMisreading(const char* text, Conversion conversion);

}  // namespace illumtrace::cli
