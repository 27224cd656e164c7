#include <iostream>

#include "cli/commands/subcommand.h"
#include "cli/presenting/reports/report_presentation.h"
#include "cli/presenting/terminal/terminal.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/output_paths.h"

namespace illumtrace::cli {

namespace {

constexpr std::string_view kOptions[] = {"--png", "--svg", "--pdf", kCsvOption};
constexpr std::string_view kFlags[] = {kLogOption};

constexpr const char* kHelp =
    "Usage: illumtrace view REPORT [--png|--svg|--pdf PREFIX] [--log] [--csv PREFIX]\n"
    "\n"
    "Shows a result report (OUT_M.XLS, as the server writes it): the three totals,\n"
    "the figures of merit (where the light lands, how wide and how even the lit\n"
    "field is, how the directions spread; the README defines each one), then IXY,\n"
    "IUV and IUV_P as heat maps with +y (+v) upward, the axes in mm (IXY)\n"
    "or rad (IUV, IUV_P) from the headings' cell sizes, and the cell that IUV_P\n"
    "watches marked on IXY. In colour the maps are drawn with half blocks, in\n"
    "24-bit colour where COLORTERM is truecolor or 24bit and in 256 colours\n"
    "otherwise; without colour (NO_COLOR set, TERM=dumb, or the output not a\n"
    "terminal, unless --color=always) as a character ramp. The maps fit the\n"
    "terminal's width, or 80 columns (COLUMNS) when the output is not a terminal.\n"
    "\n"
    "Options:\n"
    "  --png PREFIX    also write the figures PREFIX-IXY.png, PREFIX-IUV.png and\n"
    "                  PREFIX-IUV_P.png: title, totals, axes in mm or rad, colour\n"
    "                  bar, the figures of merit, and the profile cuts through the\n"
    "                  watched cell beside and below IXY\n"
    "  --svg PREFIX    the same figures as SVG (PREFIX-IXY.svg, ...)\n"
    "  --pdf PREFIX    the same figures as PDF (PREFIX-IXY.pdf, ...)\n"
    "  --log           colour maps and figures on a log scale, from the smallest cell\n"
    "                  above 0 to the peak cell; cells of 0 stay blank\n"
    "  --csv PREFIX    also write PREFIX-IXY.csv, PREFIX-IUV.csv and\n"
    "                  PREFIX-IUV_P.csv: the cell centres (mm or rad) as the first\n"
    "                  row and column, the values as the report writes them\n"
    "  --color=WHEN    colour the maps: auto (default), always or never\n"
    "  -h, --help      show this help\n"
    "\n"
    "Exit status: 0 shown; 1 the report cannot be read or is malformed (the\n"
    "message names the line); 64 wrong command line.\n";

int RunView(const std::string& reportPath, const CommandLine& line) {
  CheckOutputPrefixes(line);
  PresentReport(std::cout, reportPath, line, ChooseTerminalStyle(line));
  return kExitSuccess;
}

}  // namespace

const Subcommand kViewCommand{"view", "REPORT", "show a report (OUT_M.XLS) as totals and heat maps",
                              kHelp,  kOptions, RunView,
                              kFlags};

}  // namespace illumtrace::cli
