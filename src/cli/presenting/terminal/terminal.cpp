/*
 * Settles the colours and width of the text written to standard output. ChooseTerminalStyle
 * collects what the process can see (terminal or not, window width, four environment variables)
 * into OutputFacts, and StyleFor decides from those facts alone, without asking the system again.
 * Colour and width are worked out separately, so turning colour off leaves the width unchanged.
 */
#include "cli/presenting/terminal/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "cli/shared/exit_status.h"

namespace illumtrace::cli {

namespace {

constexpr int kDefaultColumns = 80;

bool IsSet(const char* value) {
  return value != nullptr && value[0] != '\0';
}

bool SaysTrueColour(const char* colourTerm) {
  return colourTerm != nullptr &&
         (std::strcmp(colourTerm, "truecolor") == 0 || std::strcmp(colourTerm, "24bit") == 0);
}

// A positive whole number of columns, or 0.
int ColumnsIn(const char* text) {
  if (!IsSet(text))
    return 0;
  int columns = 0;
  const char* end = text + std::strlen(text);
  // from_chars skips no spaces and takes no plus sign, and the stop == end test refuses trailing
  // text: "120" gives 120, while "120x", " 120", "-5" and a number too large for int give 0.
  const auto [stop, error] = std::from_chars(text, end, columns);
  return error == std::errc() && stop == end && columns > 0 ? columns : 0;
}

bool ShowsColour(ColourChoice choice, const OutputFacts& facts) {
  switch (choice) {
    // Returns before the facts are read, so "always" colours a pipe or a dumb terminal even with
    // NO_COLOR set.
    case ColourChoice::kAlways:
      return true;
    case ColourChoice::kNever:
      return false;
    case ColourChoice::kAuto:
      break;
  }
  const bool dumb = facts.terminalType != nullptr && std::strcmp(facts.terminalType, "dumb") == 0;
  return facts.isTerminal && !dumb && !IsSet(facts.noColour);
}

}  // namespace

bool IsTerminal(int fileDescriptor) {
  return isatty(fileDescriptor) == 1;
}

ColourChoice ParseColourChoice(const std::optional<std::string>& value) {
  if (!value || *value == "auto")
    return ColourChoice::kAuto;
  if (*value == "always")
    return ColourChoice::kAlways;
  if (*value == "never")
    return ColourChoice::kNever;
  throw UsageError("--color takes auto, always or never, not '" + *value + "'");
}

TerminalStyle StyleFor(ColourChoice choice, const OutputFacts& facts) {
  TerminalStyle style;
  if (ShowsColour(choice, facts)) {
    style.colours =
        SaysTrueColour(facts.colourTerm) ? TerminalColours::kTrueColour : TerminalColours::k256;
  }
  const int fromEnvironment = ColumnsIn(facts.columns);
  // COLUMNS counts only when the terminal gives no width: a pipe with COLUMNS=120 gets 120, with
  // COLUMNS=wide 80.
  style.columns = facts.isTerminal && facts.terminalColumns > 0 ? facts.terminalColumns
                  : fromEnvironment > 0                         ? fromEnvironment
                                                                : kDefaultColumns;
  return style;
}

TerminalStyle ChooseTerminalStyle(const CommandLine& line) {
  OutputFacts facts;
  facts.isTerminal = IsTerminal(STDOUT_FILENO);
  winsize size{};
  // A failed call leaves the width at 0, which StyleFor takes as unknown, as it does a terminal
  // that reports 0 columns.
  if (facts.isTerminal && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0)
    facts.terminalColumns = size.ws_col;
  facts.noColour = std::getenv("NO_COLOR");
  facts.terminalType = std::getenv("TERM");
  facts.colourTerm = std::getenv("COLORTERM");
  facts.columns = std::getenv("COLUMNS");
  return StyleFor(ParseColourChoice(line.Value(kColourOption)), facts);
}

}  // namespace illumtrace::cli
