#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/simulation_model.h"

namespace illumtrace {

// Where the input sheet holds each value the server reads. Rows and columns count
// from 0 (row 2, column 2 is the spreadsheet's C3). The sheet reader converts the
// cells by this table alone, and the sheet checker describes the sheet from it.

// The sheet's grid: 30 columns by 120 rows of cells of up to 79 bytes.
inline constexpr int kSheetColumns = 30;
inline constexpr int kSheetRows = 120;
inline constexpr int kCellBytes = 80;  // 79 bytes of text and the closing zero

// How a cell's text becomes a value.
enum class Conversion { kInteger, kReal };

// A parameter cell and the field it fills. Exactly one of the two fields is set,
// as the conversion says. A count above its cap is read as the cap.
struct ParameterCell {
  const char* name;
  int row;
  int column;
  Conversion conversion;
  int32_t SimulationModel::*integerField;
  double SimulationModel::*realField;
  int32_t cap;       // 0: no cap
  const char* unit;  // "" for counts and cell numbers
  const char* meaning;
};

// The parameter cells, in the order the reader converts them: rows 2 to 12 of
// column 2 (P_J beside P_I in column 3), then the two counts in column 1.
inline constexpr ParameterCell kParameterCells[] = {
    {"FAN_TH0", 2, 2, Conversion::kReal, nullptr, &SimulationModel::FAN_TH0, 0, "rad",
     "polar angle of the first ring of the emission fan, from +z"},
    {"FAN_TH1", 3, 2, Conversion::kReal, nullptr, &SimulationModel::FAN_TH1, 0, "rad",
     "polar angle of the last ring of the fan"},
    {"FAN_DENS", 4, 2, Conversion::kInteger, &SimulationModel::FAN_DENS, nullptr, 0, "",
     "ring density: a ring at polar angle t holds |FAN_DENS sin t| directions"},
    {"FAN_NTH", 5, 2, Conversion::kInteger, &SimulationModel::FAN_NTH, nullptr, 0, "",
     "polar steps of the fan: rings 0 to FAN_NTH"},
    {"SRC_R", 6, 2, Conversion::kReal, nullptr, &SimulationModel::SRC_R, 0, "mm",
     "radius of the cylindrical source"},
    {"SRC_L", 7, 2, Conversion::kReal, nullptr, &SimulationModel::SRC_L, 0, "mm",
     "length of the source along z"},
    {"SRC_NPHI", 8, 2, Conversion::kInteger, &SimulationModel::SRC_NPHI, nullptr, 0, "",
     "launch azimuths around the source, over 6.28 rad"},
    {"SRC_NZ", 9, 2, Conversion::kInteger, &SimulationModel::SRC_NZ, nullptr, 0, "",
     "launch positions along the source"},
    {"BIN_XY", 10, 2, Conversion::kReal, nullptr, &SimulationModel::BIN_XY, 0, "mm",
     "cell size of IXY (landing position)"},
    {"BIN_UV", 11, 2, Conversion::kReal, nullptr, &SimulationModel::BIN_UV, 0, "rad",
     "cell size of IUV and IUV_P (direction angles)"},
    {"P_I", 12, 2, Conversion::kInteger, &SimulationModel::P_I, nullptr, 0, "",
     "x cell of the IXY cell that IUV_P watches"},
    {"P_J", 12, 3, Conversion::kInteger, &SimulationModel::P_J, nullptr, 0, "",
     "y cell of the IXY cell that IUV_P watches"},
    {"NSURF", 14, 1, Conversion::kInteger, &SimulationModel::NSURF, nullptr, kMaxSurfaces, "",
     "surfaces traced after the source row (cap 100)"},
    {"NSET", 15, 1, Conversion::kInteger, &SimulationModel::NSET, nullptr, kMaxIndexColumns, "",
     "refractive-index columns, one tracing pass each (cap 20)"},
};

// The surface table: row kSourceRow + s holds surface s (s = 0 is the source) for
// s = 0 to NSURF; columns 1 to 7 hold the surface columns below, and columns
// kFirstIndexColumn + k the refractive index behind the surface in pass k, for
// k = 0 to NSET - 1.
inline constexpr int kSourceRow = 19;
inline constexpr int kFirstIndexColumn = 8;

struct SurfaceColumn {
  const char* name;
  int column;
  Conversion conversion;
  int32_t (SimulationModel::*integerField)[kSurfaceRows];
  double (SimulationModel::*realField)[kSurfaceRows];
};

inline constexpr SurfaceColumn kSurfaceColumns[] = {
    {"CURV", 1, Conversion::kReal, nullptr, &SimulationModel::CURV},
    {"DIST", 2, Conversion::kReal, nullptr, &SimulationModel::DIST},
    {"DECX", 3, Conversion::kReal, nullptr, &SimulationModel::DECX},
    {"DECY", 4, Conversion::kReal, nullptr, &SimulationModel::DECY},
    {"STYPE", 5, Conversion::kInteger, &SimulationModel::STYPE, nullptr},
    {"PAR1", 6, Conversion::kReal, nullptr, &SimulationModel::PAR1},
    {"PAR2", 7, Conversion::kReal, nullptr, &SimulationModel::PAR2},
};

// The parameter cell or surface column of the given name; null when there is none.
const ParameterCell* FindParameterCell(std::string_view name);
const SurfaceColumn* FindSurfaceColumn(std::string_view name);

// The value a parameter cell put into the model, as a double.
double ParameterValue(const SimulationModel& m, const ParameterCell& cell);

// The value a surface column put into row s of the surface table, as a double.
double SurfaceValue(const SimulationModel& m, const SurfaceColumn& column, int s);

// The last sheet row the reader converts as a surface row, kSourceRow + NSURF
// (kSourceRow - 1 when NSURF is negative: no surface row), and the last column it
// converts in a surface row, kFirstIndexColumn - 1 + NSET (NSET below 1: no index
// column), for the counts the model holds.
int LastSurfaceRow(const SimulationModel& m);
int LastIndexColumn(const SimulationModel& m);

// How the reader converts the cell (row, column) of a sheet whose counts NSURF and
// NSET the model holds; none for a cell it never converts, which is free for labels.
std::optional<Conversion> CellConversion(const SimulationModel& m, int row, int column);

}  // namespace illumtrace
