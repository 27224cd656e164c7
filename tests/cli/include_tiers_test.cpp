// The command's folders are stacked in four tiers, and a file includes only
// from its own tier and those below it: commands over presenting, over
// reading, over shared. Within a tier, the folders include one another one
// way only.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace illumtrace::cli {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, int> kTierHeight = {
    {"shared", 0}, {"reading", 1}, {"presenting", 2}, {"commands", 3}};

// The folder of a file or an include below src/cli, e.g. "reading/sweep".
std::string FolderOf(const std::string& relativePath) {
  return fs::path(relativePath).parent_path().generic_string();
}

std::string TierOf(const std::string& folder) {
  return folder.substr(0, folder.find('/'));
}

// Every include of a file of the command, by the file's folder.
std::map<std::string, std::set<std::string>> IncludedFolders(const fs::path& root,
                                                             std::vector<std::string>& upward) {
  const std::string include = "#include \"cli/";
  std::map<std::string, std::set<std::string>> folders;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file())
      continue;
    const std::string path = fs::relative(entry.path(), root).generic_string();
    const std::string folder = FolderOf(path);
    if (folder.empty())
      continue;  // main.cpp
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      if (!line.starts_with(include))
        continue;
      const std::string header = line.substr(include.size(), line.rfind('"') - include.size());
      const std::string included = FolderOf(header);
      if (!kTierHeight.contains(TierOf(included)))
        continue;  // generated headers such as the tool's version
      if (kTierHeight.at(TierOf(included)) > kTierHeight.at(TierOf(folder)))
        upward.push_back(path + " includes " + header);
      if (included != folder)
        folders[folder].insert(included);
    }
  }
  return folders;
}

bool Reaches(const std::map<std::string, std::set<std::string>>& graph, const std::string& from,
             const std::string& to, std::set<std::string>& seen) {
  const auto edges = graph.find(from);
  if (edges == graph.end())
    return false;
  for (const std::string& next : edges->second) {
    if (next == to)
      return true;
    if (seen.insert(next).second && Reaches(graph, next, to, seen))
      return true;
  }
  return false;
}

TEST(IncludeTiers, EveryIncludeRunsDownwardAndNoTwoFoldersIncludeEachOther) {
  const fs::path root = fs::path(ILLUMTRACE_TEST_DATA).parent_path() / "src" / "cli";
  ASSERT_TRUE(fs::is_directory(root)) << root;
  for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
    if (entry.is_directory()) {
      EXPECT_TRUE(kTierHeight.contains(entry.path().filename().string()))
          << entry.path() << " is no tier";
    }
  }

  std::vector<std::string> upward;
  const std::map<std::string, std::set<std::string>> graph = IncludedFolders(root, upward);
  EXPECT_TRUE(upward.empty()) << "includes from a tier above: " << ::testing::PrintToString(upward);
  for (const auto& [folder, included] : graph) {
    for (const std::string& other : included) {
      std::set<std::string> seen;
      EXPECT_FALSE(Reaches(graph, other, folder, seen))
          << folder << " and " << other << " include each other";
    }
  }
}

}  // namespace
}  // namespace illumtrace::cli
