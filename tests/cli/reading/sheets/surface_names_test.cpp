/*
 * Puts raw bytes into column A of an input grid and checks the surface name read from them: the
 * surface's own leading number dropped, the text turned into UTF-8, and control characters made
 * visible.
 */
#include "cli/reading/sheets/surface_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace illumtrace::cli {
namespace {

TEST(SurfaceNames, ReadColumnAAsPrintableUtf8) {
  struct Case {
    const char* name;
    int surface;
    std::string cell;
    std::string expected;
  };
  // The number goes only when it equals the surface and stands alone: for surface 6, "16
  // Condenser" and "6x Lens" stay whole. The last case holds 77 letters and two bytes of a
  // three-byte character, and both of those bytes must go.
  const Case cases[] = {
      {"a plain name", 6, "Condenser front", "Condenser front"},
      {"the surface's own number left out", 6, "6 Condenser front", "Condenser front"},
      {"and the spaces around", 6, "  6   Condenser front  ", "Condenser front"},
      {"only the number", 6, "6", ""},
      {"another number kept", 6, "16 Condenser", "16 Condenser"},
      {"a number that runs on kept", 6, "6x Lens", "6x Lens"},
      {"blank", 3, "", ""},
      {"UTF-8 kept", 2, "Kondensor f\xC3\xBCr 2 \xE2\x86\x92",
       "Kondensor f\xC3\xBCr 2 \xE2\x86\x92"},
      // "集光" (condenser) in Shift-JIS, as a Japanese spreadsheet saves it.
      {"Shift-JIS read as such", 1, "\x8F\x57\x8C\xF5", "\xE9\x9B\x86\xE5\x85\x89"},
      {"neither: bytes above 127 shown as ?", 1, "Lens \xFF\xFE", "Lens ??"},
      {"control characters written out", 1, "Lens\x1B[31m red\x07", "Lens\\x1b[31m red\\x07"},
      {"a UTF-8 character cut at the cell's end", 1, std::string(77, 'a') + "\xE2\x86",
       std::string(77, 'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto grid = std::make_unique<InputGrid>();
    // Rows count from the source row, which is surface 0. Copying at most kCellBytes - 1 bytes
    // leaves room for the terminator.
    std::strncpy(grid->cell[kSourceRow + c.surface][0], c.cell.c_str(), kCellBytes - 1);
    EXPECT_EQ(SurfaceName(*grid, c.surface), c.expected);
  }
}

}  // namespace
}  // namespace illumtrace::cli
