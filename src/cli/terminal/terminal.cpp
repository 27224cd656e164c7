/*
 * Picks the style of terminal output from whether standard output is a terminal and whether
 * NO_COLOR holds any text.
 */
#include "cli/terminal/terminal.h"

#include <unistd.h>

#include <cstdlib>

namespace illumtrace::cli {

bool IsTerminal(int fileDescriptor) {
  return isatty(fileDescriptor) == 1;
}

TerminalStyle ChooseTerminalStyle() {
  const char* noColour = std::getenv("NO_COLOR");
  // Only emptiness is tested, so NO_COLOR=0 refuses colour too.
  const bool colourRefused = noColour != nullptr && noColour[0] != '\0';
  return IsTerminal(STDOUT_FILENO) && !colourRefused ? TerminalStyle::kColour
                                                     : TerminalStyle::kPlain;
}

}  // namespace illumtrace::cli
