#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>

#include "cli/commands/subcommand.h"
#include "cli/presenting/reports/report_json.h"
#include "cli/presenting/reports/report_presentation.h"
#include "cli/presenting/terminal/terminal.h"
#include "cli/presenting/terminal/trace_progress_bar.h"
#include "cli/reading/converge/sampling_error.h"
#include "cli/reading/layout/lens_figures.h"
#include "cli/reading/merit/target.h"
#include "cli/reading/mpi/mpi_job.h"
#include "cli/reading/mpi/ranks_start.h"
#include "cli/reading/mpi/shared_trace.h"
#include "cli/reading/reports/report_figures.h"
#include "cli/reading/reports/result_report.h"
#include "cli/reading/sheets/sheet_reading.h"
#include "cli/reading/sheets/sheet_warnings.h"
#include "cli/reading/variants/surface_cut.h"
#include "cli/reading/variants/variant_tracer.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/interrupts.h"
#include "cli/shared/number_text.h"
#include "cli/shared/output_paths.h"
#include "cli/shared/scratch_registry.h"
#include "cli/shared/staged_file.h"
#include "run/run_simulation.h"

namespace illumtrace::cli {

namespace {

constexpr std::string_view kOptions[] = {
    "-o",        "--png",         "--svg",       "--pdf",        "--threads",
    kTargetOption, kConeOption, kConeDegreesOption, kUnitsOption, kSurfaceOption, kBinOption};
constexpr std::string_view kFlags[] = {kLogOption, "--quiet", kJsonOption, "--sampling-error"};

constexpr const char* kHelp =
    "Usage: illumtrace trace SHEET [-o REPORT] [--target WxH[@X,Y]] [--units WHICH]\n"
    "                        [--cone F# | --cone-deg HALF_ANGLE] [--surface K [--bin MM]]\n"
    "                        [--png|--svg|--pdf PREFIX] [--log] [--threads N]\n"
    "                        [--quiet] [--json] [--sampling-error]\n"
    "\n"
    "Traces an input sheet in this process, with the server's own code, and\n"
    "writes the report the server would write for it, byte for byte. While it\n"
    "traces, standard error shows a progress bar when it is a terminal: launch\n"
    "points done of the total, rays per second and the time left. Then it names\n"
    "the report and shows it as 'illumtrace view' does.\n"
    "\n"
    "The report is written under a temporary name beside REPORT and renamed onto\n"
    "it when complete: a trace that fails or is interrupted (Ctrl-C, SIGTERM,\n"
    "SIGHUP) leaves an existing REPORT as it was, and no temporary file. REPORT\n"
    "and the folder of PREFIX are checked before tracing starts.\n"
    "\n"
    "Options:\n"
    "  -o REPORT       where to write the report (default: OUT_M.XLS here); '-',\n"
    "                  a device or a FIFO takes the report's bytes as they are,\n"
    "                  which are then not shown\n"
    "  --target WxH[@X,Y]  the rectangle on the last surface the light is meant\n"
    "                  for, in mm, centred at X,Y: adds the figures on the target\n"
    "  --cone F#       the projection lens's cone (f/2.4): adds cone.efficiency\n"
    "                  and, with a target, target.cone_efficiency and\n"
    "                  target.cone_share, measured from each ray's position and\n"
    "                  direction as the run adds it; draws the cone on IUV\n"
    "  --cone-deg A    the cone by its half-angle A in degrees\n"
    "  --surface K     trace the train up to and including surface K and bin the\n"
    "                  rays there (the sheet with NSURF = K), into its own report\n"
    "                  (default OUT_M-surface-K.XLS); on a lens array, IXY shows\n"
    "                  the lenslets' edges and array.fill the share of lenslets lit\n"
    "  --bin MM        with --surface, the cell size of IXY there (default BIN_XY)\n"
    "  --units WHICH   IXY's values on the maps: share (default), relative or\n"
    "                  report, as 'illumtrace view' takes them\n"
    "  --png PREFIX    also write the figures PREFIX-IXY.png, PREFIX-IUV.png and\n"
    "                  PREFIX-IUV_P.png, as 'illumtrace view' does\n"
    "  --svg PREFIX    the same figures as SVG\n"
    "  --pdf PREFIX    the same figures as PDF\n"
    "  --log           colour the maps and figures on a log scale\n"
    "  --threads N     trace on N threads (default: one per hardware thread, or\n"
    "                  under mpirun the rank's share of its machine's); the\n"
    "                  report is the same, byte for byte, whatever N\n"
    "  --quiet         leave out the warnings of 'illumtrace check', which are\n"
    "                  otherwise written to standard error before tracing\n"
    "  --json          write one JSON object in place of the text, as 'illumtrace\n"
    "                  view' does\n"
    "  --sampling-error  then trace the sheet again one sampling level finer\n"
    "                  (SRC_NZ, SRC_NPHI and the fan's directions doubled, as\n"
    "                  'illumtrace converge' does) and show every figure with its\n"
    "                  sampling error, twice its change to the finer level (under\n"
    "                  \"sampling_error\" in the JSON); on rank 0 alone under MPI\n"
    "  --color=WHEN    colour the maps: auto (default), always or never\n"
    "  -h, --help      show this help\n"
    "\n"
    "Under MPI, 'mpirun -n K illumtrace trace SHEET' shares the run among the K\n"
    "processes, each tracing on its share of its machine's cores; rank 0 reads\n"
    "the sheet, adds every ray in the order of one process and writes the report,\n"
    "the same, byte for byte, as one process writes it, and draws the progress\n"
    "bar on its standard error once a second, terminal or not. The ranks must\n"
    "compute the same bits: one whose C library gives other results than rank\n"
    "0's is refused before tracing. kill -USR1 to mpirun stops every rank as\n"
    "Ctrl-C stops one process.\n"
    "\n"
    "Exit status: 0 traced; 1 the sheet cannot be read, the report cannot be\n"
    "written or a rank cannot trace as rank 0 does; 64 wrong command line; 130\n"
    "interrupted.\n";

// More threads than this gain nothing and cost a model's memory each.
constexpr int kMostThreads = 1024;

// What the other ranks of a shared run sent for their rays.
void WriteSharing(std::ostream& out, const MpiJob& job, const SharedTraceLead& shared) {
  if (shared.ReceivedRays() == 0)
    return;
  const auto bytes = static_cast<double>(shared.ReceivedBytes());
  const auto rays = static_cast<double>(shared.ReceivedRays());
  out << "Shared among " << job.Count() << " MPI ranks: the others sent "
      << ShortNumber(bytes / rays, 3) << " bytes per traced ray (" << ShortNumber(bytes / 1e6, 3)
      << " MB for " << ShortNumber(rays / 1e6, 3) << " M rays)\n";
}

// Why a shared run ended without its report, when another rank ended it.
void CheckSharedEnd(const SharedRunEnd& end) {
  if (end.kind == SharedRunEnd::kMismatched)
    throw CommandError("rank " + std::to_string(end.process) +
                       " traced other rays than rank 0 computes for its blocks: its tracing "
                       "differs from rank 0's (another build of illumtrace?)");
}

// This process alone, or rank 0 of an MPI job: reads the sheet, traces, writes
// and shows the report.
// What the trace measures beyond the report, and where it cuts the train.
struct TraceRequest {
  unsigned threads = 0;
  std::optional<Cone> cone;
  std::optional<SurfaceCut> cut;
};

int Trace(const std::string& sheetPath, const CommandLine& line, MpiJob& job,
          const TraceRequest& request) {
  const TerminalStyle style = ChooseTerminalStyle(line);
  const bool json = ReportViewOf(line).json;
  const unsigned threads = request.threads;
  const std::string reportPath =
      line.Value("-o").value_or(request.cut ? CutReportName(*request.cut) : kReportName);
  // Rank 0 reads the sheet, so the other machines of a job need none, and every
  // rank reads its bytes.
  std::optional<std::string> sheet = ShareSheetOfLeader(sheetPath, job);
  std::unique_ptr<ConeLight> coneLight;
  std::optional<SheetCopy> copy;
  std::optional<LensletGrid> lenslets;
  PrepareEveryRank(job, "run", [&] {
    if (!line.Has("--quiet"))
      WriteSheetWarnings(std::cerr, sheetPath);
    CheckOutputFile(reportPath, "report");
    CheckOutputPrefixes(line);
    if (request.cut) {
      // The train up to surface K, traced from a copy of its own.
      const SheetReading whole = ReadSheetFromBytes(*sheet);
      sheet = SheetCutAfter(*sheet, *whole.model, *request.cut);
      lenslets = LensletGridOf(*whole.model, request.cut->surface);
    }
    if (request.cut || job.Count() > 1)
      copy.emplace(*sheet);
  });
  std::optional<SharedTraceLead> shared;
  if (job.Count() > 1) {
    shared.emplace(job, std::move(*copy), threads > 0 ? threads : job.Threads());
    if (const std::string binding = job.BindingWarning(); !binding.empty())
      WriteWarnings(std::cerr, {binding});
  }
  bool streamed = false;
  {
    StagedFile report(reportPath, "report");
    streamed = report.IsStream();
    RunStatus status = RunStatus::kCompleted;
    int writeFailure = 0;
    RunOptions options;
    {
      const auto model = std::make_unique<SimulationModel>();
      if (request.cone) {
        coneLight = std::make_unique<ConeLight>(*request.cone, *model);
        options.onRayAdded = [&coneLight](const RayOutcome& ray) { coneLight->Add(ray); };
      }
      TraceProgressBar progress(*model, job.Count() > 1);
      // Without the option, 0: every hardware thread.
      options.threads = threads;
      options.onLaunchPointDone = [&progress](int64_t done, int64_t total) {
        progress.Update(done, total);
      };
      // An interrupt stops the run at its next block.
      options.stop = &InterruptRequested();
      if (shared)
        shared->Share(options);
      const std::string& runSheet =
          shared ? shared->SheetPath() : copy ? copy->path() : sheetPath;
      const std::string& staged = report.path();
      status = RunSimulation(*model, runSheet.c_str(), staged.c_str(), options);
      // The run leaves the system's reason for a report it could not write.
      writeFailure = errno;
    }
    if (shared)
      CheckSharedEnd(shared->RunEnd());
    // An interrupted trace leaves the report as it was, even a complete one.
    if (status == RunStatus::kStopped || CaughtInterrupt() != 0) {
      if (CaughtInterrupt() != 0 || !shared)
        throw Interrupted();
      // Another rank was interrupted, and stopped the run.
      std::cerr << "illumtrace trace: interrupted on rank " << shared->RunEnd().process << "\n";
      return kExitInterrupted;
    }
    if (status == RunStatus::kFailed)
      throw CommandError("cannot write the report " + reportPath + ": " +
                         (writeFailure != 0 ? std::strerror(writeFailure) : "out of memory"));
    report.PutInPlace();
  }
  if (shared) {
    shared->End();
    // Beside a JSON object, or a report on standard output, on standard error.
    WriteSharing(json || streamed ? std::cerr : std::cout, job, *shared);
  }
  // A report written into a stream cannot be read back to be shown.
  if (streamed)
    return kExitSuccess;
  std::optional<SheetSamplingErrors> errors;
  if (line.Has("--sampling-error")) {
    VariantTracer tracer(threads > 0 ? threads : job.Threads(), request.cone);
    // The sheet's own figures are those of the report just written, in its cone.
    const std::optional<Rectangle> target = ReportViewOf(line).target;
    TracedMeasures ownMeasures;
    ownMeasures.cone = coneLight.get();
    errors = TraceSamplingErrors(
        *sheet, FiguresOfReportBytes(ReadReportBytes(reportPath), target, ownMeasures), target,
        tracer);
    // The report is in place; only the sampling error was interrupted.
    if (!errors)
      throw Interrupted();
  }
  if (!json)
    std::cout << "Report: " << reportPath
              << (request.cut ? " (the train up to and including surface " +
                                    std::to_string(request.cut->surface) + ", binned there)"
                              : "")
              << "\n\n";
  // The lens edges at the height of the run's rays, traced once more.
  const LensFigures lenses = MeasureLensFigures(ReadSheetFromBytes(*sheet));
  TracedMeasures measures;
  measures.cone = coneLight.get();
  measures.lenses = &lenses;
  measures.lenslets = lenslets ? &*lenslets : nullptr;
  PresentReport(std::cout, std::cerr, reportPath, line, style, measures,
                errors ? &*errors : nullptr);
  return kExitSuccess;
}

int RunTrace(const std::string& sheetPath, const CommandLine& line) {
  MpiJob job;
  // mpirun answers Ctrl-C by ending every rank within seconds, but passes
  // SIGUSR1 on to them: that stops the run as Ctrl-C stops one process.
  // Its SIGTERM, which ends the job, takes the rank's scratch files along.
  if (job.Count() > 1) {
    CatchAsInterrupt(SIGUSR1);
    RemoveScratchOnTermination();
  }
  TraceRequest request;
  try {
    request.threads = static_cast<unsigned>(line.WholeNumber("--threads", 0, 1, kMostThreads));
    request.cone = ConeOf(line);
    request.cut = SurfaceCutOf(line);
    if ((request.cone || request.cut) && job.Count() > 1)
      throw UsageError(std::string(request.cone ? "the cone's figures" : "--surface") +
                       " are traced in one process: trace without mpirun");
  } catch (const UsageError&) {
    if (job.Leads())
      throw;
    return kExitSuccess;  // rank 0 says why
  }
  if (!job.Leads()) {
    // Rank 0 speaks for the job, an interrupted one too: mpirun ends it with the
    // first status that is not 0.
    FollowSharedTrace(job, request.threads > 0 ? request.threads : job.Threads(),
                      InterruptRequested());
    ForgetInterrupt();
    return kExitSuccess;
  }
  return Trace(sheetPath, line, job, request);
}

}  // namespace

const Subcommand kTraceCommand{
    "trace",  "SHEET", "trace a sheet in this process, with a progress bar", kHelp, kOptions,
    RunTrace, kFlags};

}  // namespace illumtrace::cli
