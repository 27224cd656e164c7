/*
 * Estimates how far a sheet's figures of merit lie from their converged values by tracing variants
 * of the sheet with finer sampling. ParseRequest turns the command line into a ConvergeRequest,
 * and Converge then runs on every rank: it shares the sheet, plans the variants and traces them.
 * Rank 0 alone goes on to WriteResults, which computes the figures and writes text or JSON, files
 * and plots. The plan, the reports and the measures share one index, the variant's number, and
 * WriteResults depends on that.
 */
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/commands/ranks_command.h"
#include "cli/commands/subcommand.h"
#include "cli/presenting/converge/convergence_plot.h"
#include "cli/presenting/converge/convergence_text.h"
#include "cli/presenting/reports/report_json.h"
#include "cli/presenting/terminal/status_line.h"
#include "cli/reading/converge/converge_folder.h"
#include "cli/reading/converge/convergence_plan.h"
#include "cli/reading/converge/figure_convergence.h"
#include "cli/reading/converge/sampling_error.h"
#include "cli/reading/merit/cone.h"
#include "cli/reading/merit/target.h"
#include "cli/reading/mpi/ranks_start.h"
#include "cli/reading/sheets/sheet_reading.h"
#include "cli/reading/sheets/sheet_warnings.h"
#include "cli/reading/sweep/sweep_ranks.h"
#include "cli/reading/sweep/trace_sweep.h"
#include "cli/reading/variants/variant_measures.h"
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

// These options are followed by a value, while those in kFlags stand alone. A new option has to go
// into the right list as well as into ParseRequest and the help text.
constexpr std::string_view kOptions[] = {
    kTargetOption, kConeOption, kConeDegreesOption, "--figure", "--levels", "--tolerance",
    "-o",          "--png",     "--svg",            "--pdf"};
constexpr std::string_view kFlags[] = {kJsonOption, "--quiet", "--force"};

// The defaults and bounds named here (3 levels, 2 to 6, 0.01) are written out by hand and have to
// agree with kDefaultLevels, kMostLevels and kDefaultTolerance.
constexpr const char* kHelp =
    "Usage: illumtrace converge SHEET [--target WxH[@X,Y]]\n"
    "                           [--cone F# | --cone-deg HALF_ANGLE] [--figure KEY ...]\n"
    "                           [--levels N] [--tolerance R] [--json]\n"
    "                           [-o DIR [--force]] [--png|--svg|--pdf PREFIX]\n"
    "                           [--quiet]\n"
    "\n"
    "Shows how far each figure of merit of a sheet lies from the value a finer\n"
    "sampling converges to. The server samples the lamp at SRC_NZ positions along\n"
    "it and SRC_NPHI around it and sends the same fan of directions from each;\n"
    "each level doubles the samples along these three axes (the fan's directions\n"
    "by FAN_NTH and FAN_DENS each times 1.414), all axes together and each axis\n"
    "alone. The fan stops at the level before it would pass its cap of 10000\n"
    "directions, where it is cut short and the figures fall; converge then says so\n"
    "and refines the lamp alone. Every variant is the sheet with those cells'\n"
    "text replaced, traced in this process on every core with the server's code.\n"
    "\n"
    "For each chosen figure it shows its value at each level, the change, its\n"
    "values along each axis alone with the observed order of convergence where it\n"
    "is stable (taken as 1 where not), the Richardson estimate of the converged\n"
    "value (the finest trace plus what each axis has still to change), the\n"
    "sheet's sampling error (its value less the estimate) and the axis that\n"
    "dominates it. The sheet's warnings, as 'illumtrace check' gives them, go to\n"
    "standard error first.\n"
    "\n"
    "Options:\n"
    "  --target WxH[@X,Y]  the rectangle on the last surface the light is meant\n"
    "                 for, in mm, centred at X,Y (default 0,0)\n"
    "  --cone F#      the projection lens's cone (f/2.4; --cone-deg A by its\n"
    "                 half-angle): adds cone.efficiency and target.cone_efficiency\n"
    "                 (not under mpirun)\n"
    "  --figure KEY   a figure to judge, as often as needed: target.efficiency\n"
    "                 (the default with a target), ratio (without), or any key of\n"
    "                 'illumtrace help figures' but those of ray weight (total,\n"
    "                 passed, ixy.peak, target.irradiance_mean), which grow with\n"
    "                 the rays launched\n"
    "  --levels N     the levels to trace, the sheet's own counted: 2 to 6\n"
    "                 (default 3); each level costs about 8 times the one before\n"
    "  --tolerance R  the largest sampling error a chosen figure may have, as a\n"
    "                 share of its estimate (default 0.01)\n"
    "  --json         write one JSON object in place of the text: every figure's\n"
    "                 values per level, estimate, error, relative_error, order,\n"
    "                 dominant_axis and its values along each axis\n"
    "  -o DIR         write DIR/convergence.csv (every variant's sampling and\n"
    "                 figures) and each variant's sheet and report,\n"
    "                 DIR/level-1-all.IN_FM.txt, DIR/level-2-SRC_NZ.OUT_M.XLS, ...;\n"
    "                 DIR must be new or empty\n"
    "  --force        remove an earlier study's files from DIR first\n"
    "  --png PREFIX   plot each chosen figure against the rays traced, with the\n"
    "                 estimate, into PREFIX-KEY.png; --svg and --pdf write .svg and\n"
    "                 .pdf\n"
    "  --quiet        leave out the warnings of 'illumtrace check'\n"
    "  --color=WHEN   accepted as by every command; converge draws no colour\n"
    "  -h, --help     show this help\n"
    "\n"
    "Under MPI, 'mpirun -n K illumtrace converge ...' shares the variants among\n"
    "the K processes; rank 0 writes the same output as one process. A terminal\n"
    "shows a progress bar; Ctrl-C stops at once and shows the levels traced in\n"
    "full, if two or more.\n"
    "\n"
    "Exit status: 0 every chosen figure's sampling error within the tolerance; 2\n"
    "one above it, or with no estimate; 1 the sheet cannot be read or launches no\n"
    "ray, or a file cannot be written; 64 wrong command line; 130 interrupted.\n";

// The checked command line. The entries of chosen and plots run in parallel: plots[i] holds the
// files for chosen[i], and WriteResults walks both with one index. The pointers in chosen do not
// own their figures.
struct ConvergeRequest {
  std::optional<Rectangle> target;
  std::optional<Cone> cone;
  std::vector<const MeritFigure*> chosen;
  int levels = kDefaultLevels;
  double tolerance = kDefaultTolerance;
  bool json = false;
  std::optional<std::string> folder;
  bool force = false;
  std::vector<std::vector<FigureFile>> plots;  // for each chosen figure
  bool quiet = false;
};

double ParseTolerance(const std::optional<std::string>& text) {
  if (!text)
    return kDefaultTolerance;
  const std::optional<double> value = ParseNumberText<double>(*text);
  // Writing the test as !(value > 0) refuses NaN along with 0 and negative numbers, since every
  // comparison with NaN is false; isfinite then refuses infinity. So 0.01 passes, while 0 and -1
  // end in the usage error.
  if (!value || !(*value > 0) || !std::isfinite(*value))
    throw UsageError("--tolerance takes a share above 0, such as 0.01 for 1 %, not '" + *text +
                     "'");
  return *value;
}

// Checks what can be judged from the command line alone and throws UsageError for a wrong
// combination, before the sheet is read.
ConvergeRequest ParseRequest(const CommandLine& line) {
  ConvergeRequest request;
  request.target = TargetOf(line);
  request.cone = ConeOf(line);
  FigureSources sources;
  sources.target = request.target.has_value();
  sources.cone = request.cone.has_value();
  const std::vector<const MeritFigure*> converging =
      ConvergingFigures(sources.target, sources.cone);
  std::vector<std::string> keys = line.Values("--figure");
  // Without --figure one figure is judged, and which one depends on whether there is a target:
  // target.efficiency needs the rectangle, ratio does not.
  if (keys.empty())
    keys.push_back(request.target ? "target.efficiency" : "ratio");
  for (const std::string& key : keys) {
    // The figure is bound by reference and then compared and stored by address. A copy would never
    // match an entry of converging, and its address would not outlive the loop.
    const MeritFigure& figure = MeritFigureNamed(key, sources);
    // A figure missing from converging is refused for one of two reasons, and Converges tells
    // which: true means the sampling does not change it, false that it grows with the rays
    // launched.
    if (std::find(converging.begin(), converging.end(), &figure) == converging.end())
      throw UsageError(key + (Converges(figure)
                                  ? " is a figure of the train's geometry, which the sampling "
                                    "does not change"
                                  : " counts ray weight, which grows with the rays launched: it "
                                    "has no converged value"));
    // A key given twice is kept once, in the place of its first mention, so "--figure ratio
    // --figure ratio" gives one result and one set of plots.
    if (std::find(request.chosen.begin(), request.chosen.end(), &figure) == request.chosen.end())
      request.chosen.push_back(&figure);
  }
  // Two levels are the least allowed because the estimate rests on the change from one level to
  // the next; WriteResults gives up below two for the same reason.
  request.levels = line.WholeNumber("--levels", kDefaultLevels, 2, kMostLevels);
  request.tolerance = ParseTolerance(line.Value("--tolerance"));
  request.json = line.Has(kJsonOption);
  request.folder = line.Value("-o");
  request.force = line.Has("--force");
  if (request.force && !request.folder)
    throw UsageError("--force needs -o DIR");
  // The plot files are named after the list of figures is final, with one entry for each figure in
  // the same order, which keeps the two lists in step.
  for (const MeritFigure* figure : request.chosen)
    request.plots.push_back(FigureFilesFor(line, figure->key));
  request.quiet = line.Has("--quiet");
  return request;
}

// Rank 0, once every rank has finished: the text or JSON, the files and plots.
int WriteResults(const std::string& sheetPath, const ConvergeRequest& request,
                 const ConvergencePlan& plan, const std::vector<std::optional<std::string>>& reports,
                 const std::vector<std::optional<VariantMeasures>>& measures) {
  // Counts the reports up to the first gap, not all that have arrived. If variants 0, 1 and 3 are
  // there, traced is 2 and variant 3 is left out of the figures and files. Below this index a
  // report can be dereferenced without a test.
  size_t traced = 0;
  while (traced < reports.size() && reports[traced]) ++traced;
  // An interruption is recognised by a missing report and not by the signal, so a study whose
  // reports all arrived counts as complete even if Ctrl-C came at the end.
  const bool interrupted = traced < reports.size();
  // The study keeps a pointer to the plan, which therefore has to outlive it. Its list of figures
  // starts empty and is filled below.
  ConvergenceStudy study{sheetPath, request.target, &plan, plan.LevelsWithin(traced),
                         request.tolerance, {}, request.chosen};
  // With --json this sentence would spoil the output, so there the interruption is passed to the
  // JSON writers instead.
  if (interrupted && !request.json)
    std::cout << "Partial: interrupted with " << traced << " of " << reports.size()
              << " variants traced, " << study.levels << " levels in full.\n\n";
  // One level shows no change to extrapolate from, so the study ends here, before any sheet,
  // report, table or plot is written.
  if (study.levels < 2) {
    if (request.json)
      std::cout << "{\"interrupted\": true, \"levels\": " << study.levels << "}\n";
    return kExitInterrupted;
  }
  std::vector<ReportFigures> figures;
  // The figures keep the variants' order, so figures[i] belongs to plan.variants[i]. A variant
  // with no measures of its own gets an empty TracedMeasures.
  for (size_t index = 0; index < traced; ++index)
    figures.push_back(FiguresOfReportBytes(
        *reports[index], request.target, measures[index] ? measures[index]->View() : TracedMeasures{}));
  // Every converging figure is computed, not just the chosen ones. The list is built from the same
  // two conditions as in ParseRequest, so each chosen figure is found again by study.Of.
  for (const MeritFigure* figure :
       ConvergingFigures(request.target.has_value(), request.cone.has_value()))
    study.figures.push_back(ConvergeFigure(plan, study.levels, figures, *figure));
  std::vector<std::string> files;
  if (request.folder) {
    const fs::path folder(*request.folder);
    // The loop runs to traced and not to the last full level, so the variants traced of an
    // unfinished level are saved too.
    for (size_t index = 0; index < traced; ++index) {
      const std::string stem = (folder / plan.variants[index].Stem()).string();
      WriteFileBytes(stem + ".IN_FM.txt", plan.variants[index].sampled.sheet, "variant sheet");
      WriteFileBytes(stem + ".OUT_M.XLS", *reports[index], "variant report");
    }
    // The table enters files before any plot does, because the text output below prints
    // files.front() as the table's path.
    const std::string table = (folder / "convergence.csv").string();
    WriteFileBytes(table, ConvergenceCsv(study, figures), "table");
    files.push_back(table);
  }
  for (size_t chosen = 0; chosen < request.chosen.size(); ++chosen) {
    for (const FigureFile& plot : request.plots[chosen]) {
      WriteConvergencePlot(plot, study, study.Of(*request.chosen[chosen]));
      files.push_back(plot.path);
    }
  }
  // The output comes after the files are written, so the paths it lists are those of files whose
  // writing has already returned.
  if (request.json) {
    std::cout << ConvergenceJson(study, interrupted, files);
  } else {
    WriteConvergenceText(std::cout, study);
    if (request.folder)
      std::cout << "\nTable: " << files.front() << "\nSheets and reports: "
                << (fs::path(*request.folder) / "level-N").string()
                << ".IN_FM.txt and .OUT_M.XLS\n";
    for (const auto& plots : request.plots) {
      for (const FigureFile& plot : plots) std::cout << "Plot: " << plot.path << "\n";
    }
  }
  // An interruption outranks the tolerance: a partial study returns its own status even when the
  // chosen figures would pass.
  if (interrupted)
    return kExitInterrupted;
  // One chosen figure outside the tolerance settles the status; the figures that were not chosen
  // have no say in it.
  for (const MeritFigure* figure : request.chosen) {
    if (!study.WithinTolerance(study.Of(*figure)))
      return kExitAboveTolerance;
  }
  return kExitSuccess;
}

// Runs on every rank. The ranks have to go through the shared steps in the same order, so a new
// early return before the tracing must be taken by all of them together, or the others are left
// waiting.
int Converge(const std::string& sheetPath, const ConvergeRequest& request, SweepRanks& ranks) {
  // Rank 0 reads the sheet, so the other machines of a job need none.
  const std::optional<std::string> sheet = ShareSheetOfLeader(sheetPath, ranks);
  if (!sheet)
    return kExitSuccess;  // rank 0 says why, and its status is the job's

  // The tracer is optional so that it can be built inside the preparation below, where a failure
  // is handled like that of the other steps. Once the preparation has succeeded it holds a value,
  // and the code after it dereferences it untested.
  std::optional<VariantTracer> tracer;
  ConvergencePlan plan;
  std::vector<std::string> warnings;
  // Reading, planning and the checks of the output paths share one callback, so that a failure in
  // any of them ends the study on one result, before a variant is traced.
  if (!PrepareEveryRank(ranks, "convergence study", [&] {
        tracer.emplace(ranks.Threads(), request.cone);
        const SheetReading reading = ReadSheetFromBytes(*sheet);
        plan = PlanConvergence(*sheet, *reading.model, request.levels);
        warnings = VariedSheetWarnings(reading, {}, request.target, request.quiet);
        // Rank 0 writes the files, so it alone prepares the folder and tries the plot paths. Doing
        // it now reports a bad path before the tracing instead of after it.
        if (ranks.Leads()) {
          if (request.folder)
            PrepareConvergeFolder(*request.folder, request.force);
          for (const auto& plots : request.plots) {
            for (const FigureFile& plot : plots) CheckOutputFile(plot.path, "figure");
          }
        }
      }))
    return kExitSuccess;  // rank 0 says why, and its status is the job's

  // A single process interrupted during the preparation has nothing to show yet, so it stops here
  // rather than start tracing.
  if (ranks.Count() == 1 && CaughtInterrupt() != 0)
    throw Interrupted();
  // An entry stays empty until its variant's report arrives; WriteResults reads an empty one as
  // the point where the study was cut off.
  std::vector<std::optional<std::string>> reports(plan.variants.size());
  // The cone's light of the variants traced here (under MPI none has a cone).
  std::vector<std::optional<VariantMeasures>> measures(plan.variants.size());
  if (ranks.Leads()) {
    if (const std::string binding = ranks.BindingWarning(); !binding.empty())
      warnings.push_back(binding);
    // The warnings go to standard error, which leaves standard output to the result, so that with
    // --json it holds JSON alone.
    WriteWarnings(std::cerr, warnings);
    if (!request.json) {
      // The heading needs a study object before anything is traced, hence 0 levels and no figures.
      // The flush shows it before the tracing, which may take long.
      ConvergenceStudy heading{sheetPath, request.target, &plan, 0, request.tolerance, {}, {}};
      WriteConvergenceHeading(std::cout, heading);
      std::cout.flush();
    }
  }
  // mpirun answers Ctrl-C by ending every rank within seconds, but passes
  // SIGUSR1 on to them: that stops the job as Ctrl-C stops one process.
  if (ranks.Count() > 1)
    CatchAsInterrupt(SIGUSR1);
  try {
    // The status line lives inside the try block, so it is destroyed before an error is reported
    // or the results are written.
    StatusLine progress(stderr, ranks.Count() > 1);
    // TraceVariants asks for a sheet by the variant's number and hands each report back with the
    // same number, so the order in which reports arrive does not matter. The callbacks hold
    // references to plan, reports and measures, which stay alive beyond the call.
    TraceVariants({static_cast<int64_t>(plan.variants.size()),
                   [&plan](int64_t variant) { return plan.variants[variant].sampled.sheet; },
                   [&](int64_t variant, const std::string& report, bool tracedHere) {
                     reports[variant] = report;
                     // The measures come from this process's own tracer, so they are taken where
                     // the variant was traced here. For the others the entry stays empty.
                     if (tracedHere)
                       measures[variant].emplace(
                           MeasureVariant(*tracer, plan.variants[variant].sampled.sheet, false));
                   }},
                  ranks, *tracer,
                  [&progress](int64_t received, int64_t count, double secondsLeft, bool now) {
                    progress.Show(SweepProgress(received, count, secondsLeft), now);
                  });
  } catch (const CommandError& error) {
    // In a single process the error can go up to the caller, and the bare throw keeps its type.
    // With several ranks the others would go on waiting for this one, so the message is printed
    // here and the whole job is ended.
    if (ranks.Count() == 1)
      throw;
    std::cerr << "illumtrace converge: " << error.what() << "\n";
    ranks.Abort(kExitFailure);
  }
  // The other ranks are done once the tracing ends. They drop a caught interrupt and report
  // success, since the job's status is to come from rank 0.
  if (!ranks.Leads()) {
    ForgetInterrupt();
    return kExitSuccess;
  }
  return WriteResults(sheetPath, request, plan, reports, measures);
}

int RunConverge(const std::string& sheetPath, const CommandLine& line) {
  return RunOnRanks(line, ParseRequest,
                    [&sheetPath](const ConvergeRequest& request, SweepRanks& ranks) {
                      // The cone excludes several ranks, so a study with a cone has its variants
                      // traced in this process, where their measures can be taken. Rank 0 alone
                      // throws, which gives the message once; the others return the same usage
                      // status quietly.
                      if (request.cone && ranks.Count() > 1) {
                        if (ranks.Leads())
                          throw UsageError(
                              "the cone's figures are measured in one process: converge with "
                              "--cone without mpirun");
                        return kExitUsage;  // rank 0 says why
                      }
                      return Converge(sheetPath, request, ranks);
                    });
}

}  // namespace

// kFlags comes after the handler, as in compare, but the number of operands is left out, so the
// record's default applies to the single SHEET.
const Subcommand kConvergeCommand{
    "converge", "SHEET",  "show how far each figure lies from its converged value",
    kHelp,      kOptions, RunConverge,
    kFlags};

}  // namespace illumtrace::cli
