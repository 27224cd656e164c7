/*
 * Joins the warnings of three finders into one list, the cells' first, then the sampling's and the
 * lens edges'; the latter two read numbers, which a UTF-16 sheet does not yield.
 */
#include "cli/reading/check/check_warnings.h"

#include "cli/reading/converge/sampling_warnings.h"
#include "cli/reading/layout/lens_edge_warnings.h"
#include "cli/reading/sheets/sheet_warnings.h"

namespace illumtrace::cli {

std::vector<std::string> FindCheckWarnings(const SheetReading& sheet) {
  std::vector<std::string> warnings = FindSheetWarnings(sheet);
  if (!sheet.utf16) {
    for (std::string& warning : FindSamplingWarnings(sheet)) warnings.push_back(std::move(warning));
    for (std::string& warning : FindLensEdgeWarnings(sheet)) warnings.push_back(std::move(warning));
  }
  return warnings;
}

}  // namespace illumtrace::cli
