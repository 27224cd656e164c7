#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "cli/commands/subcommand.h"
#include "cli/presenting/reports/report_json.h"
#include "cli/presenting/reports/report_presentation.h"
#include "cli/presenting/terminal/status_line.h"
#include "cli/presenting/terminal/terminal.h"
#include "cli/reading/merit/target.h"
#include "cli/reading/server/flag_file.h"
#include "cli/reading/server/front_end_lock.h"
#include "cli/reading/server/server_process.h"
#include "cli/reading/server/work_folder.h"
#include "cli/reading/sheets/sheet_reading.h"
#include "cli/reading/sheets/sheet_warnings.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/file_text.h"
#include "cli/shared/interrupts.h"
#include "cli/shared/output_paths.h"
#include "cli/shared/staged_file.h"
#include "control/flag_watch.h"
#include "control/folder_lock.h"
#include "input/read_input_sheet.h"
#include "report/write_report.h"

namespace illumtrace::cli {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kOptions[] = {"--dir", "--png",       "--svg",
                                         "--pdf", kTargetOption, kConeOption, kConeDegreesOption, kUnitsOption};
constexpr std::string_view kFlags[] = {kLogOption, "--quiet", kJsonOption};

constexpr const char* kHelp =
    "Usage: illumtrace run SHEET [--dir DIR] [--target WxH[@X,Y]] [--units WHICH]\n"
    "                      [--png|--svg|--pdf PREFIX] [--log] [--quiet] [--json]\n"
    "\n"
    "Traces an input sheet with a real illumtrace-server, playing the front end:\n"
    "copies SHEET to DIR/IN_FM.txt, writes \"1\" into DIR/flag.txt, waits for the\n"
    "server's \"2\" and reads DIR/OUT_M.XLS. A server already serving DIR (it holds\n"
    "the folder's lock) is used once it answers \"3\" with \"0\", and left running;\n"
    "on a filesystem without such locks, a server counts as there when it answers\n"
    "within two poll cycles. Otherwise illumtrace-server is started, from the\n"
    "folder this program lies in, with DIR as its working directory, and stopped\n"
    "with \"Z\" at the end; Ctrl-C ends it as well. While the server traces,\n"
    "standard error shows the time elapsed when it is a terminal. Then it names\n"
    "the report and shows it as 'illumtrace view' does.\n"
    "\n"
    "One run at a time plays the front end in DIR: it holds a lock on\n"
    "DIR/flag.txt until the server it started has ended, and a second run in the\n"
    "same DIR waits for it before it writes anything there.\n"
    "\n"
    "Options:\n"
    "  --dir DIR       the folder to work in, which must let files be made in it\n"
    "                  (default: a new scratch folder, removed at the end; the\n"
    "                  report is then put in place as OUT_M.XLS in the current\n"
    "                  folder, as 'illumtrace trace' writes it)\n"
    "  --target WxH[@X,Y]  the rectangle on the last surface the light is meant\n"
    "                  for, in mm, centred at X,Y: adds the figures on the target\n"
    "  --cone F#       refused: the cone's figures need each ray's position and\n"
    "                  direction, which only 'illumtrace trace' measures\n"
    "  --units WHICH   IXY's values on the maps: share (default), relative or\n"
    "                  report, as 'illumtrace view' takes them\n"
    "  --png PREFIX    also write the figures PREFIX-IXY.png, PREFIX-IUV.png and\n"
    "                  PREFIX-IUV_P.png, as 'illumtrace view' does\n"
    "  --svg PREFIX    the same figures as SVG\n"
    "  --pdf PREFIX    the same figures as PDF\n"
    "  --log           colour the maps and figures on a log scale\n"
    "  --quiet         leave out the warnings of 'illumtrace check', which are\n"
    "                  otherwise written to standard error before tracing\n"
    "  --json          write one JSON object in place of the text, as 'illumtrace\n"
    "                  view' does; the scratch folder is the report's\n"
    "  --color=WHEN    colour the maps: auto (default), always or never\n"
    "  -h, --help      show this help\n"
    "\n"
    "Exit status: 0 traced; 1 the sheet cannot be read, DIR is not a folder or\n"
    "cannot be written in, an output path cannot be written, or the server cannot\n"
    "be started or ends unexpectedly; 64 wrong command line; 130 interrupted.\n";

// The server polls the flag once a second; two cycles and a margin.
constexpr auto kAnswerLimit = std::chrono::milliseconds(2500);
// Generous, for a loaded machine: a server that starts writes "0" at once, and
// one that has read "Z" ends within a cycle.
constexpr auto kStartLimit = std::chrono::seconds(30);
constexpr auto kEndLimit = std::chrono::seconds(10);
// The watch reports every change of the flag on a local filesystem, and none on
// a network one: there the flag is read again this often.
constexpr auto kFlagLookInterval = std::chrono::milliseconds(100);

// The server the command talks to: one it started, or one that was serving the
// folder, which is alive for as long as it holds the folder's lock (where the
// filesystem has locks).
struct Server {
  std::optional<ServerProcess> started;
  bool holdsLock = false;
};

void PauseForFlag(FlagWatch& watch) {
  watch.WaitForChange(kFlagLookInterval);
  if (CaughtInterrupt() != 0)
    throw Interrupted();
}

// Writes "3" and waits for a server's "0". A server in the middle of a run
// answers its end with "2" over the "3"; it is then asked again. A server that
// holds the folder's lock is waited for as long as it holds it; any other for
// two poll cycles.
bool ServerAnswers(const std::string& folder, FlagWatch& watch, bool holdsLock) {
  WriteFlag(folder, '3');
  StatusLine status(stderr);
  for (auto deadline = Clock::now() + kAnswerLimit;; PauseForFlag(watch)) {
    const int flag = ReadFlag(folder);
    if (flag == '0')
      return true;
    if (flag == '2') {
      WriteFlag(folder, '3');
      deadline = Clock::now() + kAnswerLimit;
    }
    if (holdsLock ? FolderIsServed(folder.c_str()) != true : Clock::now() >= deadline)
      return false;
    if (holdsLock)
      status.Show("waiting for the server in " + folder + " to finish its run");
  }
}

// Whether an idle server serves the folder, told without waiting by the
// server's lock on it where the filesystem has locks.
bool FindIdleServer(const std::string& folder, FlagWatch& watch, Server& server) {
  const std::optional<bool> served = FolderIsServed(folder.c_str());
  if (served == false)
    return false;
  server.holdsLock = served.has_value();
  return ServerAnswers(folder, watch, server.holdsLock);
}

void FailIfEnded(const std::string& folder, Server& server) {
  if (server.started ? server.started->HasEnded()
                     : server.holdsLock && FolderIsServed(folder.c_str()) == false)
    throw CommandError("the server ended unexpectedly");
}

void StartServer(const std::string& folder, FlagWatch& watch, Server& server) {
  // A "0" left from before would pass for the new server's.
  if (ReadFlag(folder) == '0')
    WriteFlag(folder, '3');
  server.started.emplace(ServerBesideThisProgram(), folder);
  for (const auto deadline = Clock::now() + kStartLimit; ReadFlag(folder) != '0';
       PauseForFlag(watch)) {
    FailIfEnded(folder, server);
    if (Clock::now() >= deadline)
      throw CommandError("the server did not write \"0\" into flag.txt within " +
                         std::to_string(kStartLimit.count()) + " s");
  }
}

// Asks for one run and waits for its "2", showing the time elapsed.
void RunOnce(const std::string& folder, FlagWatch& watch, Server& server) {
  WriteFlag(folder, '1');
  StatusLine status(stderr);
  const auto start = Clock::now();
  while (ReadFlag(folder) != '2') {
    FailIfEnded(folder, server);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    status.Show("tracing in " + folder + ": " + ClockTime(elapsed) + " elapsed");
    PauseForFlag(watch);
  }
}

// The report of a run in a scratch folder, put in place as OUT_M.XLS in the
// current folder, where trace writes its report too; the scratch folder goes.
// Only a complete report replaces the one here: a run that failed (a full disk,
// a file-size limit) leaves its report empty.
std::string KeepReport(const std::string& serverReport) {
  const std::string bytes = ReadReportBytes(serverReport);
  try {
    auto report = std::make_unique<ResultReport>();
    ParseReport(bytes, *report);
  } catch (const ReportFormatError&) {
    throw CommandError(std::string("the server's run left no complete report (") +
                       (bytes.empty() ? "it is empty" : "it is cut short") + "): " + kReportName +
                       " here is left as it was");
  }
  WriteFileBytes(kReportName, bytes, "report");
  return kReportName;
}

// Takes the folder's front-end lock once any other run playing the front end
// there has ended; none for a scratch folder of this run's, which no other run
// can know.
void TakeFrontEndTurn(const WorkFolder& work, std::optional<FrontEndLock>& lock) {
  if (work.IsScratch())
    return;
  lock.emplace(work.path());
  StatusLine status(stderr);
  while (!lock->TryTake()) {
    status.Show("waiting for the other illumtrace run in " + work.path() + " to end");
    std::this_thread::sleep_for(kFlagLookInterval);
    if (CaughtInterrupt() != 0)
      throw Interrupted();
  }
}

bool IsSameFile(const std::string& first, const fs::path& second) {
  std::error_code error;
  return fs::equivalent(first, second, error);
}

int RunRun(const std::string& sheetPath, const CommandLine& line) {
  // The report comes from the server.
  RefuseConeWithoutTrace(line);
  const TerminalStyle style = ChooseTerminalStyle(line);
  const bool json = ReportViewOf(line).json;
  // With --json, standard output holds the JSON object alone.
  std::ostream& said = json ? std::cerr : std::cout;
  const std::string sheet = ReadSheetBytes(sheetPath);
  if (!line.Has("--quiet"))
    WriteSheetWarnings(std::cerr, sheetPath);
  const std::optional<std::string> givenFolder = line.Value("--dir");
  if (givenFolder) {
    if (!fs::is_directory(*givenFolder))
      throw CommandError("--dir " + *givenFolder + " is not a folder");
    // The server writes its report beside the sheet, and this command the sheet.
    CheckOutputFolder(*givenFolder, "--dir");
  } else {
    CheckOutputFile(kReportName, "report");
  }
  CheckOutputPrefixes(line);
  // Made before the server starts and removed after it has ended.
  WorkFolder work(givenFolder);
  const std::string& folder = work.path();
  // Held until the server this run starts has ended.
  std::optional<FrontEndLock> turn;
  TakeFrontEndTurn(work, turn);
  {
    // Set up before the first write, so that no answer goes unseen.
    FlagWatch watch(folder.c_str());
    Server server;
    if (work.IsScratch() || !FindIdleServer(folder, watch, server)) {
      StartServer(folder, watch, server);
      said << "Started illumtrace-server in " << folder << std::endl;
    } else {
      said << "Using the server that serves " << folder << std::endl;
    }
    const fs::path sheetCopy = fs::path(folder) / kInputSheetName;
    if (!IsSameFile(sheetPath, sheetCopy))
      WriteFileBytes(sheetCopy.string(), sheet, "sheet");
    RunOnce(folder, watch, server);
    if (server.started)
      WriteFlag(folder, 'Z');
    const std::string serverReport = (fs::path(folder) / kReportName).string();
    const std::string report = work.IsScratch() ? KeepReport(serverReport) : serverReport;
    if (!json)
      std::cout << "Report: " << report << "\n\n";
    PresentReport(std::cout, std::cerr, report, line, style);
    if (server.started)
      server.started->WaitForEnd(kEndLimit);
  }
  // An interrupted run keeps no scratch folder.
  if (CaughtInterrupt() != 0)
    throw Interrupted();
  return kExitSuccess;
}

}  // namespace

const Subcommand kRunCommand{"run", "SHEET",  "trace a sheet with the server, through flag.txt",
                             kHelp, kOptions, RunRun,
                             kFlags};

}  // namespace illumtrace::cli
