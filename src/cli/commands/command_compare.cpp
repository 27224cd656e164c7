/*
 * Compares two result reports and turns the answer into an exit status. The handler first puts the
 * options through their checks, then hands the whole command line to CompareReports, which writes
 * to standard output and returns whether the reports differ. The options are checked first so that
 * a wrong one stops the command before any comparison is written.
 */
#include <iostream>

#include "cli/commands/subcommand.h"
#include "cli/presenting/reports/report_comparison.h"
#include "cli/presenting/reports/report_json.h"
#include "cli/presenting/terminal/terminal.h"
#include "cli/reading/merit/target.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/output_paths.h"

namespace illumtrace::cli {

namespace {

// These options take a value; kFlags holds the one that stands alone. The cone options are listed
// although compare refuses them, so that RefuseConeWithoutTrace can answer them with the reason.
constexpr std::string_view kOptions[] = {"--png", "--svg", "--pdf", kTargetOption, kConeOption, kConeDegreesOption,
                                         kNormaliseOption};
constexpr std::string_view kFlags[] = {kJsonOption};

constexpr const char* kHelp =
    "Usage: illumtrace compare A B [--target WxH[@X,Y]] [--normalise total|target]\n"
    "                          [--png|--svg|--pdf PREFIX] [--json]\n"
    "\n"
    "Sets two result reports side by side (OUT_M.XLS files, as the server writes\n"
    "them): a table of the cell sizes, the watched cell and the figures of merit\n"
    "(the totals among them) of A and of B with their differences B - A, then the\n"
    "difference B - A of IXY, IUV and IUV_P, cell by cell, as heat maps in a\n"
    "diverging colour map (red where B holds more, blue where it holds less; on\n"
    "a plain output +1 to +9 and -1 to -9 in ninths of the largest difference).\n"
    "Last it says whether the two files are the same, byte for byte.\n"
    "\n"
    "Options:\n"
    "  --target WxH[@X,Y]  the rectangle on the last surface the light is meant\n"
    "                  for, in mm, centred at X,Y: adds the figures on the target\n"
    "  --cone F#       refused: the cone's figures need each ray's position and\n"
    "                  direction, which only 'illumtrace trace' measures\n"
    "  --normalise total   subtract each report's cells as shares of its own\n"
    "                  launched weight, so that runs of different launch counts\n"
    "                  compare\n"
    "  --normalise target  subtract IXY as irradiance relative to each report's\n"
    "                  mean on the target (needs --target); IUV and IUV_P as with\n"
    "                  total\n"
    "  --png PREFIX    also write the difference figures PREFIX-IXY-diff.png,\n"
    "                  PREFIX-IUV-diff.png and PREFIX-IUV_P-diff.png\n"
    "  --svg PREFIX    the same figures as SVG (PREFIX-IXY-diff.svg, ...)\n"
    "  --pdf PREFIX    the same figures as PDF (PREFIX-IXY-diff.pdf, ...)\n"
    "  --json          write one JSON object in place of the text: both reports'\n"
    "                  figures by key, their differences and whether they differ\n"
    "  --color=WHEN    colour the maps: auto (default), always or never\n"
    "  -h, --help      show this help\n"
    "\n"
    "Exit status: 0 the reports are byte for byte the same; 3 they differ; 1 a\n"
    "report cannot be read or is malformed (the message names the file and the\n"
    "line), or a figure cannot be written; 64 wrong command line.\n";

// The first operand arrives as a parameter and the second is taken from line.operands[1], which
// relies on the operand count of 2 in the command record below.
int RunCompare(const std::string& first, const CommandLine& line) {
  // The results of TargetOf and NormalisationOf are dropped: the calls are made here for their
  // checks, and CompareReports gets the line itself to read the options from.
  TargetOf(line);
  RefuseConeWithoutTrace(line);
  NormalisationOf(line);
  CheckOutputPrefixes(line);
  const bool differ =
      CompareReports(std::cout, first, line.operands[1], line, ChooseTerminalStyle(line));
  // A difference is an outcome and not a failure, so it has a status of its own: 3 by the help
  // text, against 1 for a report that cannot be read.
  return differ ? kExitDiffers : kExitSuccess;
}

}  // namespace

// The last value is the number of operands, A and B. The records with a single operand leave it
// out.
const Subcommand kCompareCommand{
    "compare", "A B",    "set two reports side by side, with their differences",
    kHelp,     kOptions, RunCompare,
    kFlags,    2};

}  // namespace illumtrace::cli
