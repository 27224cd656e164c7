/*
 * Turns the --surface and --bin options into a sheet whose trace ends at the chosen surface.
 * SurfaceCutOf reads the options before any sheet is known, so it checks K only against
 * kMaxSurfaces; SheetCutAfter checks it against the sheet's own NSURF. The sheet is edited as
 * text, one cell after another.
 */
#include "cli/reading/variants/surface_cut.h"

#include <cmath>

#include "cli/reading/sheets/sheet_reading.h"
#include "cli/reading/variants/cell_edit.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/number_text.h"
#include "input/cell_map.h"

namespace illumtrace::cli {

namespace {

// The name must be one that FindParameterCell finds, as the result is dereferenced at once. The
// number is written in the conversion of its own cell.
void SetParameter(std::string& sheet, const char* name, double value) {
  const ParameterCell& cell = *FindParameterCell(name);
  sheet = ReplaceCellText(sheet, cell.row, cell.column, CellValueText(value, cell.conversion));
}

}  // namespace

std::optional<SurfaceCut> SurfaceCutOf(const CommandLine& line) {
  const std::optional<std::string> bin = line.Value(kBinOption);
  if (!line.Value(kSurfaceOption)) {
    if (bin)
      throw UsageError("--bin MM needs --surface K");
    return std::nullopt;
  }
  SurfaceCut cut;
  cut.surface = line.WholeNumber(kSurfaceOption, 0, 1, kMaxSurfaces);
  if (bin) {
    const std::optional<double> size = ParseNumberText<double>(*bin);
    if (!size || !std::isfinite(*size) || !(*size > 0))
      throw UsageError("--bin '" + *bin + "': expected the cell size of IXY in mm, above 0");
    cut.binXY = *size;
  }
  return cut;
}

std::string SheetCutAfter(const std::string& sheet, const SimulationModel& m,
                          const SurfaceCut& cut) {
  // K equal to NSURF passes: a sheet of 6 surfaces takes 1 to 6, and 6 leaves the train whole.
  if (cut.surface > m.NSURF)
    throw CommandError("--surface " + std::to_string(cut.surface) + ": the sheet has " +
                       std::to_string(m.NSURF) + (m.NSURF == 1 ? " surface" : " surfaces") +
                       " (NSURF)");
  std::string variant = sheet;
  SetParameter(variant, "NSURF", cut.surface);
  if (cut.binXY)
    SetParameter(variant, "BIN_XY", *cut.binXY);
  return variant;
}

std::string SheetCutAfter(const std::string& sheet, const SurfaceCut& cut) {
  return SheetCutAfter(sheet, *ReadSheetFromBytes(sheet).model, cut);
}

std::string CutReportName(const SurfaceCut& cut) {
  return "OUT_M-surface-" + std::to_string(cut.surface) + ".XLS";
}

}  // namespace illumtrace::cli
