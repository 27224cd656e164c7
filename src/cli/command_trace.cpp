/*
 * Traces one sheet in this process and then shows the report. The sheet is read first for its
 * count of rays per launch point, which the progress bar needs; the run itself gets only the path
 * and fills a model of its own. A callback after each launch point drives the bar, and the
 * presentation starts from the report's path once the run is over.
 */
#include <chrono>
#include <iostream>
#include <memory>

#include "cli/exit_status.h"
#include "cli/file_text.h"
#include "cli/report_presentation.h"
#include "cli/sheet_reading.h"
#include "cli/status_line.h"
#include "cli/subcommand.h"
#include "cli/terminal.h"
#include "control/run_simulation.h"

namespace illumtrace::cli {

namespace {

// RunTrace asks for these values by the same spelling, so a name changed here must change there
// too.
constexpr std::string_view kOptions[] = {"-o", "--png"};

constexpr const char* kHelp =
    "Usage: illumtrace trace SHEET [-o REPORT] [--png PREFIX]\n"
    "\n"
    "Traces an input sheet in this process, with the server's own code, and\n"
    "writes the report the server would write for it, byte for byte. While it\n"
    "traces, standard error shows a progress bar when it is a terminal: launch\n"
    "points done of the total, rays per second and the time left. Then it shows\n"
    "the report as 'illumtrace view' does.\n"
    "\n"
    "Options:\n"
    "  -o REPORT     where to write the report (default: OUT_M.XLS here)\n"
    "  --png PREFIX  also write PREFIX-IXY.png, PREFIX-IUV.png and PREFIX-IUV_P.png\n"
    "  -h, --help    show this help\n"
    "\n"
    "Exit status: 0 traced; 1 the sheet cannot be read or the report cannot be\n"
    "written; 64 wrong command line.\n";

// Redraws the progress bar after each launch point.
class TraceProgressBar {
 public:
  explicit TraceProgressBar(int64_t raysPerLaunchPoint)
      : line_(stderr), raysPerLaunchPoint_(raysPerLaunchPoint) {}

  void Update(int64_t done, int64_t total) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // Both guards avoid a division by zero on an early call; -1 stands for no estimate yet. With
    // 200 of 1000 points done after 10 s, 10 / 200 * 800 gives 40 s left.
    const double raysPerSecond = seconds > 0 ? done * raysPerLaunchPoint_ / seconds : 0;
    const double secondsLeft = done > 0 ? seconds / done * (total - done) : -1;
    line_.Show(TraceProgress(done, total, raysPerSecond, secondsLeft), done == total);
  }

 private:
  StatusLine line_;
  int64_t raysPerLaunchPoint_;
  // The clock starts when the bar is constructed, so the rate also counts whatever the run does
  // before its first launch point.
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

int RunTrace(const std::string& sheetPath, const CommandLine& line) {
  const std::string reportPath = line.Value("-o").value_or(kReportName);
  const SheetReading sheet = ReadSheet(sheetPath);
  // The run itself writes no report where it cannot open one; find out first.
  WriteFileBytes(reportPath, "", "report");
  {
    // The callback holds a reference to progress, which must therefore outlive the run. The
    // enclosing block destroys the bar before the report is printed.
    TraceProgressBar progress(sheet.passes * sheet.model->FAN_N);
    RunOptions options;
    options.onLaunchPointDone = [&progress](int64_t done, int64_t total) {
      progress.Update(done, total);
    };
    const auto model = std::make_unique<SimulationModel>();
    RunSimulation(*model, sheetPath.c_str(), reportPath.c_str(), options);
  }
  std::cout << "Report: " << reportPath << "\n\n";
  PresentReport(std::cout, reportPath, line.Value("--png"), ChooseTerminalStyle());
  return kExitSuccess;
}

}  // namespace

const Subcommand kTraceCommand{
    "trace", "SHEET",  "trace a sheet in this process, with a progress bar",
    kHelp,   kOptions, RunTrace};

}  // namespace illumtrace::cli
