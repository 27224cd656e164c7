/*
 * Feeds arbitrary bytes to the sheet reader and to whole simulation runs, and returns an empty
 * string when the checks hold or a sentence naming the first that failed. Both entry points write
 * their input to a scratch folder, because the code under test reads sheets by path. One reads the
 * same sheet with and without CRs and compares the results. The other caps the cells that set the
 * size of a run, writes the grid back as text, and compares the reports of a run on one thread and
 * a run on three.
 */
#include "fuzz/fuzz_harness.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "input/read_input_sheet.h"
#include "input/sheet_numbers.h"
#include "run/run_simulation.h"
#include "support/scratch_folder.h"

namespace illumtrace {

namespace {

namespace fs = std::filesystem;

// A folder of this process's own for the sheet and the report, removed at exit.
const fs::path& ScratchPath() {
  // Created on the first call and shared by every later input, so each input overwrites the files
  // of the one before.
  static const ScratchFolder folder;
  return folder.path();
}

fs::path WriteInput(const std::string& name, const void* data, size_t size) {
  const fs::path path = ScratchPath() / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

std::unique_ptr<InputGrid> ReadGrid(const fs::path& sheet) {
  auto grid = std::make_unique<InputGrid>();
  ReadSheetGrid(sheet.c_str(), *grid);
  return grid;
}

std::unique_ptr<SimulationModel> ReadModel(const fs::path& sheet) {
  auto m = std::make_unique<SimulationModel>();
  ReadInputSheet(*m, sheet.c_str());
  return m;
}

// Compares representations, not values: equal NaN bits match, while 0.0 and -0.0 differ.
template <typename T>
bool SameBytes(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The grid as sheet text that reads back into the same grid: cells never hold a
// TAB, LF or CR, and a cell's text ends at its first zero byte.
std::string GridText(const InputGrid& grid) {
  std::string text;
  for (int row = 0; row < kSheetRows; ++row) {
    for (int column = 0; column < kSheetColumns; ++column) {
      if (column > 0)
        text += '\t';
      text += grid.cell[row][column];
    }
    text += '\n';
  }
  return text;
}

// Puts the integer cell's value within [least, most].
void CapCell(InputGrid& grid, const char* name, int32_t least, int32_t most) {
  const ParameterCell& cell = *FindParameterCell(name);
  char* text = grid.cell[cell.row][cell.column];
  const int32_t value = std::clamp(ReadSheetInteger(text), least, most);
  std::snprintf(text, kCellBytes, "%d", value);
}

}  // namespace

std::string FuzzSheetReader(const uint8_t* data, size_t size) {
  const fs::path sheet = WriteInput("sheet.txt", data, size);
  const auto grid = ReadGrid(sheet);
  for (int row = 0; row < kSheetRows; ++row) {
    for (int column = 0; column < kSheetColumns; ++column) {
      if (std::memchr(grid->cell[row][column], '\0', kCellBytes) == nullptr)
        return "a cell's text runs past its 79 bytes";
    }
  }
  const auto m = ReadModel(sheet);
  if (m->NSURF > kMaxSurfaces || m->NSET > kMaxIndexColumns)
    return "a count above its cap";

  std::string withoutCr(reinterpret_cast<const char*>(data), size);
  std::erase(withoutCr, '\r');
  const fs::path lfSheet = WriteInput("sheet-lf.txt", withoutCr.data(), withoutCr.size());
  if (!SameBytes(*grid, *ReadGrid(lfSheet)) || !SameBytes(*m, *ReadModel(lfSheet)))
    return "the sheet reads differently without its CRs";
  return "";
}

std::string FuzzShortRun(const uint8_t* data, size_t size) {
  const auto grid = ReadGrid(WriteInput("input.txt", data, size));
  CapCell(*grid, "SRC_NZ", INT32_MIN, 2);
  CapCell(*grid, "SRC_NPHI", INT32_MIN, 2);
  CapCell(*grid, "NSET", INT32_MIN, 2);
  CapCell(*grid, "FAN_NTH", INT32_MIN, 4);
  // Capped on both sides because a ring's size follows the magnitude of the density: 4 polar steps
  // give 5 rings of at most 16 directions, 80 in all.
  CapCell(*grid, "FAN_DENS", -16, 16);
  const std::string text = GridText(*grid);
  const fs::path sheet = WriteInput(kInputSheetName, text.data(), text.size());
  const fs::path report = ScratchPath() / kReportName;

  const auto m = std::make_unique<SimulationModel>();
  RunOptions oneThread;
  oneThread.threads = 1;
  if (RunSimulation(*m, sheet.c_str(), report.c_str(), oneThread) != RunStatus::kCompleted)
    return "the run on one thread did not complete";
  // Copied out before the second run, which writes to the same path. That run also reuses the
  // model, so state left by the first that reached the report would show as a difference.
  const std::string oneThreadReport = FileBytes(report);
  if (std::count(oneThreadReport.begin(), oneThreadReport.end(), '\n') != kReportLines)
    return "the report does not have its 132 lines";

  // Static, so one team serves all inputs of the process.
  static TracerTeam team(3);
  RunOptions onTeam;
  onTeam.team = &team;
  if (RunSimulation(*m, sheet.c_str(), report.c_str(), onTeam) != RunStatus::kCompleted)
    return "the run on three threads did not complete";
  if (FileBytes(report) != oneThreadReport)
    return "the report on three threads differs from the one on one thread";
  return "";
}

}  // namespace illumtrace
