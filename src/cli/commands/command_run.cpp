#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "cli/check/sheet_warnings.h"
#include "cli/commands/exit_status.h"
#include "cli/commands/interrupts.h"
#include "cli/commands/subcommand.h"
#include "cli/reports/report_presentation.h"
#include "cli/server/flag_file.h"
#include "cli/server/server_process.h"
#include "cli/terminal/status_line.h"
#include "cli/terminal/terminal.h"
#include "cli/text/file_text.h"
#include "input/read_input_sheet.h"
#include "report/write_report.h"

namespace illumtrace::cli {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kOptions[] = {"--dir", "--png", "--svg", "--pdf"};
constexpr std::string_view kFlags[] = {kLogOption, "--quiet"};

constexpr const char* kHelp =
    "Usage: illumtrace run SHEET [--dir DIR] [--png|--svg|--pdf PREFIX] [--log] [--quiet]\n"
    "\n"
    "Traces an input sheet with a real illumtrace-server, playing the front end:\n"
    "copies SHEET to DIR/IN_FM.txt, writes \"1\" into DIR/flag.txt, waits for the\n"
    "server's \"2\" and reads DIR/OUT_M.XLS. A server already running in DIR is\n"
    "used: it is found by writing \"3\" and seeing \"0\" within two poll cycles.\n"
    "Otherwise illumtrace-server is started, from the folder this program lies in,\n"
    "with DIR as its working directory, and stopped with \"Z\" at the end; Ctrl-C\n"
    "ends it as well. While the server traces, standard error shows the time\n"
    "elapsed when it is a terminal. Then it names the report and shows it as\n"
    "'illumtrace view' does.\n"
    "\n"
    "Options:\n"
    "  --dir DIR     the folder to work in (default: a new scratch folder, which is\n"
    "                kept for its report and named on standard output)\n"
    "  --png PREFIX  also write the figures PREFIX-IXY.png, PREFIX-IUV.png and\n"
    "                PREFIX-IUV_P.png, as 'illumtrace view' does\n"
    "  --svg PREFIX  the same figures as SVG\n"
    "  --pdf PREFIX  the same figures as PDF\n"
    "  --log         colour the maps and figures on a log scale\n"
    "  --quiet       leave out the warnings of 'illumtrace check', which are\n"
    "                otherwise written to standard error before tracing\n"
    "  -h, --help    show this help\n"
    "\n"
    "Exit status: 0 traced; 1 the sheet cannot be read, DIR is not a folder, or\n"
    "the server cannot be started or ends unexpectedly; 64 wrong command line;\n"
    "130 interrupted.\n";

// The server polls the flag once a second; two cycles and a margin.
constexpr auto kAnswerLimit = std::chrono::milliseconds(2500);
// Generous, for a loaded machine: a server that starts writes "0" at once, and
// one that has read "Z" ends after one more cycle.
constexpr auto kStartLimit = std::chrono::seconds(30);
constexpr auto kEndLimit = std::chrono::seconds(10);
constexpr auto kFlagPollInterval = std::chrono::milliseconds(50);

class Interrupted {};

void PauseForFlag() {
  std::this_thread::sleep_for(kFlagPollInterval);
  if (CaughtInterrupt() != 0)
    throw Interrupted();
}

// Writes "3" and waits for a server's "0". A server in the middle of a run
// answers its end with "2" over the "3"; it is then asked again.
bool ServerAnswers(const std::string& folder) {
  WriteFlag(folder, '3');
  for (auto deadline = Clock::now() + kAnswerLimit; Clock::now() < deadline; PauseForFlag()) {
    const int flag = ReadFlag(folder);
    if (flag == '0')
      return true;
    if (flag == '2') {
      WriteFlag(folder, '3');
      deadline = Clock::now() + kAnswerLimit;
    }
  }
  return false;
}

void FailIfEnded(ServerProcess* server) {
  if (server != nullptr && server->HasEnded())
    throw CommandError("the server ended unexpectedly");
}

void WaitForServerStart(const std::string& folder, ServerProcess& server) {
  for (const auto deadline = Clock::now() + kStartLimit; ReadFlag(folder) != '0'; PauseForFlag()) {
    FailIfEnded(&server);
    if (Clock::now() >= deadline)
      throw CommandError("the server did not write \"0\" into flag.txt within " +
                         std::to_string(kStartLimit.count()) + " s");
  }
}

// Asks for one run and waits for its "2", showing the time elapsed.
void RunOnce(const std::string& folder, ServerProcess* server) {
  WriteFlag(folder, '1');
  StatusLine status(stderr);
  const auto start = Clock::now();
  while (ReadFlag(folder) != '2') {
    FailIfEnded(server);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    status.Show("tracing in " + folder + ": " + ClockTime(elapsed) + " elapsed");
    PauseForFlag();
  }
}

bool IsSameFile(const std::string& first, const fs::path& second) {
  std::error_code error;
  return fs::equivalent(first, second, error);
}

int RunRun(const std::string& sheetPath, const CommandLine& line) {
  const std::string sheet = ReadFileBytes(sheetPath, "sheet");
  if (!line.Has("--quiet"))
    WriteSheetWarnings(std::cerr, sheetPath);
  const std::optional<std::string> givenFolder = line.Value("--dir");
  if (givenFolder && !fs::is_directory(*givenFolder))
    throw CommandError("--dir " + *givenFolder + " is not a folder");
  const std::string folder = givenFolder ? *givenFolder : MakeScratchFolder("run");
  CatchInterrupts();
  try {
    std::optional<ServerProcess> server;
    // No server can be waiting in a folder that has just been made.
    if (!givenFolder || !ServerAnswers(folder)) {
      server.emplace(ServerBesideThisProgram(), folder);
      WaitForServerStart(folder, *server);
      std::cout << "Started illumtrace-server in " << folder << std::endl;
    } else {
      std::cout << "Using the server that answers in " << folder << std::endl;
    }
    const fs::path sheetCopy = fs::path(folder) / kInputSheetName;
    if (!IsSameFile(sheetPath, sheetCopy))
      WriteFileBytes(sheetCopy.string(), sheet, "sheet");
    RunOnce(folder, server ? &*server : nullptr);
    if (server)
      WriteFlag(folder, 'Z');
    const std::string report = (fs::path(folder) / kReportName).string();
    std::cout << "Report: " << report << "\n\n";
    PresentReport(std::cout, report, line, ChooseTerminalStyle());
    if (server)
      server->WaitForEnd(kEndLimit);
  } catch (const Interrupted&) {
    std::cerr << "illumtrace run: interrupted\n";
    return kExitInterrupted;
  }
  if (CaughtInterrupt() != 0)
    return kExitInterrupted;
  return kExitSuccess;
}

}  // namespace

const Subcommand kRunCommand{"run", "SHEET",  "trace a sheet with the server, through flag.txt",
                             kHelp, kOptions, RunRun,
                             kFlags};

}  // namespace illumtrace::cli
