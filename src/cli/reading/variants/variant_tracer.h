#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cli/reading/merit/cone.h"
#include "model/simulation_model.h"
#include "run/trace_launch_points.h"
#include "run/tracer_team.h"

namespace illumtrace::cli {

// Traces sheets one after another in this process with the server's own run,
// each giving the report the server writes for it, byte for byte. The threads
// start once, for the first sheet, and trace every later one; the sheets and
// reports pass through a scratch folder of its own, removed at the end.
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

  // The light inside the cone of the sheet traced last; null without a cone.
  const ConeLight* LastConeLight() const {
    return coneLight_.get();
  }

 private:
  // A path in the scratch folder.
  std::string PathOf(const char* name) const;

  std::string folder_;
  TracerTeam team_;
  std::unique_ptr<SimulationModel> model_ = std::make_unique<SimulationModel>();
  std::optional<Cone> cone_;
  std::unique_ptr<ConeLight> coneLight_;
};

}  // namespace illumtrace::cli
