// Scratch folders, file helpers and a runner for the built illumtrace tool,
// shared by the tests of the command-line tool.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "run/run_simulation.h"

namespace illumtrace::cli::testing {

namespace fs = std::filesystem;

// Four launch points, a ring of 4 and a ring of 6 directions, one plane.
inline constexpr const char* kSmallSheet =
    "small sheet\r\n\r\n"
    "FAN_TH0\t\t0.2\r\nFAN_TH1\t\t0.3\r\nFAN_DENS\t\t20\r\nFAN_NTH\t\t1\r\n"
    "SRC_R\t\t1\r\nSRC_L\t\t1\r\nSRC_NPHI\t\t4\r\nSRC_NZ\t\t1\r\n"
    "BIN_XY\t\t1\r\nBIN_UV\t\t0.1\r\nP_I P_J\t\t20\t20\r\n\r\n"
    "NSURF\t1\r\nNSET\t1\r\n\r\n\r\n\r\n"
    "source\t0\t10\t0\t0\t0\t0\t0\t1\r\n"
    "plane\t0\t0\t0\t0\t1\t0\t0\t1\r\n";

// The small sheet with 100 million launch points along the lamp: a run of
// many minutes, for interrupting.
inline std::string EndlessSheet() {
  std::string sheet = kSmallSheet;
  sheet.replace(sheet.find("SRC_NZ\t\t1"), 9, "SRC_NZ\t\t100000000");
  return sheet;
}

// The sheet with one piece of its text replaced, as an engineer edits it; the
// test fails where the text is not there.
inline std::string Edited(std::string sheet, const std::string& from, const std::string& to) {
  const size_t at = sheet.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return sheet.replace(at, from.size(), to);
}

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

// The report the library's run writes for the sheet at the path, written into
// the folder as library.XLS.
inline std::string ReportOfRunSimulation(const std::string& sheet, const TempFolder& folder) {
  auto m = std::make_unique<SimulationModel>();
  const std::string report = folder / "library.XLS";
  RunSimulation(*m, sheet.c_str(), report.c_str());
  return ReadFile(report);
}

struct ToolResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the shell command in the folder with NO_COLOR set, capturing both output
// streams.
inline ToolResult RunInFolder(const std::string& command, const TempFolder& folder) {
  const std::string line = "cd '" + folder.path().string() + "' && NO_COLOR=1 " + command + " >'" +
                           folder / ".out" + "' 2>'" + folder / ".err" + "' </dev/null";
  const int wait = std::system(line.c_str());
  ToolResult result;
  result.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  result.out = ReadFile(folder / ".out");
  result.err = ReadFile(folder / ".err");
  return result;
}

// Runs the program with the arguments (already quoted for the shell where
// needed) in the folder, with NO_COLOR and the further environment settings
// ("NAME='value' ..."), capturing both output streams.
inline ToolResult RunProgram(const std::string& program, const std::string& arguments,
                             const TempFolder& folder, const std::string& environment = "") {
  return RunInFolder(environment + " '" + program + "' " + arguments, folder);
}

// Runs the built tool, as RunProgram does.
inline ToolResult RunTool(const std::string& arguments, const TempFolder& folder,
                          const std::string& environment = "") {
  return RunProgram(ILLUMTRACE_CLI, arguments, folder, environment);
}

// Whether mpirun is on the PATH (Debian: openmpi-bin).
inline bool MpirunInstalled() {
  return std::system("command -v mpirun >/dev/null 2>&1") == 0;
}

// The start of a shell command that runs what follows on K MPI ranks of this
// machine, each with its share of the cores, also as root. Open MPI leaves
// memory of its components behind after MPI_Finalize, which a sanitizer build
// would report as leaks of the ranks.
inline std::string OnMpiRanks(int ranks) {
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  return "ASAN_OPTIONS='" + std::string(sanitizer ? sanitizer : "") +
         ":detect_leaks=0' mpirun -n " + std::to_string(ranks) +
         " --oversubscribe --bind-to none " + (geteuid() == 0 ? "--allow-run-as-root " : "");
}

// Starts the program with the arguments and the further environment settings
// ("NAME=value"), its standard output into the file (or thrown away), its
// standard error thrown away, no signal blocked. Returns its process id, or -1.
inline pid_t StartProgram(const std::string& program, std::vector<std::string> arguments,
                          const std::string& outputFile = "/dev/null",
                          std::vector<std::string> environment = {}) {
  arguments.insert(arguments.begin(), program);
  std::vector<char*> words;
  for (std::string& argument : arguments) words.push_back(argument.data());
  words.push_back(nullptr);
  std::vector<char*> settings;
  for (char** setting = environ; *setting != nullptr; ++setting) settings.push_back(*setting);
  for (std::string& setting : environment) settings.push_back(setting.data());
  settings.push_back(nullptr);
  posix_spawn_file_actions_t streams;
  posix_spawn_file_actions_init(&streams);
  // Nothing under /dev is ever made or cut: the null device is only written into.
  const bool device = outputFile.starts_with("/dev/");
  posix_spawn_file_actions_addopen(&streams, STDOUT_FILENO, outputFile.c_str(),
                                   device ? O_WRONLY : O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&streams, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t started = -1;
  if (posix_spawn(&started, program.c_str(), &streams, &attributes, words.data(),
                  settings.data()) != 0)
    started = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&streams);
  return started;
}

// Starts the tool, as StartProgram does.
inline pid_t StartTool(std::vector<std::string> arguments,
                       const std::string& outputFile = "/dev/null",
                       std::vector<std::string> environment = {}) {
  return StartProgram(ILLUMTRACE_CLI, std::move(arguments), outputFile, std::move(environment));
}

// Why no rank here can be given other mathematics; empty when one can. The C
// library of x86-64 picks its sin, cos, tan, asin, acos and atan by the
// processor's features, and a process told to leave out FMA and AVX2 computes
// some last bits otherwise, as one on an older processor does.
inline std::string WhyNoOtherMathematics() {
  if (!MpirunInstalled())
    return "mpirun is not installed (Debian: openmpi-bin)";
#if defined(__x86_64__)
  if (!__builtin_cpu_supports("fma"))
    return "this processor has no FMA to leave out";
  return "";
#else
  return "the C library's variants are those of x86-64";
#endif
}

// The command, run with the other mathematics; for mpirun's second program.
inline std::string WithOtherMathematics(const std::string& command) {
  return "env GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA " + command;
}

// Looks every 20 ms, for at most two minutes (a loaded machine), until the
// condition holds; true when it did.
inline bool WaitUntil(const std::function<bool()>& condition) {
  for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
       std::chrono::steady_clock::now() < deadline;
       std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
    if (condition())
      return true;
  }
  return false;
}

// As WaitUntil, but gives up when the process ends (it is left unreaped).
inline bool WaitWhileRunning(pid_t process, const std::function<bool()>& condition) {
  bool ended = false;
  WaitUntil([&] {
    if (condition())
      return true;
    siginfo_t exit{};
    ended = waitid(P_PID, static_cast<id_t>(process), &exit, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            exit.si_pid == process;
    return ended;
  });
  return !ended && condition();
}

// The names of the entries in the folder, sorted, but for the output streams
// that RunInFolder captures there.
inline std::vector<std::string> EntriesOf(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != ".out" && name != ".err")
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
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

// A table of comma-separated values with CR LF line ends, as the command writes
// them (no field quoted), by its heading.
struct CsvTable {
  std::vector<std::string> heading;
  std::vector<std::vector<std::string>> rows;

  std::string At(size_t row, const std::string& column) const {
    for (size_t c = 0; c < heading.size(); ++c) {
      if (heading[c] == column)
        return rows[row][c];
    }
    ADD_FAILURE() << "no column " << column;
    return "";
  }
};

inline CsvTable ReadCsv(const std::string& path) {
  CsvTable table;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);) {
    EXPECT_TRUE(line.ends_with('\r')) << line;
    line.pop_back();
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    if (line.ends_with(','))
      cells.emplace_back();
    (table.heading.empty() ? table.heading : table.rows.emplace_back()) = cells;
  }
  return table;
}

}  // namespace illumtrace::cli::testing
