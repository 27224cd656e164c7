// The manual's links: every link and image of the README and of docs/ points to
// a file of the repository, and to a heading of it where it names one, and every
// page of docs/ can be reached from the README.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/markdown_page.h"
#include "support/scratch_folder.h"

namespace illumtrace::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kRepository = fs::path(ILLUMTRACE_TEST_DATA).parent_path();

// README.md and every page below docs/, relative to the root.
std::vector<fs::path> ManualPages(const fs::path& root) {
  std::vector<fs::path> pages = {"README.md"};
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / "docs")) {
    if (entry.is_regular_file() && entry.path().extension() == ".md")
      pages.push_back(fs::relative(entry.path(), root));
  }
  return pages;
}

bool IsWebAddress(const std::string& link) {
  return link.find("://") != std::string::npos || link.starts_with("mailto:");
}

class Manual {
 public:
  explicit Manual(const fs::path& root) : root_(root) {
    for (const fs::path& page : ManualPages(root))
      pages_.emplace(page, ParseMarkdown(FileBytes(root / page)));
  }

  // One line for each link that points nowhere: "PAGE: LINK: why".
  std::vector<std::string> BrokenLinks() const {
    std::vector<std::string> broken;
    for (const auto& [page, parsed] : pages_) {
      for (const std::string& link : parsed.links) {
        if (IsWebAddress(link))
          continue;
        const size_t hash = link.find('#');
        const fs::path target = Target(page, link.substr(0, hash));
        const std::string where = page.generic_string() + ": " + link + ": ";
        if (!fs::exists(root_ / target)) {
          broken.push_back(where + "no file " + target.generic_string());
        } else if (hash != std::string::npos) {
          const auto linked = pages_.find(target);
          if (linked == pages_.end())
            broken.push_back(where + target.generic_string() + " is no page of the manual");
          else if (!linked->second.anchors.contains(link.substr(hash + 1)))
            broken.push_back(where + "no heading of that anchor in " + target.generic_string());
        }
      }
    }
    return broken;
  }

  // The pages that no chain of links from the README reaches.
  std::vector<std::string> UnreachablePages() const {
    std::set<fs::path> reached = {"README.md"};
    for (std::deque<fs::path> next = {"README.md"}; !next.empty(); next.pop_front()) {
      for (const std::string& link : pages_.at(next.front()).links) {
        if (IsWebAddress(link))
          continue;
        const fs::path target = Target(next.front(), link.substr(0, link.find('#')));
        if (pages_.contains(target) && reached.insert(target).second)
          next.push_back(target);
      }
    }
    std::vector<std::string> unreachable;
    for (const auto& [page, parsed] : pages_) {
      if (!reached.contains(page))
        unreachable.push_back(page.generic_string());
    }
    return unreachable;
  }

 private:
  // The file a link of the page names, relative to the root; the page itself
  // for an anchor alone, and a folder's README.md for the folder.
  fs::path Target(const fs::path& page, const std::string& path) const {
    if (path.empty())
      return page;
    const fs::path target = (page.parent_path() / path).lexically_normal();
    if (fs::is_directory(root_ / target) && fs::exists(root_ / target / "README.md"))
      return (target / "README.md").lexically_normal();
    return target;
  }

  fs::path root_;
  std::map<fs::path, MarkdownPage> pages_;
};

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "  " + line + "\n";
  return text;
}

TEST(ManualLinks, EveryLinkOfTheReadmeAndOfDocsPointsToAFileAndItsHeading) {
  const std::vector<std::string> broken = Manual(kRepository).BrokenLinks();
  EXPECT_TRUE(broken.empty()) << "links that point nowhere:\n" << Lines(broken);
}

TEST(ManualLinks, EveryPageOfDocsIsReachedFromTheReadme) {
  const std::vector<std::string> unreachable = Manual(kRepository).UnreachablePages();
  EXPECT_TRUE(unreachable.empty()) << "pages that no link from README.md leads to (link them "
                                      "from docs/README.md or a page it links):\n"
                                   << Lines(unreachable);
}

// The check itself, on a small manual with each kind of fault: a missing file,
// a missing heading, a missing image, a page reached by nothing; links in code
// are no links, and a folder stands for its README.md.
TEST(ManualLinks, TheCheckFindsEachKindOfBrokenLinkAndUnreachedPage) {
  ScratchFolder root;
  fs::create_directories(root / "docs/commands");
  const std::map<std::string, std::string> files = {
      {"README.md", "# Front\n\n[manual](docs/) and [run](docs/commands/run.md#the-run)\n"},
      {"docs/README.md",
       "# Manual\n\n[a `code` heading](#manual) [gone](gone.md)\n"
       "![picture](missing.png) `[no link](nowhere.md)`\n\n"
       "    [indented code](nowhere.md)\n"},
      {"docs/commands/run.md", "# The `run` command\n\n[up](../README.md#front-page)\n"},
      {"docs/orphan.md", "# Alone\n"},
  };
  for (const auto& [name, text] : files) std::ofstream(root / name) << text;
  const Manual manual(root.path());
  EXPECT_EQ(manual.BrokenLinks(),
            (std::vector<std::string>{
                "README.md: docs/commands/run.md#the-run: no heading of that anchor in "
                "docs/commands/run.md",
                "docs/README.md: gone.md: no file docs/gone.md",
                "docs/README.md: missing.png: no file docs/missing.png",
                "docs/commands/run.md: ../README.md#front-page: no heading of that anchor in "
                "docs/README.md",
            }));
  EXPECT_EQ(manual.UnreachablePages(), std::vector<std::string>{"docs/orphan.md"});
}

}  // namespace
}  // namespace illumtrace::testing
