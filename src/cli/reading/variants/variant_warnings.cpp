/*
 * Gathers the warnings in a fixed order: the sheet's own, then those of the varied cells in the
 * caller's order, then the target's. The cell and target checks answer with empty text when there
 * is nothing to say, and that is dropped.
 */
#include "cli/reading/variants/variant_warnings.h"

#include "cli/reading/merit/target.h"
#include "cli/reading/sheets/sheet_warnings.h"

namespace illumtrace::cli {

std::vector<std::string> VariedSheetWarnings(const SheetReading& reading,
                                             const std::vector<const VariedCell*>& cells,
                                             const std::optional<Rectangle>& target, bool quiet) {
  std::vector<std::string> warnings;
  // Quiet silences only the sheet's own warnings; those about the varied cells and the target
  // still come.
  if (!quiet)
    warnings = FindSheetWarnings(reading);
  for (const VariedCell* cell : cells) {
    if (const std::string warning = IneffectiveCellWarning(*cell, *reading.model); !warning.empty())
      warnings.push_back(warning);
  }
  if (target) {
    if (const std::string warning = TargetBeyondCellsWarning(*target, reading.model->BIN_XY);
        !warning.empty())
      warnings.push_back(warning);
  }
  return warnings;
}

}  // namespace illumtrace::cli
