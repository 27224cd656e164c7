/*
 * Runs a manufacturing tolerance analysis of one sheet, in one process or shared among MPI ranks.
 * ParseRequest turns the command line into a ToleranceRequest, whose study AnalyseTolerances
 * copies and completes with the sheet, the planned cells and the compensators. Analyse then traces
 * three stages in a fixed order: builds at the limits, inverse limits if asked, and random trials.
 * Results travel between ranks as strings, and WriteResults turns them into text, files and plots
 * on rank 0 alone. Every rank must make the same sharing calls in the same order, and an interrupt
 * keeps what the finished stages produced.
 */
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/commands/ranks_command.h"
#include "cli/commands/subcommand.h"
#include "cli/presenting/reports/sampling_error_text.h"
#include "cli/presenting/terminal/status_line.h"
#include "cli/presenting/tolerance/tolerance_json.h"
#include "cli/presenting/tolerance/tolerance_plot.h"
#include "cli/presenting/tolerance/tolerance_text.h"
#include "cli/reading/converge/sampling_error.h"
#include "cli/reading/merit/target.h"
#include "cli/reading/mpi/ranks_start.h"
#include "cli/reading/optimize/step_share.h"
#include "cli/reading/optimize/varied_range.h"
#include "cli/reading/sheets/sheet_reading.h"
#include "cli/reading/sheets/sheet_warnings.h"
#include "cli/reading/sweep/sweep_ranks.h"
#include "cli/reading/tolerance/items_on_ranks.h"
#include "cli/reading/tolerance/tolerance_folder.h"
#include "cli/reading/tolerance/tolerance_list.h"
#include "cli/reading/tolerance/tolerance_statistics.h"
#include "cli/reading/tolerance/tolerance_study.h"
#include "cli/reading/variants/variant_tracer.h"
#include "cli/reading/variants/variant_warnings.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/file_text.h"
#include "cli/shared/interrupts.h"
#include "cli/shared/number_text.h"
#include "cli/shared/output_paths.h"

namespace illumtrace::cli {

namespace {

namespace fs = std::filesystem;

// Each of these is read with a value after it, whereas the names in kFlags stand alone and are
// only tested for presence.
constexpr std::string_view kOptions[] = {
    "--tolerances", "--tol",        kTargetOption,  kConeOption, kConeDegreesOption,
    "--figure",     "--constraint", "--compensate", "--trials",  "--seed",
    "--inverse",    "-o",           "--png",        "--svg",     "--pdf"};
constexpr std::string_view kFlags[] = {"--quiet", "--force", "--verify"};

constexpr int kDefaultTrials = 100;
constexpr int kMostTrials = 1000000;
// This is 2^31 - 1, the largest 32-bit signed integer; the seed is parsed as a whole number up to
// it and only then widened to 64 bits.
constexpr int kMostSeed = 2147483647;
// The most bytes a tolerance file may hold: many thousand lines.
constexpr ReadLimit kToleranceFileLimit{1 << 20, "a megabyte, many thousand tolerances"};

constexpr const char* kHelp =
    "Usage: illumtrace tolerance SHEET --tolerances FILE | --tol CELLS=LIMITS ...\n"
    "                            [--target WxH[@X,Y]] [--figure KEY ...]\n"
    "                            [--cone F# | --cone-deg HALF_ANGLE]\n"
    "                            [--constraint KEY>=V | KEY<=V ...] [--trials N]\n"
    "                            [--compensate CELL=LO:HI ...] [--seed S]\n"
    "                            [--inverse KEY>=V | KEY<=V] [-o DIR [--force]]\n"
    "                            [--png|--svg|--pdf PREFIX] [--verify] [--quiet]\n"
    "\n"
    "Finds how the design survives its manufacture. A tolerance moves one cell, or\n"
    "a group of cells together (D26,D27: a lens decentred moves both its surfaces),\n"
    "by a deviation from the sheet's value within its limits: +-0.05 (or \xc2\xb1"
    "0.05),\n"
    "-0.02:+0.05, or +-2% of the value. Each build is the sheet with those cells'\n"
    "text replaced, traced in this process on every core with the server's own code.\n"
    "\n"
    "Sensitivity: each tolerance at each limit alone, every chosen figure's change\n"
    "from nominal, the tolerances sorted by their largest change of the first\n"
    "constraint's figure (or the first figure), the root-sum-square of the changes\n"
    "and the worst offenders. Inverse sensitivity (--inverse): the largest\n"
    "symmetric limit of each tolerance alone that keeps the figure on its side of\n"
    "V, by bisection, looking as far as 8 times the limit given. Monte-Carlo:\n"
    "N random builds, each tolerance drawn from its distribution by a generator\n"
    "keyed by (seed, trial, tolerance) alone, so that a trial is the same on any\n"
    "number of threads or processes; with --compensate each build's compensators\n"
    "are set within their bounds by optimize's local search (goal: the first\n"
    "figure; the constraints as given) before it is judged. Reported: each\n"
    "figure's mean, standard deviation and 2.3, 50 and 97.7 % points, the yield\n"
    "(the share of trials that meet every constraint) with its binomial 95 %\n"
    "interval, and the worst trial.\n"
    "\n"
    "Distributions: normal (the default: about the middle of the limits, which\n"
    "lie at 2 standard deviations, truncated there), uniform, end (one limit or the\n"
    "other). A cell the server never reads for this sheet, a whole-number cell,\n"
    "limits that are not finite or hold no deviation, and a cell in two tolerances\n"
    "(or a tolerance and a compensator) are refused before anything is traced.\n"
    "\n"
    "Options:\n"
    "  --tolerances FILE  the tolerances: TAB-separated, a header line, then CELLS,\n"
    "                     LIMITS and, if wanted, DISTRIBUTION on each line; # starts\n"
    "                     a comment\n"
    "  --tol CELLS=LIMITS[:DISTRIBUTION]  a tolerance; as often as needed\n"
    "  --target WxH[@X,Y]  the rectangle on the last surface the light is meant\n"
    "                     for, in mm, centred at X,Y (default 0,0)\n"
    "  --cone F#          the projection lens's cone (f/2.4), for the figures of\n"
    "                     cone. and target.cone_\n"
    "  --cone-deg A       the cone by its half-angle A in degrees\n"
    "  --figure KEY       a figure to report; as often as needed (default: the\n"
    "                     constraints' figures, else target.efficiency with a\n"
    "                     target, ratio without); the keys: illumtrace help figures\n"
    "  --constraint KEY>=V  a figure a build must keep at or above V (<=: at or\n"
    "                     below) to count toward the yield; as often as needed\n"
    "  --compensate CELL=LO:HI  a cell set on the bench after assembly, within LO\n"
    "                     and HI, in each trial; as often as needed\n"
    "  --trials N         the random builds (default 100; 0 for none)\n"
    "  --seed S           the generator's seed (default 1)\n"
    "  --inverse KEY>=V   find each tolerance's largest limit that keeps KEY >= V\n"
    "  -o DIR             write DIR/trials.csv, sensitivity.csv, summary.txt,\n"
    "                     tolerance.json and the worst trial's sheet and report,\n"
    "                     worst.IN_FM.txt and worst.OUT_M.XLS; DIR must be new or\n"
    "                     empty\n"
    "  --force            remove an earlier analysis's files from DIR first\n"
    "  --png PREFIX       draw each figure's distribution over the trials into\n"
    "                     PREFIX-KEY.png\n"
    "  --svg PREFIX       the same figures as SVG\n"
    "  --pdf PREFIX       the same figures as PDF\n"
    "  --verify           each figure's sampling error at nominal, one level finer\n"
    "  --quiet            leave out the warnings of 'illumtrace check'\n"
    "  --color=WHEN       accepted as by every command; tolerance draws no colour\n"
    "  -h, --help         show this help\n"
    "\n"
    "Ctrl-C stops at once and keeps the trials done. Under MPI, 'mpirun -n K\n"
    "illumtrace tolerance ...' shares the builds among the K processes; rank 0\n"
    "writes the same files as one process.\n"
    "\n"
    "Exit status: 0 done; 1 the sheet or the tolerance file cannot be read, a cell\n"
    "cannot be toleranced or a file cannot be written; 64 wrong command line; 130\n"
    "interrupted (the results so far are kept).\n";

// What the command line asks for.
struct ToleranceRequest {
  // Holds the path only. Rank 0 reads the file later, in ShareToleranceFile, and sends its bytes
  // to the others.
  std::optional<std::string> toleranceFile;
  std::vector<Tolerance> given;          // by --tol
  std::vector<std::string> constraints;  // as given
  // Empty without --compensate, and that emptiness is what PlanOnThisRank tests before it plans a
  // space for them.
  std::vector<VariedRange> compensators;
  ToleranceStudy study;  // its figures, goal, inverse constraint, trials and seed
  std::optional<std::string> folder;
  bool force = false;
  bool verify = false;
  bool quiet = false;
  // Not owned: the command line must outlive the request, since WriteResults still reads --inverse
  // and the plot options through it.
  const CommandLine* line = nullptr;
};

// The figures, the goal and the constraints of the command line: the goal is
// the first chosen figure, made higher unless lower is better. Throws
// UsageError.
void ChooseFigures(const CommandLine& line, ToleranceStudy& study) {
  const std::optional<Rectangle> target = TargetOf(line);
  const std::optional<Cone> cone = ConeOf(line);
  FigureSources sources;
  sources.target = target.has_value();
  sources.cone = cone.has_value();
  const std::vector<std::string> constraints = line.Values("--constraint");
  std::vector<std::string> keys = line.Values("--figure");
  // Constraint figures go behind those of --figure, so an explicit figure stays first and becomes
  // the goal. With --figure ratio and a constraint on target.efficiency the keys are ratio,
  // target.efficiency and the goal is ratio; without --figure, the first constraint's figure
  // leads.
  for (const std::string& text : constraints)
    keys.push_back(std::string(ParseConstraint(text, sources).figure->key));
  if (keys.empty())
    keys.emplace_back(target ? "target.efficiency" : "ratio");
  const MeritFigure& first = MeritFigureNamed(keys.front(), sources);
  study.goal =
      ChooseSearchGoal(target, sources, first.key, first.better == Better::kLower, constraints);
  study.goal.cone = cone;
  // Turns each key into its index in goal.columns, the form in which the scores are looked up
  // later. The search compares addresses, so it relies on MeritFigureNamed giving the same object
  // that goal.columns points to, and on every key having a column there.
  for (const std::string& key : keys) {
    const MeritFigure* figure = &MeritFigureNamed(key, sources);
    const size_t column = static_cast<size_t>(
        std::find(study.goal.columns.begin(), study.goal.columns.end(), figure) -
        study.goal.columns.begin());
    // A figure named by both --figure and --constraint, or by two constraints, is kept once, at
    // its first position, so it is reported and plotted once.
    if (std::find(study.chosen.begin(), study.chosen.end(), column) == study.chosen.end())
      study.chosen.push_back(column);
  }
  // Kept apart from the goal's constraints and from the keys: it neither chooses the goal nor adds
  // a figure to the report.
  if (const std::optional<std::string> inverse = line.Value("--inverse"))
    study.inverse = ParseConstraint(*inverse, sources);
}

ToleranceRequest ParseRequest(const CommandLine& line) {
  ToleranceRequest request;
  request.line = &line;
  request.toleranceFile = line.Value("--tolerances");
  for (const std::string& text : line.Values("--tol"))
    request.given.push_back(ParseTolerance(text, "--tol '" + text + "'"));
  // Either source is enough. When both are given they are joined, and AnalyseTolerances puts the
  // file's tolerances before those of --tol.
  if (!request.toleranceFile && request.given.empty())
    throw UsageError("missing --tolerances FILE or --tol CELLS=LIMITS");
  request.constraints = line.Values("--constraint");
  ChooseFigures(line, request.study);
  const std::vector<std::string> compensators = line.Values("--compensate");
  if (!compensators.empty())
    request.compensators = ParseVariedRanges(compensators, "--compensate");
  // Zero is a valid count: Analyse then skips the random builds and leaves monteCarlo empty, while
  // the sensitivity is still computed.
  request.study.trials = line.WholeNumber("--trials", kDefaultTrials, 0, kMostTrials);
  request.study.seed = static_cast<uint64_t>(line.WholeNumber("--seed", 1, 0, kMostSeed));
  request.folder = line.Value("-o");
  request.force = line.Has("--force");
  if (request.force && !request.folder)
    throw UsageError("--force needs -o DIR");
  request.verify = line.Has("--verify");
  request.quiet = line.Has("--quiet");
  return request;
}

// Throws CommandError for a compensator that is also a tolerance's cell.
void CheckCompensators(const ToleranceRequest& request, const std::vector<Tolerance>& tolerances) {
  // Cells are matched by their place in the sheet, not by name. A cell in both roles would be
  // written twice in one build, the compensator's text replacing the deviation. The first clash
  // found is the one reported.
  for (const VariedRange& range : request.compensators) {
    for (const Tolerance& tolerance : tolerances) {
      for (const ToleranceCell& cell : tolerance.cells) {
        if (cell.place == range.place)
          throw CommandError(range.name + " is both a compensator and in the tolerance " +
                             tolerance.name + ": give it one part");
      }
    }
  }
}

// Reads the sheet's bytes as the server reads them and plans the study.
void PlanOnThisRank(const std::string& sheet, const std::vector<Tolerance>& tolerances,
                    const ToleranceRequest& request, ToleranceStudy& study,
                    std::vector<std::string>& warnings) {
  // The reading is local to this call, so whatever needs its model or grid, the warnings included,
  // has to be done before the return.
  const SheetReading reading = ReadSheetFromBytes(sheet);
  study.sheet = sheet;
  study.tolerances = PlanToleranceSpace(sheet, tolerances, *reading.model);
  if (!request.compensators.empty())
    study.compensators =
        PlanDesignSpace(sheet, request.compensators, *reading.model, reading.grid.get(),
                        "a compensator is set to real numbers");
  if (study.inverse) {
    // Each tolerance gets a space holding it alone, pushed in the order of the list so that the
    // index picks the space. The loop works on a copy, which leaves the given limits as they were
    // for the sensitivity and the trials.
    for (Tolerance alone : tolerances) {
      // The larger distance from nominal sets the reach on both sides. Limits of -0.02:+0.05 give
      // max(0.02, 0.05) = 0.05, which with the factor of 8 named in the help becomes -0.4 to +0.4.
      const double reach = kInverseReach * std::max(-alone.low, alone.high);
      alone.low = -reach;
      alone.high = reach;
      study.inverseSpaces.push_back(PlanToleranceSpace(sheet, {alone}, *reading.model));
    }
  }
  // Gathers toleranced and compensated cells alike, so the sheet's warnings take account of
  // everything the study will change. The pointers lead into study's own spaces, which must not be
  // altered before the warnings are made.
  std::vector<const VariedCell*> cells;
  for (const SpaceCell& cell : study.tolerances.space.cells) cells.push_back(&cell);
  if (study.compensators) {
    for (const SpaceCell& cell : study.compensators->cells) cells.push_back(&cell);
  }
  warnings = VariedSheetWarnings(reading, cells, study.goal.target, request.quiet);
}

// Borrows the optimizer's byte format by wrapping the evaluation in a share with a single traced
// entry and the other parts empty.
std::string PackEvaluation(const Evaluation& evaluation) {
  return PackStepShare(StepShare{false, {evaluation}, {}, {}});
}

// The inverse of PackEvaluation, expecting bytes that hold at least one traced entry. The goal
// must be the same one on the rank that packed and the rank that unpacks.
Evaluation UnpackEvaluation(const std::string& bytes, const SearchGoal& goal) {
  return UnpackStepShare(bytes, goal).traced.front();
}

// One step of the analysis on every rank, its progress shown on rank 0.
class Steps {
 public:
  explicit Steps(SweepRanks& ranks) : ranks_(ranks), progress_(stderr, ranks.Count() > 1) {}

  // Numbers the work from 0 to count - 1 and lets DoItemsOnRanks hand it out. Since all ranks take
  // part in a step, each must call Run with the same count and in the same order.
  ItemResults Run(const char* name, int64_t count, const ItemWork& work) {
    const auto started = std::chrono::steady_clock::now();
    const auto show = [&](int64_t done) {
      if (!ranks_.Leads())
        return;
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      // The time left assumes that the remaining items take as long on average as those done: 25
      // of 100 items after 10 s give 10 / 25 * 75 = 30 s. With nothing done there is no average,
      // so -1 stands for no estimate, which also avoids a division by zero.
      progress_.Show(CountProgress(
          done, count, name,
          done > 0 ? seconds / static_cast<double>(done) * static_cast<double>(count - done) : -1));
    };
    // Shows the step at once, since the first item may take a while to finish.
    show(0);
    ItemResults results = DoItemsOnRanks(ranks_, count, work, show);
    progress_.Clear();
    return results;
  }

 private:
  SweepRanks& ranks_;
  StatusLine progress_;
};

// Returns early when a stage is interrupted, and the fields left empty tell the caller how far it
// came: no sensitivity means the first stage was cut short, no monteCarlo that the trials were not
// reached or not asked for.
ToleranceOutcome Analyse(const ToleranceStudy& study, SweepRanks& ranks, VariantTracer& tracer) {
  ToleranceOutcome outcome;
  Steps steps(ranks);
  const size_t count = study.tolerances.tolerances.size();
  // A build without an evaluation stays without a value, so it cannot be mistaken for a result
  // once packed.
  const auto evaluated = [](const std::optional<Evaluation>& evaluation) {
    return evaluation ? std::optional<std::string>(PackEvaluation(*evaluation)) : std::nullopt;
  };
  // Item 0 is the nominal sheet and every tolerance then takes two items. Items 1 and 2 are
  // tolerance 0 at its two limits, items 3 and 4 tolerance 1: for item 4, (4 - 1) / 2 = 1 and 3 %
  // 2 = 1 selects the second limit. Three tolerances need 2 * 3 + 1 = 7 builds.
  const ItemResults limits =
      steps.Run("builds at the limits", static_cast<int64_t>(2 * count + 1), [&](int64_t item) {
        const std::string sheet =
            item == 0 ? study.sheet
                      : study.tolerances.BuildSheet(
                            study.AtLimit(static_cast<size_t>(item - 1) / 2, (item - 1) % 2 == 1));
        return evaluated(TraceBuildSheet(study, tracer, sheet));
      });
  // The sensitivity compares every limit with nominal, so a partial set is of no use. Leaving here
  // also keeps the lookups below from asking for items that were never done, on which at() would
  // throw.
  outcome.interrupted = limits.interrupted;
  if (outcome.interrupted)
    return outcome;
  std::vector<Evaluation> atLimits;
  // Drops the nominal item, so that tolerance t has its two builds at positions 2t and 2t + 1.
  for (size_t item = 1; item <= 2 * count; ++item)
    atLimits.push_back(UnpackEvaluation(limits.done.at(static_cast<int64_t>(item)), study.goal));
  outcome.sensitivity =
      SensitivityOf(study, UnpackEvaluation(limits.done.at(0), study.goal), atLimits);
  if (study.inverse) {
    const ItemResults inverse =
        steps.Run("inverse limits", static_cast<int64_t>(count), [&](int64_t t) {
          const std::optional<InverseLimit> found =
              FindInverseLimit(study, tracer, static_cast<size_t>(t));
          if (!found)
            return std::optional<std::string>();
          // The limit travels as one marker character and then its number: '+' when it lies beyond
          // the reach searched, '=' otherwise. The loop below relies on this layout, reading the
          // marker from bytes[0] and the number from position 1 on.
          std::string bytes(1, found->beyondReach ? '+' : '=');
          bytes += ExactNumber(found->limit);
          return std::optional<std::string>(std::move(bytes));
        });
    // Runs before the interrupt is looked at, so limits already found are kept even when others
    // are missing. Each is filed under its tolerance's index, not its order of completion.
    for (const auto& [t, bytes] : inverse.done)
      outcome.inverse[static_cast<size_t>(t)] =
          InverseLimit{*ParseNumberText<double>(bytes.substr(1)), bytes[0] == '+'};
    outcome.interrupted = inverse.interrupted;
    if (outcome.interrupted)
      return outcome;
  }
  if (study.trials > 0) {
    const ItemResults trials = steps.Run("trials", study.trials, [&](int64_t trial) {
      return evaluated(TraceTrial(study, tracer, trial));
    });
    // Keyed by trial number, so the trials come out in the same order whichever rank traced them,
    // and an interrupted run may leave gaps.
    std::map<int64_t, Evaluation> done;
    for (const auto& [trial, bytes] : trials.done)
      done[trial] = UnpackEvaluation(bytes, study.goal);
    // Computed from whatever trials were done, interrupted or not. The result may hold no trial at
    // all, which WriteResults checks for before it uses the worst one.
    outcome.monteCarlo = MonteCarloOf(study, std::move(done));
    outcome.interrupted = trials.interrupted;
  }
  return outcome;
}

// The worst trial's sheet, as its row of trials.csv gives it.
std::string WorstSheet(const ToleranceStudy& study, const MonteCarlo& monteCarlo) {
  // The build is made again from the trial's number, because the evaluation holds the
  // compensators' texts but not the deviations. There must be at least one trial: at() throws if
  // the worst one is not in the map.
  const Evaluation& worst = monteCarlo.trials.at(monteCarlo.worst);
  const std::string sheet = study.tolerances.BuildSheet(study.TrialDeviations(monteCarlo.worst));
  if (!study.compensators)
    return sheet;
  // The compensators were planned on the nominal sheet. Their space is copied and given the
  // trial's sheet, so that the chosen texts go on top of the deviations; without the swap the
  // result would lose the tolerances. The study's own space stays unchanged.
  DesignSpace space = *study.compensators;
  space.sheet = sheet;
  return space.VariantSheet(worst.texts);
}

// Rank 0, once the analysis has ended: the summary, the files and the figures.
int WriteResults(const std::string& sheetPath, const ToleranceRequest& request,
                 const ToleranceStudy& study, ToleranceOutcome& outcome, VariantTracer& tracer,
                 double seconds) {
  std::string summary = ToleranceFindings(study, outcome);
  bool verifyInterrupted = false;
  // Left out after an interrupted analysis. It runs before tolerance.json is written, so that the
  // errors stored in outcome are there when the JSON is made.
  if (request.verify && !outcome.interrupted) {
    outcome.samplingErrors = TraceSamplingErrors(study.sheet, study.goal.target, tracer);
    if (outcome.samplingErrors) {
      std::vector<const MeritFigure*> figures;
      for (const size_t column : study.chosen) figures.push_back(study.goal.columns[column]);
      summary += ConstraintErrorsText("the nominal design", "nominal", figures,
                                      study.goal.constraints, *outcome.samplingErrors);
    } else {
      summary += "\nThe sampling error was not measured: interrupted.\n";
    }
    // An interrupt during the verification changes only the exit status; the analysis itself is
    // complete, and its files and plots are still written.
    verifyInterrupted = !outcome.samplingErrors;
  }
  std::cout << summary;
  // Null when no trials were asked for or none was finished. Everything below that needs a worst
  // trial or a distribution tests this pointer.
  const MonteCarlo* monteCarlo =
      outcome.monteCarlo && !outcome.monteCarlo->trials.empty() ? &*outcome.monteCarlo : nullptr;
  if (outcome.interrupted)
    std::cout << "\nInterrupted: "
              << (monteCarlo ? std::to_string(monteCarlo->trials.size()) + " of " +
                                   std::to_string(study.trials) + " trials done"
                             : std::string("before the trials"))
              << ".\n";
  if (request.folder) {
    const fs::path folder(*request.folder);
    // The heading is added for the file only: on standard output it was already printed before the
    // tracing began.
    WriteFileBytes((folder / "summary.txt").string(), ToleranceHeading(sheetPath, study) + summary,
                   "summary");
    WriteFileBytes((folder / "tolerance.json").string(),
                   ToleranceJson(sheetPath, study, request.constraints,
                                 request.line->Value("--inverse").value_or(""), outcome),
                   "tolerance.json");
    if (outcome.sensitivity)
      WriteFileBytes((folder / "sensitivity.csv").string(),
                     SensitivityCsv(study, *outcome.sensitivity), "sensitivity table");
    if (monteCarlo) {
      WriteFileBytes((folder / "trials.csv").string(), TrialsCsv(study, *monteCarlo),
                     "table of trials");
      // The trials keep evaluations, not reports, so the worst build is traced once more. Its
      // sheet is written only once that trace has given a report, which keeps the two files a
      // matching pair.
      const std::string sheet = WorstSheet(study, *monteCarlo);
      if (const std::optional<std::string> report = tracer.Trace(sheet)) {
        WriteFileBytes((folder / "worst.IN_FM.txt").string(), sheet, "worst sheet");
        WriteFileBytes((folder / "worst.OUT_M.XLS").string(), *report, "worst report");
      }
    }
  }
  std::vector<std::string> written;
  if (monteCarlo) {
    for (size_t f = 0; f < study.chosen.size(); ++f) {
      const MeritFigure* figure = study.goal.columns[study.chosen[f]];
      // Without a sensitivity there is no nominal value, and NaN marks it as absent.
      FigureDistribution distribution{
          figure,
          {},
          outcome.sensitivity ? outcome.sensitivity->nominal[study.chosen[f]] : std::nan(""),
          std::nullopt};
      for (const auto& [trial, evaluation] : monteCarlo->trials)
        distribution.values.push_back(evaluation.score.figures[study.chosen[f]]);
      // Only the first constraint on this figure becomes the bound; with both a lower and an upper
      // one given, the one earlier on the command line is used.
      for (const Constraint& constraint : study.goal.constraints) {
        if (constraint.figure == figure && !distribution.bound)
          distribution.bound = constraint;
      }
      for (const FigureFile& plot : FigureFilesFor(*request.line, figure->key)) {
        WriteDistributionPlot(plot, distribution);
        written.push_back(plot.path);
      }
    }
  }
  // The time was taken before this function was entered, so it covers the analysis but not the
  // verification, the repeated worst trace or the writing.
  std::cout << "\nTime: " << ClockTime(seconds) << "\n";
  if (request.folder)
    std::cout << "Results: " << *request.folder << "\n";
  for (const std::string& path : written) std::cout << "Figure: " << path << "\n";
  // Either interrupt gives status 130, although the results so far have been written by now.
  return outcome.interrupted || verifyInterrupted ? kExitInterrupted : kExitSuccess;
}

// The tolerance file's bytes, read on rank 0 and shared with every rank.
std::optional<std::string> ShareToleranceFile(const ToleranceRequest& request, SweepRanks& ranks) {
  std::optional<std::string> bytes;
  // Only rank 0 opens the file; the others enter ShareSheet with nothing and come out with the
  // leader's bytes. The call reuses the sheet's channel, so it must follow the sharing of the
  // sheet on every rank.
  if (ranks.Leads()) {
    try {
      bytes = ReadFileBytes(*request.toleranceFile, "tolerance file", kToleranceFileLimit);
    } catch (const CommandError&) {
      // The other ranks are already waiting for the bytes. Sending them nothing lets them leave
      // before the error is rethrown here; without it they would wait on.
      ranks.ShareSheet(std::nullopt);
      throw;
    }
  }
  return ranks.ShareSheet(bytes);
}

int AnalyseTolerances(const std::string& sheetPath, const ToleranceRequest& request,
                      SweepRanks& ranks) {
  // Rank 0 reads the sheet and the tolerance file, so the other machines of a
  // job need neither.
  const std::optional<std::string> sheet = ShareSheetOfLeader(sheetPath, ranks);
  if (!sheet)
    return kExitSuccess;  // rank 0 says why, and its status is the job's
  std::optional<std::string> fileBytes;
  if (request.toleranceFile) {
    fileBytes = ShareToleranceFile(request, ranks);
    if (!fileBytes)
      return kExitSuccess;
  }
  // A copy, because the request is constant and the planning below fills in the sheet and the
  // spaces.
  ToleranceStudy study = request.study;

  std::optional<VariantTracer> tracer;
  std::vector<std::string> warnings;
  // Each rank parses and plans for itself from the same shared bytes, so all hold the same study
  // without its being sent. The tracer is an optional because it can only be built in here, where
  // a failure on a rank is reported to the job.
  if (!PrepareEveryRank(ranks, "tolerance analysis", [&] {
        std::vector<Tolerance> tolerances;
        if (fileBytes)
          tolerances = ParseToleranceFile(*fileBytes, *request.toleranceFile);
        tolerances.insert(tolerances.end(), request.given.begin(), request.given.end());
        // Checked on the joined list, so that a cell given once in the file and once by --tol is
        // caught as well.
        CheckToleranceCells(tolerances);
        CheckCompensators(request, tolerances);
        tracer.emplace(ranks.Threads(), study.goal.cone);
        PlanOnThisRank(*sheet, tolerances, request, study, warnings);
        // Rank 0 alone touches the output folder, and does so after the planning: a tolerance
        // refused above leaves an earlier analysis in place even with --force.
        if (ranks.Leads()) {
          if (request.folder)
            PrepareToleranceFolder(*request.folder, request.force);
          CheckOutputPrefixes(*request.line);
        }
      }))
    return kExitSuccess;  // rank 0 says why, and its status is the job's

  // Catches a Ctrl-C that came during the preparation, before anything is printed. A job does not
  // take this exit, as one rank leaving by itself would keep the others waiting in the steps
  // ahead.
  if (ranks.Count() == 1 && CaughtInterrupt() != 0)
    throw Interrupted();
  if (ranks.Leads()) {
    // Added after the sheet's warnings were chosen, so --quiet does not hide it.
    if (const std::string binding = ranks.BindingWarning(); !binding.empty())
      warnings.push_back(binding);
    WriteWarnings(std::cerr, warnings);
    std::cout << ToleranceHeading(sheetPath, study);
    // The tracing may take long, so the heading is pushed out now instead of sitting in the buffer
    // until the results.
    std::cout.flush();
  }
  // mpirun answers Ctrl-C by ending every rank within seconds, but passes
  // SIGUSR1 on to them: that stops the job as Ctrl-C stops one process.
  if (ranks.Count() > 1)
    CatchAsInterrupt(SIGUSR1);
  const auto started = std::chrono::steady_clock::now();
  ToleranceOutcome outcome;
  try {
    outcome = Analyse(study, ranks, *tracer);
  } catch (const CommandError& error) {
    if (ranks.Count() == 1)
      throw;
    // The other ranks wait for this one: end the whole job.
    std::cerr << "illumtrace tolerance: " << error.what() << "\n";
    ranks.Abort(kExitFailure);
  }
  if (!ranks.Leads()) {
    // Rank 0 reports the outcome for the job, so this rank drops its interrupt and ends with
    // status 0 even when the run was stopped.
    ForgetInterrupt();
    return kExitSuccess;
  }
  // Only an interrupt in the first stage leads here; later ones keep the sensitivity and go on to
  // WriteResults with partial data.
  if (!outcome.sensitivity) {
    std::cout << "\nInterrupted before the sensitivity was complete: nothing is written.\n";
    return kExitInterrupted;
  }
  return WriteResults(
      sheetPath, request, study, outcome, *tracer,
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

// ParseRequest stores a pointer to line in the request. That holds because line belongs to the
// caller and outlasts this call.
int RunTolerance(const std::string& sheetPath, const CommandLine& line) {
  return RunOnRanks(line, ParseRequest,
                    [&sheetPath](const ToleranceRequest& request, SweepRanks& ranks) {
                      return AnalyseTolerances(sheetPath, request, ranks);
                    });
}

}  // namespace

const Subcommand kToleranceCommand{
    "tolerance", "SHEET",  "find how a design survives its tolerances: sensitivity and yield",
    kHelp,       kOptions, RunTolerance,
    kFlags};

}  // namespace illumtrace::cli
