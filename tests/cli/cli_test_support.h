// Scratch folders, file helpers and a runner for the built illumtrace tool,
// shared by the tests of the command-line tool.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace illumtrace::cli::testing {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary directory, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "illumtrace-cli-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const {
    return path_;
  }
  std::string operator/(const std::string& name) const {
    return (path_ / name).string();
  }

 private:
  fs::path path_;
};

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

using Cell = std::pair<int, int>;  // (row, column) from 0, as the sheet reader counts

// A tab-separated sheet with CR LF line ends that holds the texts at their cells.
inline std::string SheetText(const std::map<Cell, std::string>& cells) {
  std::vector<std::vector<std::string>> rows;
  for (const auto& [cell, text] : cells) {
    if (rows.size() <= static_cast<size_t>(cell.first))
      rows.resize(cell.first + 1);
    auto& row = rows[cell.first];
    if (row.size() <= static_cast<size_t>(cell.second))
      row.resize(cell.second + 1);
    row[cell.second] = text;
  }
  std::string sheet;
  for (const auto& row : rows) {
    for (size_t column = 0; column < row.size(); ++column)
      sheet += (column > 0 ? "\t" : "") + row[column];
    sheet += "\r\n";
  }
  return sheet;
}

struct ToolResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the built tool with the arguments (already quoted for the shell where
// needed) in the folder, with NO_COLOR set, capturing both output streams.
inline ToolResult RunTool(const std::string& arguments, const TempFolder& folder) {
  const std::string command = "cd '" + folder.path().string() + "' && NO_COLOR=1 '" +
                              ILLUMTRACE_CLI + "' " + arguments + " >'" + folder / ".out" +
                              "' 2>'" + folder / ".err" + "' </dev/null";
  const int wait = std::system(command.c_str());
  ToolResult result;
  result.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  result.out = ReadFile(folder / ".out");
  result.err = ReadFile(folder / ".err");
  return result;
}

// The ids of the processes whose working directory is the folder.
inline std::vector<int> ProcessesWorkingIn(const fs::path& folder) {
  std::vector<int> ids;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::error_code error;
    const fs::path cwd = fs::read_symlink(entry.path() / "cwd", error);
    if (!error && cwd == folder)
      ids.push_back(std::atoi(entry.path().filename().c_str()));
  }
  return ids;
}

}  // namespace illumtrace::cli::testing
