#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/reading/merit/cone.h"
#include "cli/reading/variants/kept_rays.h"
#include "model/simulation_model.h"
#include "run/trace_launch_points.h"
#include "run/tracer_team.h"

namespace illumtrace::cli {

// The most memory that the rays kept for a set of variants may take: 1 GiB.
inline constexpr double kKeptRaysBound = 1024.0 * 1024 * 1024;

// Traces sheets one after another in this process with the server's own run,
// each giving the report the server writes for it, byte for byte. The threads
// start once, for the first sheet, and trace every later one; the sheets and
// reports pass through a scratch folder of its own, removed at the end.
//
// Variants that change nothing before some surface may share what comes before
// it (ShareRaysOf): the first of them traced keeps every ray on the last surface
// that none of them changes, and each traces on from there. Their reports stay
// those of their full runs, byte for byte.
class VariantTracer {
 public:
  // Throws CommandError when the scratch folder cannot be made. With a cone,
  // each run measures the light inside it as it adds its rays.
  explicit VariantTracer(unsigned threads, std::optional<Cone> cone = std::nullopt);
  ~VariantTracer();
  VariantTracer(const VariantTracer&) = delete;
  VariantTracer& operator=(const VariantTracer&) = delete;

  // The report's bytes for the sheet's bytes; nothing when an interrupt stopped
  // the run, at its next block. onLaunchPointDone is called as the run calls it.
  // Throws CommandError when the scratch folder or the run fails.
  std::optional<std::string> Trace(const std::string& sheet,
                                   const LaunchPointDone& onLaunchPointDone = {});

  // Traces the sheets in turn and hands each report to onReport, in order, as
  // Trace gives it; onReport returns whether to go on. The sheets that trace on
  // from kept rays are overlapped: the threads go on with the next sheet's rays
  // while the last ones of a sheet are added and its report is taken.
  // onLaunchPointDone(index, done, total) is called as the run calls it. False
  // when an interrupt stopped a sheet, the reports before it handed on; throws
  // CommandError as Trace does.
  using ReportInTurn = std::function<bool(size_t index, const std::string& report)>;
  using ProgressInTurn = std::function<void(size_t index, int64_t done, int64_t total)>;
  bool TraceInTurn(const std::vector<std::string>& sheets, const ReportInTurn& onReport,
                   const ProgressInTurn& onLaunchPointDone = {});

  // Declares the variants to come by sheets that between them change every cell
  // that any of them changes (the sheet as given and a variant of each cell's
  // value will do): from now on, every traced sheet that changes nothing up to
  // the last surface that these all trace alike traces on from rays kept there,
  // which the first such sheet traced keeps, once, within kKeptRaysBound. Any
  // other sheet is traced whole. Returns what is kept, for a progress line: "rays
  // kept on surface 7 (31 MB)", or why every variant is traced whole.
  std::string ShareRaysOf(const std::vector<std::string>& sheets);

  // What ShareRaysOf said; empty before it.
  const std::string& SharingNote() const {
    return sharingNote_;
  }

  // The light inside the cone of the sheet traced last; null without a cone.
  const ConeLight* LastConeLight() const {
    return coneLight_.get();
  }

 private:
  // A path in the scratch folder.
  std::string PathOf(const char* name) const;
  // Reads the sheet of that name in the scratch folder into the model as a run
  // does.
  void PrepareSheet(SimulationModel& m, const char* name);
  // Whether the prepared model may trace on from the kept rays, or from those
  // that it would keep.
  bool SharesWithKept(const SimulationModel& m) const;
  // Whether the sheet written in the scratch folder, prepared into model_, may
  // trace on from the kept rays; keeps them first if none are (and none are
  // after an interrupt while keeping). False also when there is not the memory,
  // and every later sheet is then traced whole.
  bool SharesKeptRays();
  // The sheets from `first` on that share the kept rays, the first prepared in
  // model_, traced on from them in turn; the number traced.
  int64_t TraceOnFromKeptRays(const std::vector<std::string>& sheets, size_t first,
                              const ReportInTurn& onReport,
                              const ProgressInTurn& onLaunchPointDone);
  // The sheet written in the scratch folder traced whole with the server's run.
  std::optional<std::string> TraceWhole(const LaunchPointDone& onLaunchPointDone);

  std::string folder_;
  TracerTeam team_;
  std::unique_ptr<SimulationModel> model_ = std::make_unique<SimulationModel>();
  // The declared variants' first sheet, the surface up to which they all trace
  // alike (0: none), and the rays kept there.
  std::unique_ptr<SimulationModel> reference_;
  int sharedSurface_ = 0;
  std::optional<KeptRays> kept_;
  std::string sharingNote_;
  std::optional<Cone> cone_;
  std::unique_ptr<ConeLight> coneLight_;
};

}  // namespace illumtrace::cli
