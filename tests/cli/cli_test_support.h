// Scratch folders, file helpers and a runner for the built illumtrace tool,
// shared by the tests of the command-line tool.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace illumtrace::cli::testing
