// The manual against the command: each command's page, docs/commands/NAME.md,
// has the synopsis and the options of its --help, is linked from the command
// index and the README, and the figures page's table of keys is the registry's.
// Each failure says what to write into which page.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli/commands/run_cli.h"
#include "cli/commands/subcommand.h"
#include "cli/presenting/help/help_text.h"
#include "cli/presenting/reports/report_figure_text.h"
#include "cli/reading/reports/report_figures.h"
#include "support/markdown_page.h"
#include "support/scratch_folder.h"

namespace illumtrace::cli {
namespace {

namespace fs = std::filesystem;
using illumtrace::testing::MarkdownPage;
using illumtrace::testing::MarkdownTable;
using illumtrace::testing::ParseMarkdown;

// The pages are found from the parent of the test data folder. The macro's path must not end in a
// slash, or parent_path would give the data folder itself.
const fs::path kRepository = fs::path(ILLUMTRACE_TEST_DATA).parent_path();

// The path is relative to the repository, so it serves both to open the page and to name it in a
// failure: the command run gives docs/commands/run.md.
std::string PageName(const Subcommand& command) {
  return std::string("docs/commands/") + command.name + ".md";
}

MarkdownPage PageAt(const std::string& name) {
  return ParseMarkdown(FileBytes(kRepository / name));
}

// Ends every line with a newline, the last one too: "a" and "b" give "a\nb\n", and no lines give
// an empty text. The synopsis is compared in this form with a page's code block.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The rows of the table under the heading, without its header row.
std::vector<std::vector<std::string>> TableUnder(const MarkdownPage& page,
                                                 const std::string& heading) {
  // The first table under the heading that has a row wins; a later one under the same heading is
  // not looked at.
  for (const MarkdownTable& table : page.tables) {
    if (table.heading == heading && !table.rows.empty())
      return {table.rows.begin() + 1, table.rows.end()};
  }
  // A missing table reads like one with only a header row, so the caller's comparison fails and
  // prints what belongs there.
  return {};
}

// Puts one term on a line, indented by two spaces. The test of the synopsis and options builds the
// help's terms in the same form, so the two texts match only with the same terms in the same
// order.
std::string FirstColumn(const std::vector<std::vector<std::string>>& rows) {
  std::string terms;
  for (const std::vector<std::string>& row : rows)
    terms += "  " + (row.empty() ? std::string() : row[0]) + "\n";
  return terms;
}

// The table of options as the page should hold it, from the help.
std::string OptionsTable(const HelpSection& options) {
  std::string table = "## Options\n\n| Option | Meaning |\n|---|---|\n";
  for (const HelpItem& item : options.items) {
    std::string meaning;
    // A meaning wrapped over several help lines is joined with spaces, because a Markdown table
    // row has to stay on one line.
    for (const std::string& line : item.lines) meaning += (meaning.empty() ? "" : " ") + line;
    table += "| `" + item.term + "` | " + meaning + " |\n";
  }
  return table;
}

std::string Synopsis(const HelpText& help) {
  return "```\n" + Joined(help.synopsis) + "```\n";
}

TEST(CommandPages, EveryCommandHasAPageWithTheSynopsisAndOptionsOfItsHelp) {
  for (const Subcommand* command : Subcommands()) {
    SCOPED_TRACE(command->name);
    const HelpText help = ReadHelpText(command->help);
    const HelpSection* options = FindHelpSection(help, "Options");
    // An assertion rather than an expectation, since the options are dereferenced below. It ends
    // the whole test, so the commands after this one are not checked until it holds.
    ASSERT_NE(options, nullptr) << "the help of " << command->name << " has no Options list";
    const std::string name = PageName(*command);
    ASSERT_TRUE(fs::exists(kRepository / name))
        << name << " is missing. Write the page of 'illumtrace " << command->name
        << "' (as docs/commands/run.md is written): a title, its synopsis as the first code "
           "block,\n"
        << Synopsis(help) << "what it does, and this table of its options:\n"
        << OptionsTable(*options) << "then link it from docs/commands/README.md and README.md.";
    const MarkdownPage page = PageAt(name);
    // Checked first because front() on an empty list is undefined.
    ASSERT_FALSE(page.codeBlocks.empty()) << name << " has no synopsis";
    EXPECT_EQ(page.codeBlocks.front(), Joined(help.synopsis))
        << "The synopsis of " << name << " (its first code block) differs from the "
        << "Usage of 'illumtrace " << command->name << " --help'; it should be\n"
        << Synopsis(help);
    // Only the option column is compared, in order; a meaning worded differently on the page does
    // not fail.
    std::string terms;
    for (const HelpItem& item : options->items) terms += "  " + item.term + "\n";
    EXPECT_EQ(FirstColumn(TableUnder(page, "Options")), terms)
        << "The table under '## Options' of " << name << " names other options than "
        << "'illumtrace " << command->name << " --help' lists; as the help has them:\n"
        << OptionsTable(*options);
  }
}

// The options an item of the help names: "-h, --help" names -h and --help,
// "--color=WHEN" --color.
std::set<std::string> OptionsNamedBy(const std::string& term) {
  std::set<std::string> names;
  // In "-h, --help" the first round takes -h, ending at the comma; the search for " -" then finds
  // the space before --help. In "--color=WHEN" the name ends at the equals sign and no further "
  // -" follows.
  for (size_t at = term.find('-'); at != std::string::npos; at = term.find(" -", at)) {
    // Later rounds land on the space before the dash, which must not become part of the name.
    at = term.find_first_not_of(' ', at);
    const size_t end = term.find_first_of(" ,=", at);
    // When the name runs to the end of the term, end is npos and substr cuts the overlong count to
    // what is left.
    names.insert(term.substr(at, end - at));
    if (end == std::string::npos)
      break;
    at = end;
  }
  return names;
}

// Every option the command takes has its own item in the help's options, so
// that the manual page and the command's page list it too.
TEST(CommandPages, TheHelpListsEveryOptionTheCommandTakes) {
  for (const Subcommand* command : Subcommands()) {
    SCOPED_TRACE(command->name);
    const HelpText help = ReadHelpText(command->help);
    const HelpSection* options = FindHelpSection(help, "Options");
    ASSERT_NE(options, nullptr);
    std::set<std::string> listed;
    for (const HelpItem& item : options->items) listed.merge(OptionsNamedBy(item.term));
    // These three are demanded of every command, on top of the options in its own two lists.
    std::vector<std::string_view> taken = {"--color", "--help", "-h"};
    taken.insert(taken.end(), command->valueOptions.begin(), command->valueOptions.end());
    taken.insert(taken.end(), command->flagOptions.begin(), command->flagOptions.end());
    // An expectation, so one run reports every option without an item.
    for (std::string_view option : taken)
      EXPECT_TRUE(listed.contains(std::string(option)))
          << "'illumtrace " << command->name << " --help' has no item for " << option
          << " under Options: add an item \"  " << option
          << " VALUE  what it does\" (without VALUE where it takes none)";
  }
}

// A command's page is reached from the index of the commands and from the
// README's map of them; no page stays for a command that is gone.
TEST(CommandPages, TheIndexAndTheReadmeLinkEveryCommandsPageAndNoOther) {
  std::set<std::string> indexLinks, readmeLinks, pages;
  // Links are compared as written, relative to the page that holds them: the index links run.md
  // where the README links docs/commands/run.md.
  for (const std::string& link : PageAt("docs/commands/README.md").links) indexLinks.insert(link);
  for (const std::string& link : PageAt("README.md").links) readmeLinks.insert(link);
  for (const fs::directory_entry& entry : fs::directory_iterator(kRepository / "docs/commands")) {
    // The README in this folder is the index itself, not the page of a command.
    if (entry.path().extension() == ".md" && entry.path().filename() != "README.md")
      pages.insert(entry.path().stem().string());
  }
  for (const Subcommand* command : Subcommands()) {
    const std::string file = std::string(command->name) + ".md";
    EXPECT_TRUE(indexLinks.contains(file))
        << "docs/commands/README.md links no " << file << ": add its row to the table of "
        << "commands, | `" << command->name << " " << command->operand << "` | [" << file << "]("
        << file << ") | " << command->summary << " |";
    EXPECT_TRUE(readmeLinks.contains("docs/commands/" + file))
        << "README.md links no docs/commands/" << file << ": add to its map of the commands "
        << "- [`" << command->name << " " << command->operand << "`](docs/commands/" << file
        << "): " << command->summary;
    // Each command takes its own page out of the set, so what is left at the end belongs to no
    // command.
    pages.erase(command->name);
  }
  // The message is built only on failure, when the set has a first element to name; further stray
  // pages show up once that one is gone.
  EXPECT_TRUE(pages.empty()) << "docs/commands/ has pages of no command: " << *pages.begin();
}

// The table "Every key" of docs/figures.md, row by row as 'illumtrace help
// figures' lists the registry (src/cli/reading/reports/report_figures.cpp).
TEST(CommandPages, TheFiguresPageListsEveryKeyOfTheRegistryWithItsUnit) {
  std::vector<std::vector<std::string>> expected;
  std::string table = "| Key | Unit | Better | What |\n|---|---|---|---|\n";
  for (const MeritFigure& figure : MeritFigures()) {
    // The key stands here without the backticks it gets in the printed table, so the comparison
    // counts on parsed cells that come without them.
    expected.push_back(
        {figure.key, FigureUnitWord(figure), BetterWord(figure), figure.description});
    table += std::string("| `") + figure.key + "` | " + FigureUnitWord(figure) + " | " +
             BetterWord(figure) + " | " + figure.description + " |\n";
  }
  const std::vector<std::vector<std::string>> rows =
      TableUnder(PageAt("docs/figures.md"), "Every key");
  // Compares whole rows, so a key whose unit alone differs is listed both ways: the right row as
  // one to add, the page's row as one of no figure.
  const auto rowsMissingFrom = [](const std::vector<std::vector<std::string>>& from,
                                  const std::vector<std::vector<std::string>>& these) {
    std::string missing;
    for (const std::vector<std::string>& row : these) {
      if (std::find(from.begin(), from.end(), row) == from.end()) {
        // The first cell gets its backticks back, so that a printed row can be pasted into the
        // page.
        for (size_t cell = 0; cell < row.size(); ++cell)
          missing += cell == 0 ? "| `" + row[cell] + "` " : "| " + row[cell] + " ";
        missing += "|\n";
      }
    }
    return missing;
  };
  // Order and repeats count as well. A page with the right rows in another order fails with both
  // lists of rows empty, and then only the whole table printed last shows what to change.
  EXPECT_TRUE(rows == expected)
      << "The table under '## Every key' of docs/figures.md differs from the registry of "
         "figures (src/cli/reading/reports/report_figures.cpp).\nRows to add or correct:\n"
      << rowsMissingFrom(rows, expected) << "Rows of no figure:\n"
      << rowsMissingFrom(expected, rows)
      << "Give each new key its formula in the section of its group too. The whole table, in "
         "the order of 'illumtrace help figures':\n"
      << table;
}

}  // namespace
}  // namespace illumtrace::cli
