#include <iostream>

#include "cli/commands/exit_status.h"
#include "cli/commands/subcommand.h"
#include "cli/reports/report_presentation.h"
#include "cli/terminal/terminal.h"

namespace illumtrace::cli {

namespace {

constexpr std::string_view kOptions[] = {"--png"};

constexpr const char* kHelp =
    "Usage: illumtrace view REPORT [--png PREFIX]\n"
    "\n"
    "Shows a result report (OUT_M.XLS, as the server writes it): the three totals,\n"
    "then IXY, IUV and IUV_P as heat maps with +y (+v) upward, the axes in mm (IXY)\n"
    "or rad (IUV, IUV_P) from the headings' cell sizes, and the cell that IUV_P\n"
    "watches marked on IXY. On a terminal the maps are drawn with half blocks in\n"
    "24-bit colour; with NO_COLOR set, or when the output is not a terminal, as a\n"
    "character ramp.\n"
    "\n"
    "Options:\n"
    "  --png PREFIX  also write PREFIX-IXY.png, PREFIX-IUV.png and PREFIX-IUV_P.png\n"
    "  -h, --help    show this help\n"
    "\n"
    "Exit status: 0 shown; 1 the report cannot be read or is malformed (the\n"
    "message names the line); 64 wrong command line.\n";

int RunView(const std::string& reportPath, const CommandLine& line) {
  PresentReport(std::cout, reportPath, line.Value("--png"), ChooseTerminalStyle());
  return kExitSuccess;
}

}  // namespace

const Subcommand kViewCommand{"view", "REPORT", "show a report (OUT_M.XLS) as totals and heat maps",
                              kHelp,  kOptions, RunView};

}  // namespace illumtrace::cli
