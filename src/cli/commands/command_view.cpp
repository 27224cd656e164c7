/*
 * Defines the view subcommand: the options it accepts, its help text, the function that runs it
 * and the table entry that ties them together. RunSubcommand in run_cli.cpp parses the words
 * against the two option lists and then calls RunView through the entry. RunView first settles
 * what the command line alone can decide and only then hands the report's path to PresentReport,
 * which is given the parsed line and both output streams. Failure leaves RunView as an exception,
 * which RunSubcommand turns into a message and an exit status.
 */
#include <iostream>

#include "cli/commands/subcommand.h"
#include "cli/presenting/reports/report_json.h"
#include "cli/presenting/reports/report_presentation.h"
#include "cli/presenting/terminal/terminal.h"
#include "cli/reading/merit/target.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/output_paths.h"

namespace illumtrace::cli {

namespace {

// Options followed by a value. --cone is listed although view refuses it, so that the parsed line
// carries it to RunView, which can then say why. --color is missing because RunSubcommand adds it
// for every command.
constexpr std::string_view kOptions[] = {"--png",    "--svg",       "--pdf",
                                         kCsvOption, kTargetOption, kConeOption, kConeDegreesOption, kUnitsOption};
// Options that stand alone, without a value. --sampling-error is here for the same reason as
// --cone above: RunView answers it with advice to use trace.
constexpr std::string_view kFlags[] = {kLogOption, kJsonOption, "--sampling-error"};

// Printed unchanged both by 'illumtrace view --help' and by 'illumtrace help view', so a change to
// the options above or to the checks in RunView has to be made here too.
constexpr const char* kHelp =
    "Usage: illumtrace view REPORT [--target WxH[@X,Y]] [--units WHICH]\n"
    "                       [--png|--svg|--pdf PREFIX] [--log] [--csv PREFIX]\n"
    "                       [--json]\n"
    "\n"
    "Shows a result report (OUT_M.XLS, as the server writes it): the three totals,\n"
    "the figures of merit (how much light lands on the target and how even it is\n"
    "there, how large and how even the lit field is, where the light lands, how the\n"
    "directions spread; 'illumtrace help figures' lists them and the manual's\n"
    "docs/figures.md defines each one), then IXY, IUV and IUV_P as heat maps with +y\n"
    "(+v) upward, the axes in mm (IXY) or rad (IUV, IUV_P) from the headings' cell\n"
    "sizes, and the cell that IUV_P watches marked on IXY. In colour the maps are\n"
    "drawn with half blocks, in 24-bit colour where COLORTERM is truecolor or 24bit\n"
    "and in 256 colours otherwise; without colour (NO_COLOR set, TERM=dumb, or the\n"
    "output not a terminal, unless --color=always) as a character ramp. The maps fit\n"
    "the terminal's width, or 80 columns (COLUMNS) when the output is not a\n"
    "terminal.\n"
    "\n"
    "Options:\n"
    "  --target WxH[@X,Y]  the rectangle on the last surface the light is meant\n"
    "                  for, W by H mm centred at X,Y (default 0,0): adds the\n"
    "                  figures on the target and outlines it on the IXY figure\n"
    "  --cone F#       refused: the cone's figures need each ray's position and\n"
    "                  direction, which only 'illumtrace trace' measures\n"
    "  --units WHICH   IXY's values on the maps: share (default: the share of the\n"
    "                  launched weight per mm², cell / (BIN_XY² x total)),\n"
    "                  relative (1 = the mean on the target, or on the lit field),\n"
    "                  report (the report's cell values)\n"
    "  --png PREFIX    also write the figures PREFIX-IXY.png, PREFIX-IUV.png and\n"
    "                  PREFIX-IUV_P.png: title, totals, axes in mm or rad, colour\n"
    "                  bar, the figures of merit, and the lit field's band-averaged\n"
    "                  profiles beside and below IXY, its edges marked\n"
    "  --svg PREFIX    the same figures as SVG (PREFIX-IXY.svg, ...)\n"
    "  --pdf PREFIX    the same figures as PDF (PREFIX-IXY.pdf, ...)\n"
    "  --log           colour maps and figures on a log scale, from the smallest cell\n"
    "                  above 0 to the peak cell; cells of 0 stay blank\n"
    "  --csv PREFIX    also write PREFIX-IXY.csv, PREFIX-IUV.csv and\n"
    "                  PREFIX-IUV_P.csv: the cell centres (mm or rad) as the first\n"
    "                  row and column, the values as the report writes them\n"
    "  --json          write one JSON object in place of the text: the report's\n"
    "                  path, totals and every figure of merit by its key\n"
    "  --sampling-error  refused: a report holds no sheet to trace again; 'illumtrace\n"
    "                  trace SHEET --sampling-error' shows the figures with their\n"
    "                  sampling errors\n"
    "  --color=WHEN    colour the maps: auto (default), always or never\n"
    "  -h, --help      show this help\n"
    "\n"
    "Exit status: 0 shown; 1 the report cannot be read or is malformed (the\n"
    "message names the line, or says that the file is an input sheet, for 'illumtrace\n"
    "check' or 'illumtrace trace'); 64 wrong command line.\n";

int RunView(const std::string& reportPath, const CommandLine& line) {
  // The refusals come before PresentReport, so a command line refused here ends with status 64
  // before the report is presented.
  if (line.Has("--sampling-error"))
    throw UsageError(
        "--sampling-error needs the sheet, which a report does not hold: use 'illumtrace trace "
        "SHEET --sampling-error'");
  // The result is dropped on purpose: the call stands here for its check of the line, ahead of any
  // output.
  ReportViewOf(line);
  RefuseConeWithoutTrace(line);
  CheckOutputPrefixes(line);
  PresentReport(std::cout, std::cerr, reportPath, line, ChooseTerminalStyle(line));
  // Success is the only status returned from here; every other outcome has to be thrown.
  return kExitSuccess;
}

}  // namespace

const Subcommand kViewCommand{"view", "REPORT", "show a report (OUT_M.XLS) as totals and heat maps",
                              kHelp,  kOptions, RunView,
                              kFlags};

}  // namespace illumtrace::cli
