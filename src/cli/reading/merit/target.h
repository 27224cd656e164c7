#pragma once

// The target: the rectangle on the last surface that the light is meant for
// (a panel, a field stop), given as "--target WxH" or "--target WxH@X,Y" in mm,
// centred at X, Y (0, 0 when not given) in IXY's frame. Every command that
// takes it takes the projection lens's cone too (cone.h).

#include <optional>
#include <string>
#include <string_view>

#include "cli/reading/merit/cone.h"
#include "cli/reading/merit/rectangle.h"
#include "cli/shared/command_line.h"

namespace illumtrace::cli {

inline constexpr std::string_view kTargetOption = "--target";

// Parses "WxH" or "WxH@X,Y": a finite width and height above 0 and a finite
// centre. Throws UsageError naming the option.
Rectangle ParseTarget(std::string_view text);

// The target the command line gives, if any. Throws UsageError.
std::optional<Rectangle> TargetOf(const CommandLine& line);

// "24 x 18 mm at x 0, y 0 mm": the target as the engineer gave it.
std::string TargetText(const Rectangle& target);

// The warning that the target reaches beyond the 41 x 41 cells of IXY of the
// cell size, where no light is counted; empty when it lies within them.
std::string TargetBeyondCellsWarning(const Rectangle& target, double cellSize);

}  // namespace illumtrace::cli
