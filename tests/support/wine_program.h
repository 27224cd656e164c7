#pragma once

// Windows programs of the Windows build (make windows-test-build) run under Wine
// from the Linux tests, in the build's own Wine prefix, with Wine's own messages
// left out. Only the Release build of make test is given a Windows build.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace illumtrace {

inline const std::filesystem::path kWindowsBuild = ILLUMTRACE_WINDOWS_BUILD;
inline const std::filesystem::path kWine = ILLUMTRACE_WINE;

inline std::filesystem::path WindowsProgram(const std::string& name) {
  return kWindowsBuild / "bin" / name;
}

// Why a test of the Windows program cannot run here, or "" when it can.
inline std::string WithoutWine(const std::string& program) {
  if (kWindowsBuild.empty())
    return "this build is given no Windows build to test (make test gives its Release build one)";
  if (!std::filesystem::exists(WindowsProgram(program)) || !std::filesystem::exists(kWine) ||
      !std::filesystem::exists(kWindowsBuild / "wine-prefix"))
    return "no " + program + " with its Wine prefix in " + kWindowsBuild.string() +
           "; make windows-test-build makes them";
  return "";
}

// Starts the program under Wine in the folder, its output and errors sent to the
// given file, or dropped without one; the child's id, or -1.
inline pid_t StartUnderWine(const std::string& program, const std::vector<std::string>& arguments,
                            const std::filesystem::path& folder,
                            const std::filesystem::path& output = {}) {
  std::vector<std::string> words{kWine.string(), WindowsProgram(program).string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int out = output.empty() ? open("/dev/null", O_WRONLY)
                                   : open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0 || chdir(folder.c_str()) != 0)
      _exit(127);
    setenv("WINEPREFIX", (kWindowsBuild / "wine-prefix").c_str(), 1);
    setenv("WINEDEBUG", "-all", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

// Runs the program under Wine to its end; its exit status, or -1.
inline int RunUnderWine(const std::string& program, const std::vector<std::string>& arguments,
                        const std::filesystem::path& folder,
                        const std::filesystem::path& output = {}) {
  const pid_t child = StartUnderWine(program, arguments, folder, output);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
    return -1;
  return WEXITSTATUS(status);
}

}  // namespace illumtrace
