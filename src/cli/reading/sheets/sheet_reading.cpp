/*
 * Turns a sheet's bytes into the filled grid, the converted model and the size of the run. The
 * order in ReadSheetFromBytes matters: conversion needs the filled grid, and the ray count needs
 * FAN_N as the fan builder leaves it.
 */
#include "cli/reading/sheets/sheet_reading.h"

#include "cli/reading/sheets/sheet_encoding.h"
#include "cli/shared/file_text.h"
#include "fan/build_direction_fan.h"

namespace illumtrace::cli {

bool SheetReading::FanSaturated() const {
  return model->FAN_N >= kFanCapacity;
}

int SheetReading::LastSurfaceRow() const {
  return illumtrace::LastSurfaceRow(*model);
}

int SheetReading::LastReadColumn() const {
  return LastIndexColumn(*model);
}

std::string ReadSheetBytes(const std::string& path) {
  return ReadFileBytes(path, "sheet", kSheetReadLimit);
}

SheetReading ReadSheet(const std::string& path) {
  return ReadSheetFromBytes(ReadSheetBytes(path));
}

SheetReading ReadSheetFromBytes(std::string_view bytes) {
  SheetReading reading;
  reading.utf16 = FindUtf16Encoding(bytes);
  reading.grid = std::make_unique<InputGrid>();
  reading.overflow = ReadSheetGridNotingOverflow(bytes, *reading.grid);
  reading.model = std::make_unique<SimulationModel>();
  SimulationModel& m = *reading.model;
  m.PI_VALUE = kPiValue;
  ConvertInputSheet(m, *reading.grid);
  BuildDirectionFan(m);
  // Both counts must be positive, or -2 and -3 would give 6 launch points. Widening the first
  // factor makes the multiplication 64-bit.
  reading.launchPoints = m.SRC_NZ > 0 && m.SRC_NPHI > 0 ? int64_t{m.SRC_NZ} * m.SRC_NPHI : 0;
  reading.passes = m.NSET > 0 ? m.NSET : 0;
  reading.rays = static_cast<double>(reading.launchPoints) * reading.passes * m.FAN_N;
  return reading;
}

}  // namespace illumtrace::cli
