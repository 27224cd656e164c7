#pragma once

#include <string>

#include "model/simulation_model.h"

namespace illumtrace::cli {

// Where the server's sheet reader finds each value. The reader keeps its cell
// positions to itself; check needs them to look at the raw text of every cell
// that is read, and of the cells beside it, so they stand here once more; the
// sheet layout test holds this copy to the reader.

// How the server converts a cell's text.
enum class Conversion { kInteger, kReal };

// A parameter cell of the input sheet; rows and columns from 0, as the reader counts.
struct ParameterCell {
  const char* name;
  int row;
  int column;
  Conversion conversion;
  const char* unit;  // "" for counts and cell numbers
  const char* meaning;
  double (*value)(const SimulationModel& m);  // the field it fills, after the reader's caps
};

// The fourteen parameter cells, in the order the reader converts them.
extern const ParameterCell kParameterCells[14];

const ParameterCell& FindParameterCell(const char* name);

// The surface table: row 19 + s holds surface s (row 19 the source), columns 1 to
// 7 the surface columns below, columns 8 + k the refractive index of pass k.
inline constexpr int kSourceRow = 19;
inline constexpr int kFirstIndexColumn = 8;

struct SurfaceColumn {
  const char* name;
  int column;
  Conversion conversion;
};

inline constexpr SurfaceColumn kSurfaceColumns[] = {
    {"CURV", 1, Conversion::kReal},     {"DIST", 2, Conversion::kReal},
    {"DECX", 3, Conversion::kReal},     {"DECY", 4, Conversion::kReal},
    {"STYPE", 5, Conversion::kInteger}, {"PAR1", 6, Conversion::kReal},
    {"PAR2", 7, Conversion::kReal},
};

// A cell named as a spreadsheet names it: column letters, then the row from 1
// ((2, 2) is C3).
std::string CellName(int row, int column);

// A column's letters (8 is I).
std::string ColumnLetters(int column);

}  // namespace illumtrace::cli
