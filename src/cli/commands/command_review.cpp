/*
 * Gathers everything known about one design into a single PDF: the sheet, its warnings, the
 * layout, traced results and, if given, the results of earlier optimise, sweep and tolerance runs.
 * RunReview fills a ReviewInput step by step and passes it to WriteReviewDocument at the very end,
 * so an interrupted trace leaves no document begun. One VariantTracer serves the main trace, the
 * trace for each lens array and the sampling errors, which makes the order of these steps matter.
 * CommandsOf reads the filled input to list the commands that make each part again.
 */
#include <iostream>
#include <memory>

#include "cli/commands/subcommand.h"
#include "cli/presenting/review/review_document.h"
#include "cli/presenting/terminal/trace_progress_bar.h"
#include "cli/reading/check/check_warnings.h"
#include "cli/reading/layout/lens_figures.h"
#include "cli/reading/merit/cone.h"
#include "cli/reading/merit/lenslet_grid.h"
#include "cli/reading/merit/target.h"
#include "cli/reading/sheets/sheet_hash.h"
#include "cli/reading/sheets/sheet_warnings.h"
#include "cli/reading/sheets/surface_names.h"
#include "cli/reading/variants/surface_cut.h"
#include "cli/reading/variants/variant_tracer.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/interrupts.h"
#include "cli/shared/output_paths.h"

namespace illumtrace::cli {

namespace {

// "-o" must stay first: ReviewCommand takes the first entry out and puts it back at the end.
constexpr std::string_view kOptions[] = {
    "-o",         kTargetOption, kConeOption, kConeDegreesOption, "--tolerance",
    "--optimize", "--sweep",     "--title",   "--paper"};

constexpr const char* kHelp =
    "Usage: illumtrace review SHEET -o REVIEW.pdf [--target WxH[@X,Y]]\n"
    "                         [--cone F# | --cone-deg HALF_ANGLE] [--tolerance DIR]\n"
    "                         [--optimize DIR] [--sweep DIR] [--title TEXT]\n"
    "                         [--paper a4|letter]\n"
    "\n"
    "Writes one PDF document for the review of a design: the design (the sheet's\n"
    "name and SHA-256, the tool's version, the source and sampling in words, the\n"
    "parameters and the surface table by the names in column A), every warning\n"
    "of 'illumtrace check', the layout's two sections (one a page, the target\n"
    "marked), the results of a trace in this process (IXY with the target and\n"
    "the field's profiles, IUV and IUV_P with the cone's rim, the light on each\n"
    "lens array's surface with its lenslets' edges, and every figure of merit\n"
    "with its unit, a bound as a bound), then, where their folders are\n"
    "given, an optimisation (its summary, goal and path figures), a sweep (its\n"
    "main figures) and a tolerance analysis (its tables, yield and worst trial),\n"
    "and an appendix with the sheet's text, the report's totals and the commands\n"
    "that make each part again. The figures are drawn by the code that draws\n"
    "them as PNG, SVG and PDF files, onto the document's pages; the fonts are\n"
    "embedded, every page has the review's title and the sheet in its header and\n"
    "its number below, and the first page holds the contents. The document holds\n"
    "no date: the same command gives the same bytes.\n"
    "\n"
    "Options:\n"
    "  -o REVIEW.pdf   where to write the document (written under a temporary\n"
    "                  name beside it and renamed onto it when complete)\n"
    "  --target WxH[@X,Y]  the rectangle on the last surface the light is meant\n"
    "                  for, in mm, centred at X,Y: adds the figures on the target\n"
    "  --cone F#       the projection lens's cone, as f/2.4 or 2.4: adds the\n"
    "                  figures of the light inside it, as 'illumtrace trace' does\n"
    "  --cone-deg HALF_ANGLE  the cone by its half-angle in degrees\n"
    "  --tolerance DIR  the folder of 'illumtrace tolerance -o DIR' (its\n"
    "                  tolerance.json)\n"
    "  --optimize DIR  the folder of 'illumtrace optimize -o DIR' (its summary.txt\n"
    "                  and history.csv)\n"
    "  --sweep DIR     the folder of 'illumtrace sweep -o DIR' (its sweep.csv)\n"
    "  --title TEXT    the document's title (default: 'Design review of SHEET')\n"
    "  --paper WHICH   a4 (default) or letter; figures too wide for an upright\n"
    "                  page lie across one\n"
    "  --color=WHEN    accepted as by every command; review draws no colour\n"
    "  -h, --help      show this help\n"
    "\n"
    "Exit status: 0 written; 1 the sheet or a folder's files cannot be read, or\n"
    "the document cannot be written; 64 wrong command line; 130 interrupted.\n";

// The word as a shell reads it back: as it is when it holds only safe
// characters, else in single quotes.
std::string Quoted(const std::string& word) {
  // An empty word counts as unsafe, because without quotes it would vanish from the command; it
  // comes out as two single quotes.
  const bool safe = !word.empty() && word.find_first_not_of(
                                         "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                         "0123456789_-+=./:@,%") == std::string::npos;
  if (safe)
    return word;
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes, so each one closes the string, adds an
  // escaped quote and opens it again: it's becomes 'it'\''s'.
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ReviewCommand(const std::string& sheetPath, const CommandLine& line) {
  std::string command = "illumtrace review " + Quoted(sheetPath);
  // The document to write last, as the usage shows it.
  std::vector<std::string_view> options(std::begin(kOptions) + 1, std::end(kOptions));
  options.push_back(kOptions[0]);
  for (const std::string_view option : options) {
    if (const auto value = line.Value(option)) {
      command += ' ';
      command += option;
      command += ' ';
      command += Quoted(*value);
    }
  }
  return command;
}

// Returns captions and indented commands in turn. It looks at the arrays, optimisation, sweep and
// tolerance in the input to decide what to list, so it has to be called after they are filled.
std::vector<std::string> CommandsOf(const std::string& sheetPath, const CommandLine& line,
                                    const ReviewInput& input) {
  const std::string sheet = Quoted(sheetPath);
  const auto target = line.Value(kTargetOption);
  const std::string onTarget = target ? " --target " + Quoted(*target) : "";
  // The cone's figures are traced: layout takes no cone.
  std::string inCone;
  for (const std::string_view option : {kConeOption, kConeDegreesOption}) {
    if (const auto value = line.Value(option)) {
      inCone += ' ';
      inCone += option;
      inCone += ' ';
      inCone += Quoted(*value);
    }
  }
  std::vector<std::string> commands{
      "The design and the check:",
      "  illumtrace check " + sheet,
      "The layout (PREFIX-layout.pdf, both sections on one page):",
      "  illumtrace layout " + sheet + onTarget + " --pdf PREFIX",
      "The results (PREFIX-IXY.pdf, PREFIX-IUV.pdf, PREFIX-IUV_P.pdf, the figures of merit and "
      "their sampling errors):",
      "  illumtrace trace " + sheet + onTarget + inCone + " --sampling-error --pdf PREFIX"};
  // These commands carry neither target nor cone, as RunReview works out the arrays' figures
  // without them.
  for (const ArrayLight& array : input.arrays)
    commands.insert(commands.end(), {"The light on surface " + std::to_string(array.surface) + ":",
                                     "  illumtrace trace " + sheet + " --surface " +
                                         std::to_string(array.surface) + " --pdf PREFIX"});
  // Reading the option's value without a test is sound here, because RunReview fills
  // input.optimize only when "--optimize" was given. The same holds for the tolerance folder
  // below.
  if (input.optimize)
    commands.insert(commands.end(),
                    {"The optimisation, drawn from the files that 'illumtrace optimize -o DIR' "
                     "wrote:",
                     "  " + Quoted(*line.Value("--optimize") + "/summary.txt") + ", " +
                         Quoted(*line.Value("--optimize") + "/history.csv")});
  // The sweep's own command line is not at hand, so each cell's range is put together from its
  // first value, last value and count: the texts 1, 1.5 and 2 give "=1:2:3". Each cell needs at
  // least one value for this.
  if (input.sweep) {
    std::string sweep = "  illumtrace sweep " + sheet;
    for (const SweptCell& cell : input.sweep->plan.cells)
      sweep += " --cell " + cell.name + "=" + cell.texts.front() + ":" + cell.texts.back() + ":" +
               std::to_string(cell.texts.size());
    commands.insert(commands.end(),
                    {"The sweep (one plot for each --figure KEY of its main figures):",
                     sweep + onTarget + inCone + " -o DIR --figure KEY --pdf DIR/plot"});
  }
  if (input.tolerance)
    commands.insert(commands.end(),
                    {"The tolerance analysis, from the file that 'illumtrace tolerance -o DIR' "
                     "wrote:",
                     "  " + Quoted(*line.Value("--tolerance") + "/tolerance.json")});
  commands.insert(commands.end(),
                  {"Every page of this document:", "  " + ReviewCommand(sheetPath, line)});
  return commands;
}

// Traces the sheet's bytes, showing the progress on a terminal, into the report.
void TraceReport(VariantTracer& tracer, const SimulationModel& m, const std::string& sheet,
                 ResultReport& report) {
  TraceProgressBar progress(m, false);
  const std::optional<std::string> bytes = tracer.Trace(
      sheet, [&progress](int64_t done, int64_t total) { progress.Update(done, total); });
  // An empty result means that the trace was interrupted. Throwing here saves the callers from
  // testing for it and keeps a missing report from being parsed.
  if (!bytes)
    throw Interrupted();
  ParseReport(*bytes, report);
}

// The order goes from cheap to costly: options and output path, then the sheet and the folders,
// then the traces. Mistakes in the command thus show up before the long work begins.
int RunReview(const std::string& sheetPath, const CommandLine& line) {
  const std::optional<std::string> output = line.Value("-o");
  if (!output)
    throw UsageError("missing -o REVIEW.pdf, the document to write");
  const PaperSize paper = PaperNamed(line.Value("--paper").value_or("a4"));
  const std::optional<Rectangle> target = TargetOf(line);
  const std::optional<Cone> cone = ConeOf(line);
  CheckOutputFile(*output, "review");

  // Its sheet, layout and report members are plain pointers to objects owned by this function, so
  // those must live until WriteReviewDocument has returned.
  ReviewInput input;
  input.sheetPath = sheetPath;
  // The same bytes are hashed, parsed, compared against the given folders' results by their
  // readers, and traced, so a file edited meanwhile cannot mix two designs in one document.
  input.sheetBytes = ReadSheetBytes(sheetPath);
  const SheetReading sheet = ReadSheetFromBytes(input.sheetBytes);
  input.sheet = &sheet;
  input.sheetHash = SheetHash(input.sheetBytes);
  input.title = line.Value("--title").value_or("Design review of " + sheetPath);
  // The folders are read before anything is traced, so that a wrong one is
  // said at once.
  if (const auto folder = line.Value("--tolerance"))
    input.tolerance = ReadToleranceResults(*folder);
  if (const auto folder = line.Value("--optimize"))
    input.optimize = ReadSearchHistory(*folder, input.sheetBytes, *sheet.model, target, cone);
  if (const auto folder = line.Value("--sweep"))
    input.sweep = ReadSweepTable(*folder, input.sheetBytes, *sheet.model, target, cone);
  if (target) {
    // This warning goes to the error stream only; the document's own list is set just below from
    // FindCheckWarnings.
    if (const std::string warning = TargetBeyondCellsWarning(*target, sheet.model->BIN_XY);
        !warning.empty())
      WriteWarnings(std::cerr, {warning});
  }

  input.warnings = FindCheckWarnings(sheet);
  TrainLayout layout = BuildTrainLayout(sheet, LayoutSampling{});
  layout.target = target;
  input.layout = &layout;
  const auto report = std::make_unique<ResultReport>();
  VariantTracer tracer(0, cone);
  TraceReport(tracer, *sheet.model, input.sheetBytes, *report);
  input.report = report.get();
  const LensFigures lenses = MeasureLensFigures(sheet);
  TracedMeasures measures;
  // Has to be read before the tracer is used again, since the loop over the lens arrays traces
  // other sheets with it.
  measures.cone = tracer.LastConeLight();
  measures.lenses = &lenses;
  input.figures = FiguresOfReport(*report, target, measures);
  // The light on each lens array's surface: the train cut after it, its arc
  // images over the lenslets' grid.
  for (int s = 1; s <= sheet.model->NSURF && s < kSurfaceRows; ++s) {
    const std::optional<LensletGrid> grid = LensletGridOf(*sheet.model, s);
    if (!grid)
      continue;
    // The reference is good only until the next emplace_back, which may move the elements; each
    // pass therefore takes a new one.
    ArrayLight& array = input.arrays.emplace_back();
    array.surface = s;
    array.name = SurfaceName(*sheet.grid, s);
    array.report = std::make_unique<ResultReport>();
    TraceReport(tracer, *sheet.model,
                SheetCutAfter(input.sheetBytes, *sheet.model, SurfaceCut{s, std::nullopt}),
                *array.report);
    // Holds a pointer to this pass's grid, which is enough because the figures are computed before
    // the pass ends. No target is given, as the target lies on the last surface of the whole
    // train.
    TracedMeasures onArray;
    onArray.lenslets = &*grid;
    array.figures = FiguresOfReport(*array.report, std::nullopt, onArray);
  }
  // Comes after the main figures, because the errors are worked out for exactly those. An empty
  // result means an interruption, and the command then stops before the document is written.
  input.samplingErrors = TraceSamplingErrors(input.sheetBytes, input.figures, target, tracer);
  if (!input.samplingErrors)
    throw Interrupted();
  input.commands = CommandsOf(sheetPath, line, input);
  WriteReviewDocument(*output, paper, input);
  std::cout << "Review: " << *output << "\n";
  return kExitSuccess;
}

}  // namespace

const Subcommand kReviewCommand{
    "review", "SHEET",  "write one PDF of a design for its review: design, check, layout, results",
    kHelp,    kOptions, RunReview};

}  // namespace illumtrace::cli
