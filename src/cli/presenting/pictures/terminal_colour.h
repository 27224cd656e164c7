#pragma once

// Colours on a terminal: the escape sequences that set them, in 24-bit colour
// or in the nearest colour of the 256-colour palette that xterm and most other
// terminals share.

#include <string>

#include "cli/presenting/pictures/colour_map.h"

namespace illumtrace::cli {

enum class TerminalColours {
  kNone,        // no escape sequences at all
  k256,         // the 256-colour palette
  kTrueColour,  // 24-bit colour
};

// The palette entry nearest to the colour: one of the 6 x 6 x 6 colour cube
// (16 to 231) or of the 24 greys (232 to 255).
int PaletteIndex(Rgb colour);

// The sequences that set the text (foreground) or the cell behind it
// (background) to the colour; empty for kNone.
std::string ForegroundEscape(Rgb colour, TerminalColours colours);
std::string BackgroundEscape(Rgb colour, TerminalColours colours);

}  // namespace illumtrace::cli
