/*
 * Turns an input sheet into a picture of its optical train with a sample of rays, as text and,
 * when asked, as figure files. RunLayout settles the options first, then reads the sheet's bytes
 * once, shortens them when a surface was chosen, and builds a single TrainLayout from the result.
 * Both the listing on standard output and the figures are made from that one layout, so they
 * describe the same train and the same rays. The Subcommand constant at the end joins the name,
 * help text, option table and RunLayout.
 */
#include <iostream>

#include "cli/commands/subcommand.h"
#include "cli/presenting/layout/layout_figure.h"
#include "cli/presenting/layout/layout_listing.h"
#include "cli/presenting/pictures/figure_file.h"
#include "cli/reading/layout/train_layout.h"
#include "cli/reading/merit/target.h"
#include "cli/reading/variants/surface_cut.h"
#include "cli/reading/sheets/sheet_reading.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/output_paths.h"

namespace illumtrace::cli {

namespace {

// These options take a value. "--help" and "-h" are missing because ParseCommandLine answers them
// by itself.
constexpr std::string_view kOptions[] = {"--png",  "--svg",    "--pdf",
                                         "--rays", "--points", kTargetOption, kConeOption, kConeDegreesOption,
                                         kSurfaceOption, kBinOption};

// The defaults of 50 rays and 6 points are typed into this text, while RunLayout takes them from a
// default-built LayoutSampling, so a change to one needs the same change to the other.
constexpr const char* kHelp =
    "Usage: illumtrace layout SHEET [--png|--svg|--pdf PREFIX] [--rays N]\n"
    "                         [--points P] [--target WxH[@X,Y]]\n"
    "                         [--surface K [--bin MM]]\n"
    "\n"
    "Draws the optical train of an input sheet with a sample of the rays the server\n"
    "traces through it, in two sections through the lamp's axis, y-z and x-z, in the\n"
    "unfolded frame in which the sheet describes the train (after a mirror the\n"
    "space is mirrored in its vertex plane, so the train runs on toward +z): z along\n"
    "the axis and the height across, both in mm at one scale.\n"
    "\n"
    "The surfaces are drawn at their vertex positions (the lamp's centre at z = 0,\n"
    "surface 1 at DIST of the lamp row, then each DIST on), as their profiles across\n"
    "the height the drawn rays use on them and at least as far as any ray of the\n"
    "run meets them, labelled with their number and the name in column A of their\n"
    "row (their type where it is blank; the surface table beside the drawing gives\n"
    "every type); mirrors hatched on their back and their image in the vertex plane\n"
    "dashed, the aperture's stop around its opening, and a ringed cross where the\n"
    "two surfaces of a lens cross below the run's rays (no surface has an edge).\n"
    "The lamp is drawn as its cylinder.\n"
    "\n"
    "The rays are the server's own, traced with its code: from the launch points of\n"
    "the run nearest to each section's plane on both of its sides, spread along the\n"
    "lamp, the fan directions in the section's plane that the run traces (those\n"
    "heading toward the lamp's axis), at even steps through the fan, for the middle\n"
    "refractive-index column. Each is coloured by its fate, in colours that readers\n"
    "with colour-blindness tell apart: blue counted in IXY, orange outside the\n"
    "histograms, black blocked by an aperture, sky blue missed a surface or\n"
    "reflected totally (drawn up to where it stopped). On a mirror a ray meets the\n"
    "mirror itself and goes on from its image, joined by a dotted line.\n"
    "\n"
    "Without a figure option the layout is listed as text: the surfaces' names and\n"
    "vertex positions, the heights the drawn rays and all the run's rays reach on\n"
    "them, the lenses whose surfaces cross below the run's rays, and each ray's\n"
    "launch point, fan entry and fate. The listing is printed with the figures as\n"
    "well.\n"
    "\n"
    "Options:\n"
    "  --png PREFIX  write PREFIX-layout.png\n"
    "  --svg PREFIX  write PREFIX-layout.svg\n"
    "  --pdf PREFIX  write PREFIX-layout.pdf\n"
    "  --rays N      about N rays across both sections (default 50; 0 draws none)\n"
    "  --points P    up to P launch points per section (default 6)\n"
    "  --target WxH[@X,Y]  mark the target, W by H mm centred at X,Y (default\n"
    "                0,0), on the last surface in both sections\n"
    "  --surface K   the train up to and including surface K, as 'illumtrace trace\n"
    "                --surface K' traces it\n"
    "  --bin MM      with --surface, the cell size of IXY there, as trace takes it\n"
    "  --color=WHEN  accepted as by every command; layout draws no colour\n"
    "  -h, --help    show this help\n"
    "\n"
    "Exit status: 0 drawn; 1 the sheet cannot be read or a figure cannot be\n"
    "written; 64 wrong command line.\n";

// Upper ends of the ranges that WholeNumber accepts below: 0 to 10000 rays, and 1 to 1000 launch
// points per section.
constexpr int kMostRays = 10000;
constexpr int kMostPoints = 1000;

int RunLayout(const std::string& sheetPath, const CommandLine& line) {
  LayoutSampling sampling;
  // The member's own default is passed as the fallback, so an option that is not given leaves it
  // unchanged. Zero rays is allowed and draws the train alone, but the points start at 1.
  sampling.rays = line.WholeNumber("--rays", sampling.rays, 0, kMostRays);
  sampling.points = line.WholeNumber("--points", sampling.points, 1, kMostPoints);
  const std::optional<Rectangle> target = TargetOf(line);
  // kOptions contains the cone options, so they get through parsing. They are dealt with here,
  // because nothing further down takes a cone.
  RefuseConeWithoutTrace(line);
  CheckOutputPrefixes(line);
  const std::optional<SurfaceCut> cut = SurfaceCutOf(line);
  // The cut is made on the sheet's bytes and not on a parsed model, so a shortened train goes
  // through the same ReadSheetFromBytes as a whole one.
  const std::string bytes = ReadSheetBytes(sheetPath);
  // With --surface K, the train up to K, as trace --surface K traces it.
  const SheetReading sheet = ReadSheetFromBytes(cut ? SheetCutAfter(bytes, *cut) : bytes);
  TrainLayout layout = BuildTrainLayout(sheet, sampling);
  // Set after the layout is built: BuildTrainLayout never sees the target, so marking one does not
  // change which rays are sampled.
  layout.target = target;
  std::cout << "Layout of " << sheetPath << "\n";
  WriteLayoutListing(std::cout, layout);
  const std::vector<FigureFile> files = FigureFilesFor(line, "layout");
  if (!files.empty())
    std::cout << "\n";
  for (const FigureFile& file : files) {
    // The path is printed only after the figure's writer has returned, so a writer that throws
    // leaves no "Figure:" line for its file.
    WriteLayoutFigure(file, layout, "Layout of " + sheetPath);
    std::cout << "Figure: " << file.path << "\n";
  }
  return kExitSuccess;
}

}  // namespace

const Subcommand kLayoutCommand{
    "layout", "SHEET",  "draw the train and a sample of the server's rays through it",
    kHelp,    kOptions, RunLayout};

}  // namespace illumtrace::cli
