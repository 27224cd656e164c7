#include <chrono>
#include <iostream>
#include <memory>

#include "cli/commands/subcommand.h"
#include "cli/presenting/reports/report_json.h"
#include "cli/presenting/reports/report_presentation.h"
#include "cli/presenting/terminal/status_line.h"
#include "cli/presenting/terminal/terminal.h"
#include "cli/reading/merit/target.h"
#include "cli/reading/sheets/sheet_reading.h"
#include "cli/reading/sheets/sheet_warnings.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/interrupts.h"
#include "cli/shared/output_paths.h"
#include "cli/shared/staged_file.h"
#include "run/run_simulation.h"

namespace illumtrace::cli {

namespace {

constexpr std::string_view kOptions[] = {"-o",        "--png",       "--svg",     "--pdf",
                                         "--threads", kTargetOption, kUnitsOption};
constexpr std::string_view kFlags[] = {kLogOption, "--quiet", kJsonOption};

constexpr const char* kHelp =
    "Usage: illumtrace trace SHEET [-o REPORT] [--target WxH[@X,Y]] [--units WHICH]\n"
    "                        [--png|--svg|--pdf PREFIX] [--log] [--threads N]\n"
    "                        [--quiet] [--json]\n"
    "\n"
    "Traces an input sheet in this process, with the server's own code, and\n"
    "writes the report the server would write for it, byte for byte. While it\n"
    "traces, standard error shows a progress bar when it is a terminal: launch\n"
    "points done of the total, rays per second and the time left. Then it names\n"
    "the report and shows it as 'illumtrace view' does.\n"
    "\n"
    "The report is written under a temporary name beside REPORT and renamed onto\n"
    "it when complete: a trace that fails or is interrupted (Ctrl-C, SIGTERM,\n"
    "SIGHUP) leaves an existing REPORT as it was, and no temporary file. REPORT\n"
    "and the folder of PREFIX are checked before tracing starts.\n"
    "\n"
    "Options:\n"
    "  -o REPORT       where to write the report (default: OUT_M.XLS here)\n"
    "  --target WxH[@X,Y]  the rectangle on the last surface the light is meant\n"
    "                  for, in mm, centred at X,Y: adds the figures on the target\n"
    "  --units WHICH   IXY's values on the maps: share (default), relative or\n"
    "                  report, as 'illumtrace view' takes them\n"
    "  --png PREFIX    also write the figures PREFIX-IXY.png, PREFIX-IUV.png and\n"
    "                  PREFIX-IUV_P.png, as 'illumtrace view' does\n"
    "  --svg PREFIX    the same figures as SVG\n"
    "  --pdf PREFIX    the same figures as PDF\n"
    "  --log           colour the maps and figures on a log scale\n"
    "  --threads N     trace on N threads (default: one per hardware thread); the\n"
    "                  report is the same, byte for byte, whatever N\n"
    "  --quiet         leave out the warnings of 'illumtrace check', which are\n"
    "                  otherwise written to standard error before tracing\n"
    "  --json          write one JSON object in place of the text, as 'illumtrace\n"
    "                  view' does\n"
    "  --color=WHEN    colour the maps: auto (default), always or never\n"
    "  -h, --help      show this help\n"
    "\n"
    "Exit status: 0 traced; 1 the sheet cannot be read or the report cannot be\n"
    "written; 64 wrong command line; 130 interrupted.\n";

// More threads than this gain nothing and cost a model's memory each.
constexpr int kMostThreads = 1024;

// Redraws the progress bar after each launch point of the run on the model.
class TraceProgressBar {
 public:
  explicit TraceProgressBar(const SimulationModel& m) : line_(stderr), m_(m) {}

  // The run calls it once it has read the sheet and built the fan, so the
  // model's NSET and FAN_N are the run's own.
  void Update(int64_t done, int64_t total) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const int64_t raysPerLaunchPoint = int64_t{m_.NSET > 0 ? m_.NSET : 0} * m_.FAN_N;
    const double raysPerSecond = seconds > 0 ? done * raysPerLaunchPoint / seconds : 0;
    const double secondsLeft = done > 0 ? seconds / done * (total - done) : -1;
    line_.Show(TraceProgress(done, total, raysPerSecond, secondsLeft), done == total);
  }

 private:
  StatusLine line_;
  const SimulationModel& m_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

int RunTrace(const std::string& sheetPath, const CommandLine& line) {
  const TerminalStyle style = ChooseTerminalStyle(line);
  const bool json = ReportViewOf(line).json;
  const std::string reportPath = line.Value("-o").value_or(kReportName);
  RunOptions options;
  // Without the option, 0: every hardware thread.
  options.threads = static_cast<unsigned>(line.WholeNumber("--threads", 0, 1, kMostThreads));
  ReadSheetBytes(sheetPath);  // the reader itself reads a missing file as empty
  if (!line.Has("--quiet"))
    WriteSheetWarnings(std::cerr, sheetPath);
  CheckOutputFile(reportPath, "report");
  CheckOutputPrefixes(line);
  {
    StagedFile report(reportPath, "report");
    RunStatus status = RunStatus::kCompleted;
    {
      const auto model = std::make_unique<SimulationModel>();
      TraceProgressBar progress(*model);
      options.onLaunchPointDone = [&progress](int64_t done, int64_t total) {
        progress.Update(done, total);
      };
      // An interrupt stops the run at its next block.
      options.stop = &InterruptRequested();
      status = RunSimulation(*model, sheetPath.c_str(), report.path().c_str(), options);
    }
    // An interrupted trace leaves the report as it was, even a complete one.
    if (status == RunStatus::kStopped || CaughtInterrupt() != 0)
      throw Interrupted();
    if (status == RunStatus::kFailed)
      throw CommandError("cannot write the report " + reportPath +
                         ": the run could not finish it (out of memory, or the disk refused it)");
    report.PutInPlace();
  }
  if (!json)
    std::cout << "Report: " << reportPath << "\n\n";
  PresentReport(std::cout, std::cerr, reportPath, line, style);
  return kExitSuccess;
}

}  // namespace

const Subcommand kTraceCommand{
    "trace",  "SHEET", "trace a sheet in this process, with a progress bar", kHelp, kOptions,
    RunTrace, kFlags};

}  // namespace illumtrace::cli
