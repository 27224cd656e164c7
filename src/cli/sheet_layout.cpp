/*
 * Lists the parameter cells of the input sheet and turns cell positions into spreadsheet names.
 * Each entry joins a position counted from 0 with the way its text is converted, its unit and
 * meaning, and a function that reads the resulting field from a model. Lookup is by name, and
 * CellName builds on ColumnLetters to name a cell for a reader.
 */
#include "cli/sheet_layout.h"

#include <cstring>

namespace illumtrace::cli {

// P_I and P_J share row 12, in columns 2 and 3, which are C13 and D13; NSURF and NSET stand in
// column 1. The size is fixed here and in the header: a missing entry would leave a null name for
// FindParameterCell to compare.
const ParameterCell kParameterCells[14] = {
    {"FAN_TH0", 2, 2, Conversion::kReal, "rad",
     "polar angle of the first ring of the emission fan, from +z",
     [](const SimulationModel& m) -> double { return m.FAN_TH0; }},
    {"FAN_TH1", 3, 2, Conversion::kReal, "rad", "polar angle of the last ring of the fan",
     [](const SimulationModel& m) -> double { return m.FAN_TH1; }},
    {"FAN_DENS", 4, 2, Conversion::kInteger, "",
     "ring density: a ring at polar angle t holds |FAN_DENS sin t| directions",
     [](const SimulationModel& m) -> double { return m.FAN_DENS; }},
    {"FAN_NTH", 5, 2, Conversion::kInteger, "", "polar steps of the fan: rings 0 to FAN_NTH",
     [](const SimulationModel& m) -> double { return m.FAN_NTH; }},
    {"SRC_R", 6, 2, Conversion::kReal, "mm", "radius of the cylindrical source",
     [](const SimulationModel& m) -> double { return m.SRC_R; }},
    {"SRC_L", 7, 2, Conversion::kReal, "mm", "length of the source along z",
     [](const SimulationModel& m) -> double { return m.SRC_L; }},
    {"SRC_NPHI", 8, 2, Conversion::kInteger, "", "launch azimuths around the source, over 6.28 rad",
     [](const SimulationModel& m) -> double { return m.SRC_NPHI; }},
    {"SRC_NZ", 9, 2, Conversion::kInteger, "", "launch positions along the source",
     [](const SimulationModel& m) -> double { return m.SRC_NZ; }},
    {"BIN_XY", 10, 2, Conversion::kReal, "mm", "cell size of IXY (landing position)",
     [](const SimulationModel& m) -> double { return m.BIN_XY; }},
    {"BIN_UV", 11, 2, Conversion::kReal, "rad", "cell size of IUV and IUV_P (direction angles)",
     [](const SimulationModel& m) -> double { return m.BIN_UV; }},
    {"P_I", 12, 2, Conversion::kInteger, "", "x cell of the IXY cell that IUV_P watches",
     [](const SimulationModel& m) -> double { return m.P_I; }},
    {"P_J", 12, 3, Conversion::kInteger, "", "y cell of the IXY cell that IUV_P watches",
     [](const SimulationModel& m) -> double { return m.P_J; }},
    {"NSURF", 14, 1, Conversion::kInteger, "", "surfaces traced after the source row (cap 100)",
     [](const SimulationModel& m) -> double { return m.NSURF; }},
    {"NSET", 15, 1, Conversion::kInteger, "",
     "refractive-index columns, one tracing pass each (cap 20)",
     [](const SimulationModel& m) -> double { return m.NSET; }},
};

const ParameterCell& FindParameterCell(const char* name) {
  for (const ParameterCell& cell : kParameterCells) {
    if (std::strcmp(cell.name, name) == 0)
      return cell;
  }
  // An unknown name gets the first entry, FAN_TH0, so callers must spell the name exactly.
  return kParameterCells[0];
}

std::string ColumnLetters(int column) {
  std::string letters;
  // Letters count from 1 with no zero digit, hence the - 1 in both places: column 27 starts at 28,
  // gives B, goes on with 1, gives A, and ends as AB.
  for (int rest = column + 1; rest > 0; rest = (rest - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (rest - 1) % 26));
  return letters;
}

std::string CellName(int row, int column) {
  return ColumnLetters(column) + std::to_string(row + 1);
}

}  // namespace illumtrace::cli
