#pragma once

// The light on any surface of the train: the sheet cut after surface K, so that
// the server's own code traces the train up to and including K and bins the
// rays there, on the sheet's 41 x 41 cells of BIN_XY or cells of a given size.
// Made as a variant sheet, with the variants' cell edit: NSURF = K, and BIN_XY
// when given, every other byte as it was.

#include <optional>
#include <string>
#include <string_view>

#include "cli/shared/command_line.h"
#include "model/simulation_model.h"

namespace illumtrace::cli {

inline constexpr std::string_view kSurfaceOption = "--surface";
inline constexpr std::string_view kBinOption = "--bin";

struct SurfaceCut {
  int surface = 0;              // K, from 1
  std::optional<double> binXY;  // mm; the sheet's own when none
};

// The cut the command line asks for with --surface K and --bin MM; --bin
// without --surface is refused. Throws UsageError.
std::optional<SurfaceCut> SurfaceCutOf(const CommandLine& line);

// The variant sheet of the cut, from the sheet's bytes and the model they were
// read into. Throws CommandError for a K beyond the sheet's NSURF.
std::string SheetCutAfter(const std::string& sheet, const SimulationModel& m,
                          const SurfaceCut& cut);
// The same from the sheet's bytes alone, read here as the server reads them.
std::string SheetCutAfter(const std::string& sheet, const SurfaceCut& cut);

// "OUT_M-surface-4.XLS": the report of the cut beside the sheet's own.
std::string CutReportName(const SurfaceCut& cut);

}  // namespace illumtrace::cli
