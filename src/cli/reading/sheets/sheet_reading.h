#pragma once

// What a sheet makes the server do: the sheet read by the server's own reader and
// cell map, described for a person, and the warnings about what would spoil a run.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/reading/sheets/grid_overflow.h"
#include "cli/shared/file_text.h"
#include "input/read_input_sheet.h"
#include "model/simulation_model.h"

namespace illumtrace::cli {

// An input sheet as the server reads it: the text grid, the model after the
// server's own reader and fan builder, and the counts of what a run would trace;
// with what the grid drops of the file and its encoding when that is UTF-16.
struct SheetReading {
  std::unique_ptr<InputGrid> grid;
  GridOverflow overflow;
  std::optional<std::string> utf16;
  std::unique_ptr<SimulationModel> model;
  int64_t launchPoints = 0;  // SRC_NZ x SRC_NPHI
  int64_t passes = 0;        // NSET, or 0 when it is below 1
  // launch points x passes x FAN_N; a real, since the product of the counts
  // can pass the largest integer
  double rays = 0;

  // The fan builder stops counting at 10000 and writes every later direction
  // over entry 10000, so a fan of FAN_N = 10000 is saturated: all that a larger
  // FAN_DENS or FAN_NTH adds is lost.
  bool FanSaturated() const;
  // The sheet rows that the reader converts as surface rows: 19 to 19 + NSURF.
  int LastSurfaceRow() const;
  // The last column the reader converts in a surface row: 7 + NSET.
  int LastReadColumn() const;
};

// The largest sheet that fits the server's grid: every cell of every row full,
// the cells parted by TABs, each row ended by CR LF.
inline constexpr size_t kLargestGridSheet =
    size_t{kSheetRows} * (size_t{kSheetColumns} * (kCellBytes - 1) + (kSheetColumns - 1) + 2);

// How far the command reads a sheet: the server reads no further than the end
// of the grid's last row, and check looks beyond the grid for numbers it
// drops, so the command reads up to twice the largest sheet that fits it.
inline constexpr ReadLimit kSheetReadLimit{2 * kLargestGridSheet,
                                           "twice the largest sheet that fits the server's grid"};

// The sheet's bytes, from a regular file no larger than kSheetReadLimit.
// Throws CommandError when it cannot be read.
std::string ReadSheetBytes(const std::string& path);

// Reads the sheet at path (ReadSheetBytes). Throws CommandError when it cannot
// be read.
SheetReading ReadSheet(const std::string& path);

// The sheet of these bytes, as the server reads it from a file that holds them.
SheetReading ReadSheetFromBytes(std::string_view bytes);

}  // namespace illumtrace::cli
