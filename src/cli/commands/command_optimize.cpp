/*
 * Searches for the values of chosen sheet cells that give the best goal figure under constraints,
 * in one process or shared among MPI ranks. ParseRequest turns the command line into an
 * OptimizeRequest; Optimize then has every rank plan the same design space from the same bytes and
 * run the search through callbacks that trace, record and measure designs. Only rank 0 touches the
 * output folder, shows progress and hands the outcome to WriteResults. The request is changed once
 * after parsing, when the default lens edge constraint is added, and this has to happen before the
 * search starts.
 */
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/commands/ranks_command.h"
#include "cli/commands/subcommand.h"
#include "cli/presenting/optimize/optimize_plot.h"
#include "cli/presenting/optimize/optimize_text.h"
#include "cli/presenting/optimize/partial_history.h"
#include "cli/presenting/terminal/status_line.h"
#include "cli/reading/layout/lens_edges.h"
#include "cli/reading/layout/lens_figures.h"
#include "cli/reading/merit/target.h"
#include "cli/reading/mpi/ranks_start.h"
#include "cli/reading/converge/sampling_error.h"
#include "cli/reading/optimize/design_space.h"
#include "cli/reading/optimize/evaluations.h"
#include "cli/reading/optimize/optimize_folder.h"
#include "cli/reading/optimize/run_search.h"
#include "cli/reading/optimize/search_goal.h"
#include "cli/reading/optimize/varied_range.h"
#include "cli/reading/sheets/sheet_reading.h"
#include "cli/reading/sheets/sheet_warnings.h"
#include "cli/reading/sweep/sweep_ranks.h"
#include "cli/reading/variants/variant_tracer.h"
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

// Options that take a value. ParseRequest reads "--vary" and "--constraint" as lists, so they may
// be repeated.
constexpr std::string_view kOptions[] = {
    "--vary",       "--goal",  kTargetOption, kConeOption, kConeDegreesOption,
    "--constraint", "--evals", "--method",    "-o",        "--png",
    "--svg",        "--pdf"};
// Options without a value, which ParseRequest asks for with Has. They are handed to the Subcommand
// as a table of their own.
constexpr std::string_view kFlags[] = {"--minimize", "--quiet", "--force", "--allow-crossing",
                                       "--verify"};

// The lens edge a design keeps unless told otherwise, and the edge below which
// the summary names a lens.
constexpr double kLeastEdge = 0;
// This limit only affects the summary and rejects no design: a lens with an edge of 0.3 mm meets
// the default constraint of 0 and is still named by ThinLensLines.
constexpr double kThinEdge = 0.5;

// The help text repeats this default as a typed number, so the two must be changed together.
constexpr int kDefaultEvaluations = 100;
constexpr int kMostEvaluations = 100000;

constexpr const char* kHelp =
    "Usage: illumtrace optimize SHEET --vary CELL=LO:HI [--vary CELL=LO:HI ...]\n"
    "                           --goal KEY [--minimize] [--target WxH[@X,Y]]\n"
    "                           [--constraint KEY>=V | KEY<=V ...] [--evals N]\n"
    "                           [--method local|global] [-o DIR [--force]]\n"
    "                           [--cone F# | --cone-deg HALF_ANGLE]\n"
    "                           [--allow-crossing] [--png|--svg|--pdf PREFIX]\n"
    "                           [--verify] [--quiet]\n"
    "\n"
    "Finds the values of the varied cells, within their bounds, that make the goal\n"
    "as high as it can be (as low with --minimize) on designs that meet every\n"
    "constraint. Each design is the sheet with the varied cells' text replaced by\n"
    "its values (rounded to a hundred-thousandth of each range), every other byte\n"
    "unchanged; it is traced in this process on every core with the server's own\n"
    "code, and a design already traced is never traced again. The search starts\n"
    "from the sheet's own values, clipped to the bounds.\n"
    "\n"
    "KEY is any key of 'illumtrace help figures' (target.efficiency,\n"
    "target.nine_point.min_max, field.uniformity.cv, ...); those of target. need\n"
    "--target. A cell the server never reads for this sheet, a whole-number cell\n"
    "(a count, a type code, a watched cell), LO not below HI, an unknown key or\n"
    "method and a malformed constraint are refused before anything is traced.\n"
    "\n"
    "Methods:\n"
    "  local   COBYLA from the start: a first step of a tenth of each range, down\n"
    "          to a thousandth; the constraints as its inequalities\n"
    "  global  the start and space-filling designs over the bounds (a quarter of\n"
    "          the evaluations), then COBYLA from the best three of them\n"
    "\n"
    "Options:\n"
    "  --vary CELL=LO:HI    a cell to vary between LO and HI; once for each cell\n"
    "  --goal KEY           the figure to make best\n"
    "  --minimize           make the goal as low as it can be\n"
    "  --target WxH[@X,Y]   the rectangle on the last surface the light is meant\n"
    "                       for, in mm, centred at X,Y (default 0,0)\n"
    "  --cone F#            the projection lens's cone (f/2.4), for the figures\n"
    "                       of cone. and target.cone_; --cone-deg gives its\n"
    "                       half-angle in degrees\n"
    "  --constraint KEY>=V  a figure that a design must keep at or above V (or,\n"
    "                       with <=, at or below); as often as needed\n"
    "  --allow-crossing     let a lens's surfaces cross below its rays: without\n"
    "                       it every search keeps lens.min_edge_mm>=0, unless a\n"
    "                       constraint of its own on lens.min_edge_mm replaces it\n"
    "  --evals N            the most designs to trace (default 100)\n"
    "  --method M           local (the default) or global\n"
    "  -o DIR               write DIR/best.IN_FM.txt and DIR/best.OUT_M.XLS (the\n"
    "                       best design's sheet and report), DIR/history.csv (every\n"
    "                       evaluation) and DIR/summary.txt; DIR must be new or\n"
    "                       empty, and is held by this search until it ends.\n"
    "                       While it searches, DIR/history.partial.csv grows by\n"
    "                       one line per design traced, kept should the search be\n"
    "                       killed\n"
    "  --force              remove an earlier optimisation's files from DIR first\n"
    "  --png PREFIX         draw the goal by evaluation into PREFIX-goal.png and\n"
    "                       the search's path into PREFIX-path.png; --svg and --pdf\n"
    "                       write .svg and .pdf\n"
    "  --verify             trace the best design again one sampling level finer\n"
    "                       (SRC_NZ, SRC_NPHI and the fan's directions doubled, as\n"
    "                       'illumtrace converge' does) and show the goal and each\n"
    "                       constraint with its sampling error, flagging a\n"
    "                       constraint that holds only within it (in the summary\n"
    "                       and DIR/summary.txt)\n"
    "  --quiet              leave out the warnings of 'illumtrace check'\n"
    "  --color=WHEN         accepted as by every command; optimize draws no colour\n"
    "  -h, --help           show this help\n"
    "\n"
    "A terminal shows the evaluations, the best so far and the time. Ctrl-C stops\n"
    "at once and keeps the best so far and the history. Under MPI, 'mpirun -n K\n"
    "illumtrace optimize ...' shares the designs and local searches that can be\n"
    "made at once among the K processes; rank 0 writes the same files as one\n"
    "process.\n"
    "\n"
    "Exit status: 0 done; 1 the sheet cannot be read, a cell cannot be varied, a\n"
    "file cannot be written, or no design traced meets the constraints; 64 wrong\n"
    "command line; 130 interrupted (the results so far are kept).\n";

// What the command line asks for.
struct OptimizeRequest {
  std::vector<VariedRange> ranges;
  // Carries the constraints, target and cone along with the figure to improve. KeepLensEdges may
  // append a constraint after parsing, which is why the request is passed on by non-const
  // reference.
  SearchGoal goal;
  SearchPlan plan;
  // Empty without "-o". The search then writes no sheet, report or history, and no partial history
  // is opened.
  std::optional<std::string> folder;
  bool force = false;
  std::vector<FigureFile> goalPlots;
  std::vector<FigureFile> pathPlots;
  bool verify = false;
  bool quiet = false;
  // The same cone is copied into goal.cone. The tracer is built from this one, so the two must
  // stay equal.
  std::optional<Cone> cone;
  bool allowCrossing = false;
};

// Works from the command line alone, so a missing goal or a number out of range is reported before
// the sheet is read or a design is traced.
OptimizeRequest ParseRequest(const CommandLine& line) {
  OptimizeRequest request;
  request.ranges = ParseVariedRanges(line.Values("--vary"));
  const std::optional<std::string> goal = line.Value("--goal");
  if (!goal)
    throw UsageError("missing --goal KEY (the keys: illumtrace help figures)");
  request.cone = ConeOf(line);
  // Tells ChooseSearchGoal what figures can be computed from: the cone counts only if one was
  // given, while the sheet is always at hand.
  FigureSources sources;
  sources.cone = request.cone.has_value();
  sources.sheet = true;
  request.goal = ChooseSearchGoal(TargetOf(line), sources, *goal, line.Has("--minimize"),
                                  line.Values("--constraint"));
  // ChooseSearchGoal learned only whether there is a cone, through the sources, so the cone itself
  // has to be stored in the goal afterwards.
  request.goal.cone = request.cone;
  request.allowCrossing = line.Has("--allow-crossing");
  request.plan.method = ParseSearchMethod(line.Value("--method").value_or("local"));
  request.plan.evaluations = line.WholeNumber("--evals", kDefaultEvaluations, 1, kMostEvaluations);
  request.folder = line.Value("-o");
  request.force = line.Has("--force");
  // Forcing means removing earlier files from the output folder, so it has no meaning without one.
  if (request.force && !request.folder)
    throw UsageError("--force needs -o DIR");
  // The second argument becomes the file name's ending: with "--png run" the goal plot goes to
  // run-goal.png and the path plot to run-path.png.
  request.goalPlots = FigureFilesFor(line, "goal");
  request.pathPlots = FigureFilesFor(line, "path");
  request.verify = line.Has("--verify");
  request.quiet = line.Has("--quiet");
  return request;
}

// Unless told otherwise, a sheet with a lens keeps its lenses from crossing
// below their rays, where a constraint of the engineer's own on the edge does not.
void KeepLensEdges(OptimizeRequest& request, const SimulationModel& sheet) {
  // Constraints are compared with this figure by address, which relies on FindMeritFigure and the
  // constraint parser giving the same object for the same key.
  const MeritFigure* edge = FindMeritFigure("lens.min_edge_mm");
  for (const Constraint& constraint : request.goal.constraints) {
    // Any constraint of the user's on this figure replaces the default, even a looser one: with
    // lens.min_edge_mm>=-1, lenses may cross by up to 1 mm and no limit of 0 is added.
    if (constraint.figure == edge)
      return;
  }
  // The true stands for "at or above", so this is lens.min_edge_mm>=0. A sheet in which FindLenses
  // finds nothing gets no such constraint.
  if (!request.allowCrossing && !FindLenses(sheet).empty())
    request.goal.constraints.push_back({edge, true, kLeastEdge});
}

// The lenses of the best design whose edge comes within kThinEdge, one line each.
std::string ThinLensLines(const std::string& sheet) {
  // Stays empty when no lens is thin, so the caller can append the result without a test. The
  // comparison is strict: an edge of 0.49 mm is reported and one of exactly 0.5 mm is not.
  std::string lines;
  for (const LensEdgeFigure& lens : MeasureLensFigures(ReadSheetFromBytes(sheet)).lenses) {
    if (lens.edge < kThinEdge)
      lines += "Lens edge: " + lens.name +
               (lens.crossed ? " cross below their rays"
                             : " come within " + DecimalNumber(kThinEdge, 0.1) + " mm") +
               " (edge " + DecimalNumber(lens.edge, 0.01) + " mm where the rays reach " +
               DecimalNumber(lens.rayHeight, 0.01) + " mm from the axis)\n";
  }
  return lines;
}

// Reads the sheet's bytes as the server reads them and lays out the space of
// its varied cells.
DesignSpace PlanOnThisRank(const std::string& sheet, OptimizeRequest& request,
                           std::vector<std::string>& warnings) {
  const SheetReading reading = ReadSheetFromBytes(sheet);
  // Changes the request's goal, so it has to run on every rank; otherwise the ranks would score
  // the same design against different constraints.
  KeepLensEdges(request, *reading.model);
  DesignSpace space = PlanDesignSpace(sheet, request.ranges, *reading.model, reading.grid.get());
  // These pointers lead into space.cells and serve only the call below. They must not be kept,
  // since the space is handed back to the caller.
  std::vector<const VariedCell*> cells;
  for (const SpaceCell& cell : space.cells) cells.push_back(&cell);
  warnings = VariedSheetWarnings(reading, cells, request.goal.target, request.quiet);
  // The notes about start values clipped to their bounds are added whatever "--quiet" says; that
  // flag only reaches VariedSheetWarnings.
  for (const std::string& note : space.ClippedStartNotes()) warnings.push_back(note);
  return space;
}

// Rank 0, once the search has ended: the files, the figures and the summary.
int WriteResults(const std::string& sheetPath, const OptimizeRequest& request,
                 const DesignSpace& space, const SearchOutcome& outcome, double seconds,
                 std::optional<PartialHistory>& partial, VariantTracer& tracer) {
  if (!outcome.best) {
    // With no design traced there is nothing to keep, so the partial history is removed too and
    // the folder is not left with a file that has no results.
    if (partial)
      partial->Remove();
    return kExitInterrupted;  // interrupted before the first design was traced
  }
  // outcome.best is an index into the history, not a copy of the evaluation. It may point at a
  // design that breaks a constraint, which is dealt with at the end.
  const Evaluation& best = outcome.history[*outcome.best];
  // Built as one string, so that the terminal and summary.txt get the same text, including any
  // verification added below.
  std::string summary = SearchSummary(sheetPath, space, request.goal, request.plan, outcome) +
                        ThinLensLines(space.VariantSheet(best.texts));
  bool verifyInterrupted = false;
  // An interrupted search skips the finer trace, so that Ctrl-C ends the command soon. An
  // interruption during that trace loses only the sampling errors: the best design is still
  // written below.
  if (request.verify && !outcome.interrupted) {
    const std::optional<SheetSamplingErrors> errors =
        TraceSamplingErrors(space.VariantSheet(best.texts), request.goal.target, tracer);
    if (errors)
      summary += VerificationText(request.goal, *errors);
    else
      summary += "\nThe sampling error was not measured: interrupted.\n";
    verifyInterrupted = !errors;
  }
  std::cout << summary;
  if (request.folder) {
    const fs::path folder(*request.folder);
    WriteFileBytes((folder / "best.IN_FM.txt").string(), space.VariantSheet(best.texts),
                   "best sheet");
    WriteFileBytes((folder / "best.OUT_M.XLS").string(), outcome.bestReport, "best report");
    WriteFileBytes((folder / "history.csv").string(),
                   HistoryCsv(space, request.goal, outcome.history), "history");
    // Removed only after history.csv has been written, so a failure before that point still leaves
    // the evaluations on disk. The optional is certain to be filled here, since Optimize fills it
    // on rank 0 whenever a folder was given, and only rank 0 gets this far.
    partial->Remove();
    WriteFileBytes((folder / "summary.txt").string(), summary, "summary");
  }
  for (const FigureFile& plot : request.goalPlots)
    WriteGoalPlot(plot, GoalProgressOf(request.goal, outcome));
  for (const FigureFile& plot : request.pathPlots)
    WritePathPlot(plot, SearchPathOf(space, request.goal, outcome));
  std::cout << "\nTime: " << ClockTime(seconds) << "\n";
  if (request.folder)
    std::cout << "Best sheet and report: " << (fs::path(*request.folder) / "best").string()
              << ".IN_FM.txt and .OUT_M.XLS\nHistory: "
              << (fs::path(*request.folder) / "history.csv").string() << "\n";
  for (const auto* plots : {&request.goalPlots, &request.pathPlots}) {
    for (const FigureFile& plot : *plots) std::cout << "Figure: " << plot.path << "\n";
  }
  // Interruption is tested before feasibility: a search stopped before it met the constraints
  // reports 130 and not a failure, because it might have met them later.
  if (outcome.interrupted || verifyInterrupted)
    return kExitInterrupted;
  // Thrown only now, when the files, plots and summary are out, so the closest design found can
  // still be studied although the command fails.
  if (!outcome.history[*outcome.best].score.feasible)
    throw CommandError("no design traced meets the constraints");
  return kExitSuccess;
}

// Runs on every rank. The ranks must take the same path up to the search, because they share the
// sheet, the preparation and the search itself; they part only where Leads() is asked.
int Optimize(const std::string& sheetPath, OptimizeRequest& request, SweepRanks& ranks) {
  // Rank 0 reads the sheet, so the other machines of a job need none.
  const std::optional<std::string> sheet = ShareSheetOfLeader(sheetPath, ranks);
  if (!sheet)
    return kExitSuccess;  // rank 0 says why, and its status is the job's

  // Every rank lays out the same space from the same bytes.
  std::optional<VariantTracer> tracer;
  // Declared outside the lambda that fills them, because the search and WriteResults use them
  // afterwards.
  DesignSpace space;
  std::vector<std::string> warnings;
  // The steps that can fail are done inside PrepareEveryRank, so that a failure stops the job here
  // and not in the middle of the search, where ranks wait for one another.
  if (!PrepareEveryRank(ranks, "search", [&] {
        tracer.emplace(ranks.Threads(), request.cone);
        space = PlanOnThisRank(*sheet, request, warnings);
        // Needs the planned space, since the sheets at the bounds come from it, and must therefore
        // follow PlanOnThisRank.
        tracer->ShareRaysOf(space.BoundSheets());
        // Only rank 0 prepares the folder and checks the plot paths, so the ranks do not compete
        // for the same files. Doing it now reports an unusable path before any time is spent on
        // tracing.
        if (ranks.Leads()) {
          if (request.folder)
            PrepareOptimizeFolder(*request.folder, request.force);
          for (const auto* plots : {&request.goalPlots, &request.pathPlots}) {
            for (const FigureFile& plot : *plots) CheckOutputFile(plot.path, "figure");
          }
        }
      }))
    return kExitSuccess;  // rank 0 says why, and its status is the job's

  if (ranks.Leads()) {
    if (const std::string binding = ranks.BindingWarning(); !binding.empty())
      warnings.push_back(binding);
    WriteWarnings(std::cerr, warnings);
  }
  // mpirun answers Ctrl-C by ending every rank within seconds, but passes
  // SIGUSR1 on to them: that stops the job as Ctrl-C stops one process.
  // Its SIGTERM, which ends the job, takes the rank's scratch files along.
  if (ranks.Count() > 1) {
    CatchAsInterrupt(SIGUSR1);
    RemoveScratchOnTermination();
  }

  // Taken after the preparation, so the times shown cover the search alone. The steady clock keeps
  // them right if the system's time is set meanwhile.
  const auto started = std::chrono::steady_clock::now();
  const auto secondsSoFar = [started] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
  StatusLine progress(stderr, ranks.Count() > 1);
  // On the disk as the search goes, until history.csv is written.
  std::optional<PartialHistory> partial;
  // Filled on rank 0 only, and only with a folder. Elsewhere it stays empty, and the test in the
  // callback below skips the writing.
  if (ranks.Leads() && request.folder)
    partial.emplace(*request.folder, space, request.goal);
  int64_t traced = 0;
  // The best score for the progress line only. The design that gets written is chosen by
  // RunSearch, in outcome.best.
  std::optional<Score> best;
  // The callbacks hold references to the tracer, partial history, status line and counters, so all
  // of these must be declared before this object and outlive it. The first traces a design, the
  // second runs for an evaluation that has been made, and the last measures a sheet.
  Evaluations evaluations(
      space, request.goal, [&tracer](const std::string& variant) { return tracer->Trace(variant); },
      [&](const Evaluation& evaluation) {
        ++traced;
        // The first evaluation is taken without a comparison, so the progress line has a best
        // score from then on, even if that design breaks a constraint.
        if (!best || IsBetter(request.goal, evaluation.score, *best))
          best = evaluation.score;
        if (partial)
          partial->Add(evaluation);
        if (ranks.Leads())
          progress.Show(SearchProgress(request.goal, traced, request.plan.evaluations,
                                       best ? &*best : nullptr, secondsSoFar()) +
                        "  " + tracer->SharingNote());
      },
      [&tracer](const std::string& sheet) { return MeasureVariant(*tracer, sheet, true); });
  SearchOutcome outcome;
  try {
    outcome = RunSearch(space, request.goal, request.plan, ranks, evaluations);
  } catch (const CommandError& error) {
    // A lone process can simply pass the error on. Among several ranks, leaving this function
    // would strand the others in the search, so the message is printed here and the whole job is
    // ended.
    if (ranks.Count() == 1)
      throw;
    // The other ranks wait for this one: end the whole job.
    std::cerr << "illumtrace optimize: " << error.what() << "\n";
    ranks.Abort(kExitFailure);
  }
  // Takes the status line off the terminal before the summary is printed.
  progress.Clear();
  // Rank 0 speaks for the job, an interrupted one too: mpirun ends it with the
  // first status that is not 0.
  if (!ranks.Leads()) {
    ForgetInterrupt();
    return kExitSuccess;
  }
  // The seconds are read before WriteResults starts, so the reported time leaves out the
  // verification trace and the writing of files.
  return WriteResults(sheetPath, request, space, outcome, secondsSoFar(), partial, *tracer);
}

int RunOptimize(const std::string& sheetPath, const CommandLine& line) {
  // RunOnRanks gets the parser and the work as separate functions; the lambda only adds the
  // sheet's path, which ParseRequest does not receive.
  return RunOnRanks(line, ParseRequest, [&sheetPath](OptimizeRequest& request, SweepRanks& ranks) {
    return Optimize(sheetPath, request, ranks);
  });
}

}  // namespace

// The last entry, kFlags, holds the options without a value; the layout and review commands have
// none and leave it out.
const Subcommand kOptimizeCommand{
    "optimize", "SHEET",  "find the values of chosen cells that make the design best",
    kHelp,      kOptions, RunOptimize,
    kFlags};

}  // namespace illumtrace::cli
