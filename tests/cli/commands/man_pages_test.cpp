// The manual pages as `make install` installs them: one for the tool and one
// for each command, each rendered by man without a warning and saying all that
// `illumtrace help COMMAND` says.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_test_support.h"
#include "cli/commands/run_cli.h"
#include "cli/commands/subcommand.h"
#include "cli/presenting/help/help_text.h"

namespace illumtrace::cli::testing {
namespace {

std::vector<std::string> WordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The runs of words that must stand together on the page: each line of the
// synopsis, each paragraph, each item of a list with its text, each section.
std::vector<std::string> PassagesOf(const std::string& help) {
  const HelpText text = ReadHelpText(help);
  std::vector<std::string> passages = text.synopsis;
  for (const std::vector<std::string>& paragraph : text.paragraphs) {
    std::string joined;
    for (const std::string& line : paragraph) joined += line + " ";
    passages.push_back(joined);
  }
  for (const HelpSection& section : text.sections) {
    std::string joined;
    for (const std::string& line : section.lines) joined += line + " ";
    passages.push_back(joined);
    for (const HelpItem& item : section.items) {
      std::string itemText = item.term + " ";
      for (const std::string& line : item.lines) itemText += line + " ";
      passages.push_back(itemText);
    }
  }
  return passages;
}

bool HoldsRun(const std::vector<std::string>& words, const std::vector<std::string>& run) {
  return std::search(words.begin(), words.end(), run.begin(), run.end()) != words.end();
}

class InstalledManPages : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v man >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "man is not installed (Debian: man-db)";
    // As `make install DESTDIR=... PREFIX=...` installs the build.
    const ToolResult install =
        RunInFolder("DESTDIR='" + folder_ / "root" +
                        "' '" ILLUMTRACE_CMAKE "' --install '" ILLUMTRACE_BUILD_DIR
                        "' --prefix /opt/illumtrace",
                    folder_);
    ASSERT_EQ(install.status, 0) << install.err;
  }

  // The page as man renders it, failing on every word of warning from roff.
  std::string Rendered(const std::string& name) {
    const fs::path page = fs::path(folder_ / "root/opt/illumtrace/share/man/man1") / (name + ".1");
    EXPECT_TRUE(fs::is_regular_file(page)) << page << " is not installed";
    const ToolResult shown = RunInFolder(
        "LC_ALL=C.UTF-8 MANWIDTH=80 MANROFFOPT=-ww man --no-hyphenation --no-justification -l '" +
            page.string() + "'",
        folder_);
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.err, "") << "man warns about " << name;
    return shown.out;
  }

  void ExpectSaysAll(const std::string& name, const std::string& help) {
    SCOPED_TRACE(name);
    const std::vector<std::string> words = WordsOf(Rendered(name));
    for (const std::string& passage : PassagesOf(help))
      EXPECT_TRUE(HoldsRun(words, WordsOf(passage))) << "the page leaves out: " << passage;
  }

  TempFolder folder_;
};

TEST_F(InstalledManPages, EachCommandsPageSaysAllItsHelpSays) {
  for (const Subcommand* command : Subcommands())
    ExpectSaysAll(std::string("illumtrace-") + command->name, command->help);
}

TEST_F(InstalledManPages, TheToolsPageSaysItsHelpAndNamesEveryCommandsPage) {
  std::ostringstream help;
  WriteToolHelp(help);
  ExpectSaysAll("illumtrace", help.str());
  const std::string page = Rendered("illumtrace");
  for (const Subcommand* command : Subcommands())
    EXPECT_NE(page.find(std::string("illumtrace-") + command->name + "(1)"), std::string::npos)
        << command->name;
}

}  // namespace
}  // namespace illumtrace::cli::testing
