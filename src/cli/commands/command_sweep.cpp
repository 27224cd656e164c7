#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/commands/ranks_command.h"
#include "cli/commands/subcommand.h"
#include "cli/presenting/sweep/sweep_plot.h"
#include "cli/presenting/terminal/status_line.h"
#include "cli/reading/converge/sampling_error.h"
#include "cli/reading/merit/target.h"
#include "cli/reading/mpi/ranks_start.h"
#include "cli/reading/sheets/sheet_reading.h"
#include "cli/reading/sheets/sheet_warnings.h"
#include "cli/reading/sweep/sweep_figures.h"
#include "cli/reading/sweep/sweep_folder.h"
#include "cli/reading/sweep/sweep_ranks.h"
#include "cli/reading/sweep/sweep_results.h"
#include "cli/reading/sweep/trace_sweep.h"
#include "cli/reading/variants/variant_measures.h"
#include "cli/reading/variants/variant_warnings.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/file_text.h"
#include "cli/shared/interrupts.h"
#include "cli/shared/number_text.h"
#include "cli/shared/output_paths.h"
#include "cli/shared/scratch_registry.h"

namespace illumtrace::cli {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOptions[] = {"--cell",      "-o",        "--figure",
                                         kTargetOption, kConeOption, kConeDegreesOption,
                                         "--png",       "--svg",     "--pdf"};
constexpr std::string_view kFlags[] = {"--quiet", "--force", "--sampling-error"};

constexpr const char* kHelp =
    "Usage: illumtrace sweep SHEET --cell CELL=FROM:TO:STEPS\n"
    "                        [--cell CELL=FROM:TO:STEPS] [--target WxH[@X,Y]]\n"
    "                        [--cone F# | --cone-deg HALF_ANGLE]\n"
    "                        [-o DIR [--force]] [--figure KEY]\n"
    "                        [--png|--svg|--pdf PREFIX] [--sampling-error]\n"
    "                        [--quiet]\n"
    "\n"
    "Shows how the result moves when one or two cells of a sheet move. Each variant\n"
    "is the sheet with the swept cells' text replaced by their values, every other\n"
    "byte unchanged; it is traced in this process on every core with the server's\n"
    "own code, and its report is the one the server writes for it, byte for byte.\n"
    "\n"
    "CELL is named as a spreadsheet names it (C23: column C, row 23). It takes STEPS\n"
    "values from FROM to TO, both included, in equal steps (those between rounded\n"
    "to 15 significant digits): C23=10:40:4 gives 10, 20, 30 and 40. Each value is\n"
    "written so that the server reads it back exactly. Two --cell options sweep a\n"
    "grid, the first cell's values changing slowest. A cell the server never reads\n"
    "for this sheet, or a whole-number cell (a count, a type code, a watched cell)\n"
    "given a fraction, is refused before anything is traced. The sheet's warnings,\n"
    "as 'illumtrace check' gives them, go to standard error first.\n"
    "\n"
    "The table has one row per variant: the swept values, the ratio, the main\n"
    "figures of merit on the target (or, without one, of the lit field) and the\n"
    "plotted figure; DIR/sweep.csv holds every figure. A terminal shows a progress\n"
    "bar over the variants; Ctrl-C stops at once, in the middle of a variant, and\n"
    "keeps the table of the variants finished before it, said to be partial.\n"
    "\n"
    "Options:\n"
    "  --cell CELL=FROM:TO:STEPS  a cell to sweep; twice for a grid of two cells\n"
    "  --target WxH[@X,Y]  the rectangle on the last surface the light is meant\n"
    "                 for, in mm, centred at X,Y (default 0,0): adds the figures\n"
    "                 on the target (target.efficiency, ...)\n"
    "  --cone F#        the projection lens's cone (f/2.4; --cone-deg A by its\n"
    "                 half-angle): adds cone.efficiency and target.cone_efficiency\n"
    "                 for every variant (not under mpirun)\n"
    "  -o DIR         write DIR/sweep.csv (a column per swept cell and per figure)\n"
    "                 and each variant's sheet and report, DIR/variant-N.IN_FM.txt\n"
    "                 and DIR/variant-N.OUT_M.XLS, N from 1 with leading zeros to\n"
    "                 the width of the last (variant-01 to variant-11); DIR must\n"
    "                 be new or empty\n"
    "  --force        remove an earlier sweep's files from DIR first (its table,\n"
    "                 variant files and plots; DIR holding anything else is still\n"
    "                 refused)\n"
    "  --figure KEY   the figure to plot: target.efficiency (the default with a\n"
    "                 target), ratio (the default without), or any key of\n"
    "                 'illumtrace help figures'\n"
    "  --png PREFIX   plot it against the swept value, or as a map over two, into\n"
    "                 PREFIX-KEY.png; --svg and --pdf write .svg and .pdf\n"
    "  --sampling-error  trace each variant again one sampling level finer\n"
    "                 (SRC_NZ, SRC_NPHI and the fan's directions doubled, as\n"
    "                 'illumtrace converge' does): the table adds the plotted\n"
    "                 figure's sampling error, sweep.csv a column KEY.sampling_error\n"
    "                 for every figure but those of ray weight; about 9 times the\n"
    "                 tracing\n"
    "  --quiet        leave out the warnings of 'illumtrace check'\n"
    "  --color=WHEN   accepted as by every command; sweep draws no colour\n"
    "  -h, --help     show this help\n"
    "\n"
    "Under MPI, 'mpirun -n K illumtrace sweep ...' shares the variants among the K\n"
    "processes, each tracing on its share of its machine's cores; rank 0 writes the\n"
    "table, reports and plot, the same as one process writes them. A rank whose C\n"
    "library computes other bits than rank 0's is refused before tracing.\n"
    "\n"
    "Exit status: 0 swept; 1 the sheet cannot be read, a cell cannot be swept or a\n"
    "file cannot be written; 64 wrong command line; 130 interrupted (the table is\n"
    "partial).\n";

// What the command line asks for.
struct SweepRequest {
  std::vector<CellRange> ranges;
  SweepFigures figures;
  std::optional<std::string> folder;
  std::vector<FigureFile> plots;
  bool quiet = false;
  bool force = false;
  bool samplingError = false;
};

SweepRequest ParseRequest(const CommandLine& line) {
  SweepRequest request;
  request.ranges = ParseCellRanges(line.Values("--cell"));
  request.figures = ChooseSweepFigures(TargetOf(line), ConeOf(line), line.Value("--figure"));
  request.folder = line.Value("-o");
  request.plots = FigureFilesFor(line, request.figures.Plotted().key);
  request.quiet = line.Has("--quiet");
  request.force = line.Has("--force");
  if (request.force && !request.folder)
    throw UsageError("--force needs -o DIR");
  request.samplingError = line.Has("--sampling-error");
  return request;
}

// The variants to trace: the plan's, and with sampling errors each one's finer
// level after it (even numbers the plan's variant half their number, odd ones
// its finer level), so that an interrupt leaves rows with their errors. What the
// tracer measured of a variant (its cone's light) is taken when it was traced
// here, just before.
VariantList VariantsToTrace(const SweepPlan& plan, const SweepRequest& request,
                            const VariantTracer& tracer, SweepResults& results) {
  const bool finer = request.samplingError;
  const auto sheetOf = [&plan, finer](int64_t variant) {
    if (!finer)
      return plan.VariantSheet(variant);
    const std::string sheet = plan.VariantSheet(variant / 2);
    return variant % 2 == 0 ? sheet : FinerSheetOf(sheet);
  };
  return {finer ? 2 * plan.VariantCount() : plan.VariantCount(), sheetOf,
          [&tracer, &results, finer, sheetOf](int64_t variant, const std::string& report,
                                              bool tracedHere) {
            const VariantMeasures measures =
                tracedHere ? MeasureVariant(tracer, sheetOf(variant), false) : VariantMeasures{};
            if (!finer)
              results.Add(variant, report, measures.View());
            else if (variant % 2 == 0)
              results.Add(variant / 2, report, measures.View());
            else
              results.AddFiner(variant / 2, report, measures.View());
          }};
}

// Reads the sheet's bytes as the server reads them and plans the sweep of its
// cells.
SweepPlan PlanOnThisRank(const std::string& sheet, const SweepRequest& request,
                         std::vector<std::string>& warnings) {
  const SheetReading reading = ReadSheetFromBytes(sheet);
  SweepPlan plan = PlanSweep(sheet, request.ranges, *reading.model, reading.grid.get());
  std::vector<const VariedCell*> cells;
  for (const SweptCell& cell : plan.cells) cells.push_back(&cell);
  warnings = VariedSheetWarnings(reading, cells, request.figures.target, request.quiet);
  return plan;
}

void WriteSweepHeading(std::ostream& out, const std::string& sheetPath, const SweepPlan& plan) {
  out << "Sweep of " << sheetPath << ": " << plan.VariantCount() << " variants\n";
  size_t width = 0;
  for (const SweptCell& cell : plan.cells) width = std::max(width, cell.name.size());
  for (const SweptCell& cell : plan.cells)
    out << "  " << cell.name << std::string(width - cell.name.size() + 2, ' ') << cell.meaning
        << ": " << cell.texts.front() << " to " << cell.texts.back() << ", " << cell.values.size()
        << " values\n";
  out << "\n";
}

// Rank 0, once every rank has finished: the table, the CSV and the plots.
int WriteResults(const SweepRequest& request, const SweepPlan& plan, SweepResults& results) {
  const std::vector<SweepRow> rows = results.Rows();
  const bool partial = results.Done() < plan.VariantCount();
  WriteSweepTable(std::cout, plan, request.figures, rows);
  if (partial)
    std::cout << "\nPartial: interrupted with " << results.Done() << " of " << plan.VariantCount()
              << " variants traced.\n";
  std::cout << "\n";
  // Interrupted before the first variant was done: no file to keep.
  if (rows.empty())
    return kExitInterrupted;
  if (request.folder) {
    results.WriteHeldBack();
    const std::string table = (fs::path(*request.folder) / "sweep.csv").string();
    WriteFileBytes(table, SweepCsv(plan, request.figures, rows), "table");
    std::cout << "Table: " << table << "\n";
    std::cout << "Sheets and reports: " << (fs::path(*request.folder) / "variant-N").string()
              << ".IN_FM.txt and .OUT_M.XLS\n";
  }
  for (const FigureFile& plot : request.plots) {
    WriteSweepPlot(plot, plan, request.figures, rows);
    std::cout << "Plot: " << plot.path << "\n";
  }
  return partial ? kExitInterrupted : kExitSuccess;
}

int Sweep(const std::string& sheetPath, const SweepRequest& request, SweepRanks& ranks) {
  // Rank 0 reads the sheet, so the other machines of a job need none.
  const std::optional<std::string> sheet = ShareSheetOfLeader(sheetPath, ranks);
  if (!sheet)
    return kExitSuccess;  // rank 0 says why, and its status is the job's

  // Every rank plans the same sweep from the same bytes. A rank that cannot
  // says why, unless rank 0 fails too and says it; then all of them stop.
  std::optional<VariantTracer> tracer;
  SweepPlan plan;
  std::vector<std::string> warnings;
  if (!PrepareEveryRank(ranks, "sweep", [&] {
        tracer.emplace(ranks.Threads(), request.figures.cone);
        plan = PlanOnThisRank(*sheet, request, warnings);
        tracer->ShareRaysOf(VariantSheets(plan));
        // A variant that cannot be made finer is found out before the sweep.
        if (request.samplingError)
          FinerSheetOf(plan.VariantSheet(plan.VariantCount() - 1));
        if (ranks.Leads()) {
          if (request.folder)
            PrepareSweepFolder(*request.folder, request.force);
          // A plot that cannot be written is found out before the sweep, not after.
          for (const FigureFile& plot : request.plots) CheckOutputFile(plot.path, "figure");
        }
      }))
    return kExitSuccess;  // rank 0 says why, and its status is the job's

  // Interrupted before anything was traced: nothing to keep. (The ranks of a
  // job stop together, in the sweep.)
  if (ranks.Count() == 1 && CaughtInterrupt() != 0)
    throw Interrupted();
  SweepResults results(plan, request.figures, request.folder);
  if (ranks.Leads()) {
    if (const std::string binding = ranks.BindingWarning(); !binding.empty())
      warnings.push_back(binding);
    WriteWarnings(std::cerr, warnings);
    WriteSweepHeading(std::cout, sheetPath, plan);
    std::cout.flush();
  }
  // mpirun answers Ctrl-C by ending every rank within seconds, but passes
  // SIGUSR1 on to them: that stops the job as Ctrl-C stops one process.
  // Its SIGTERM, which ends the job, takes the rank's scratch files along.
  if (ranks.Count() > 1) {
    CatchAsInterrupt(SIGUSR1);
    RemoveScratchOnTermination();
  }
  try {
    // A progress bar over the variants on a terminal, gone before the table.
    StatusLine progress(stderr, ranks.Count() > 1);
    // The progress says what the variants share: rays kept, or full traces.
    TraceVariants(VariantsToTrace(plan, request, *tracer, results), ranks, *tracer,
                  [&progress, &tracer](int64_t received, int64_t count, double secondsLeft,
                                       bool now) {
                    progress.Show(SweepProgress(received, count, secondsLeft) + "  " +
                                      tracer->SharingNote(),
                                  now);
                  });
  } catch (const CommandError& error) {
    if (ranks.Count() == 1)
      throw;
    // The other ranks wait for this one: end the whole job.
    std::cerr << "illumtrace sweep: " << error.what() << "\n";
    ranks.Abort(kExitFailure);
  }
  // Rank 0 speaks for the job, an interrupted one too: mpirun ends it with the
  // first status that is not 0.
  if (!ranks.Leads()) {
    ForgetInterrupt();
    return kExitSuccess;
  }
  return WriteResults(request, plan, results);
}

int RunSweep(const std::string& sheetPath, const CommandLine& line) {
  return RunOnRanks(line, ParseRequest,
                    [&sheetPath](const SweepRequest& request, SweepRanks& ranks) {
                      if (request.figures.cone && ranks.Count() > 1) {
                        if (ranks.Leads())
                          throw UsageError(
                              "the cone's figures are measured in one process: sweep with --cone "
                              "without mpirun");
                        return kExitUsage;  // rank 0 says why
                      }
                      return Sweep(sheetPath, request, ranks);
                    });
}

}  // namespace

const Subcommand kSweepCommand{
    "sweep",  "SHEET", "trace variants of a sheet with one or two cells swept", kHelp, kOptions,
    RunSweep, kFlags};

}  // namespace illumtrace::cli
