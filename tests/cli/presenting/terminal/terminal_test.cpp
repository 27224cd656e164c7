/*
 * Checks how the output's colours and width are settled, and how the colour option's word is read.
 * StyleFor gets the terminal and environment as plain facts, so the tables below can state any
 * combination without touching the real environment. Colours and width come from the same call but
 * are checked apart.
 */
#include "cli/presenting/terminal/terminal.h"

#include <gtest/gtest.h>

#include "cli/shared/exit_status.h"

namespace illumtrace::cli {
namespace {

TEST(StyleFor, ColoursAsTheChoiceAndTheEnvironmentSay) {
  constexpr auto kNone = TerminalColours::kNone;
  constexpr auto k256 = TerminalColours::k256;
  constexpr auto kTrue = TerminalColours::kTrueColour;
  constexpr auto kAuto = ColourChoice::kAuto;
  const struct {
    const char* name;
    ColourChoice choice;
    // Filled by position: is a terminal, its columns, NO_COLOR, TERM, COLORTERM, COLUMNS. The last
    // four are all C strings, so swapping two of them would still compile.
    OutputFacts facts;
    TerminalColours colours;
  } cases[] = {
      {"a terminal", kAuto, {true, 0, nullptr, "xterm-256color", nullptr, nullptr}, k256},
      {"COLORTERM truecolor", kAuto, {true, 0, nullptr, "xterm", "truecolor", nullptr}, kTrue},
      {"COLORTERM 24bit", kAuto, {true, 0, nullptr, "xterm", "24bit", nullptr}, kTrue},
      {"COLORTERM other", kAuto, {true, 0, nullptr, "xterm", "yes", nullptr}, k256},
      {"NO_COLOR", kAuto, {true, 0, "1", "xterm", "truecolor", nullptr}, kNone},
      {"NO_COLOR empty", kAuto, {true, 0, "", "xterm", nullptr, nullptr}, k256},
      {"TERM=dumb", kAuto, {true, 0, nullptr, "dumb", "truecolor", nullptr}, kNone},
      {"a pipe", kAuto, {false, 0, nullptr, "xterm", "truecolor", nullptr}, kNone},
      {"always, a pipe", ColourChoice::kAlways, {false, 0, "1", "dumb", nullptr, nullptr}, k256},
      {"always, truecolor",
       ColourChoice::kAlways,
       {false, 0, "1", "dumb", "24bit", nullptr},
       kTrue},
      {"never", ColourChoice::kNever, {true, 0, nullptr, "xterm", "truecolor", nullptr}, kNone},
  };
  // Under kAuto a pipe, a dumb terminal or a non-empty NO_COLOR turns colours off. kAlways
  // overrides all three, yet COLORTERM still decides between 256 colours and true colour.
  for (const auto& c : cases) EXPECT_EQ(StyleFor(c.choice, c.facts).colours, c.colours) << c.name;
}

TEST(StyleFor, TakesTheTerminalsWidthElseColumnsElseEighty) {
  const struct {
    bool isTerminal;
    int terminalColumns;
    const char* columns;
    int expected;
  } cases[] = {
      {true, 132, "100", 132}, {true, 0, "100", 100},  {false, 132, "100", 100},
      {false, 0, nullptr, 80}, {false, 0, "wide", 80}, {false, 0, "-5", 80},
      {false, 0, "0", 80},     {false, 0, "12x", 80},
  };
  // A terminal width of 0 means unknown, and a width given without a terminal is ignored. COLUMNS
  // counts only if the whole text is a positive number, so "12x" falls through to 80.
  for (const auto& c : cases) {
    OutputFacts facts;
    facts.isTerminal = c.isTerminal;
    facts.terminalColumns = c.terminalColumns;
    facts.columns = c.columns;
    // A null C string must not be streamed, hence the dash in the message.
    EXPECT_EQ(StyleFor(ColourChoice::kAuto, facts).columns, c.expected)
        << c.isTerminal << " " << c.terminalColumns << " " << (c.columns ? c.columns : "-");
  }
}

TEST(ParseColourChoice, TakesTheThreeWordsOnly) {
  EXPECT_EQ(ParseColourChoice(std::nullopt), ColourChoice::kAuto);
  EXPECT_EQ(ParseColourChoice("auto"), ColourChoice::kAuto);
  EXPECT_EQ(ParseColourChoice("always"), ColourChoice::kAlways);
  EXPECT_EQ(ParseColourChoice("never"), ColourChoice::kNever);
  // An option left out means kAuto, but an empty word is an error, and case matters.
  for (const char* wrong : {"", "yes", "ALWAYS", "colour"})
    EXPECT_THROW(ParseColourChoice(wrong), UsageError) << wrong;
}

}  // namespace
}  // namespace illumtrace::cli
