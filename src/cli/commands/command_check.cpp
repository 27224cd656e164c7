/*
 * Describes a sheet on standard output and then lists what is worth warning about. One
 * SheetReading feeds both halves, so they speak of the same input. The exit status depends on the
 * list of warnings alone: empty or not.
 */
#include <iostream>

#include "cli/commands/subcommand.h"
#include "cli/presenting/sheets/sheet_description.h"
#include "cli/reading/check/check_warnings.h"
#include "cli/reading/sheets/sheet_warnings.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {

namespace {

// The limits in this text, such as 10000 directions or 32 for SRC_NZ, are plain characters and not
// built from constants, so a changed limit has to be changed here by hand as well.
constexpr const char* kHelp =
    "Usage: illumtrace check SHEET\n"
    "\n"
    "Shows what the server reads from an input sheet (IN_FM.txt): the parameters\n"
    "with their meanings and units, the size of the direction fan (and whether it\n"
    "saturates at 10000), the launch points, passes and rays of a run, the angle\n"
    "window outside which a ray counts in no histogram, and the surface table with\n"
    "each type's name, what its columns mean and which refractive indices it reads.\n"
    "Then warns, one line each, about what would make a run silently useless or\n"
    "surprising: a sheet saved as UTF-16, a cell size of 0, FAN_NTH of 0, a lens\n"
    "pitch of 0 (types 5 and 7), an aperture radius of 0 or below (type 6), CURV\n"
    "of 0 on a tilted mirror (type 9), ellipsoid focal distances of opposite sign\n"
    "(type 8), counts above their caps, type codes outside 1 to 9, a watched cell\n"
    "outside 0 to 40, a refractive index of 0, below 0 or blank that a refracting\n"
    "surface reads (a mirror's row holds the medium behind the mirror), numbers\n"
    "beside the cells the server reads in cells it never reads, numbers beyond\n"
    "column AD or row 120, cells longer than 79 bytes, and cells whose text reads\n"
    "as something other than it shows (a number in quotes reads 0, \"1,5\" reads 1,\n"
    "text after a number is ignored, a byte-order mark makes a cell read 0), and\n"
    "lenses whose two surfaces cross below the height the run's rays reach on\n"
    "them: no surface has an edge, so such rays pass through both. For these,\n"
    "check traces the run's rays with the server's code on every core (a sheet of\n"
    "many rays on some of its launch points). Last, it warns where the lamp is\n"
    "sampled plainly too coarsely: SRC_NZ below 32 (the launch points start at the\n"
    "lamp's end nearest surface 1, so their centre lies SRC_L / (2 SRC_NZ) toward\n"
    "it, a bias of every figure) or SRC_NPHI below 8; 'illumtrace converge'\n"
    "measures what a finer sampling changes.\n"
    "\n"
    "Options:\n"
    "  --color=WHEN  accepted as by every command; check draws no colour\n"
    "  -h, --help    show this help\n"
    "\n"
    "Exit status: 0 nothing to warn about; 2 warnings; 1 the sheet cannot be read;\n"
    "64 wrong command line.\n";

int RunCheck(const std::string& sheetPath, const CommandLine&) {
  const SheetReading sheet = ReadSheet(sheetPath);
  std::cout << "Input sheet " << sheetPath << ", as the server reads it\n";
  // The description is written before the search for warnings starts, so it comes first in the
  // output and is the same whether or not anything is found.
  WriteSheetDescription(std::cout, sheet);
  // By the help text this search traces the run's rays for some of its warnings, so it can take
  // far longer than reading the sheet.
  const std::vector<std::string> warnings = FindCheckWarnings(sheet);
  if (warnings.empty()) {
    std::cout << "\nNothing to warn about.\n";
    return kExitSuccess;
  }
  // The warnings follow on standard output, as part of what the command was asked for; converge
  // sends its own to standard error, ahead of its results.
  std::cout << "\n";
  WriteWarnings(std::cout, warnings);
  // A script can tell the outcomes apart by the status, since the description is printed either
  // way.
  return kExitWarnings;
}

}  // namespace

// The empty braces stand where compare passes kOptions: check has no option of its own that takes
// a value.
const Subcommand kCheckCommand{
    "check", "SHEET", "show what the server reads from a sheet and warn about mistakes",
    kHelp,   {},      RunCheck};

}  // namespace illumtrace::cli
