#pragma once

#include "input/read_input_sheet.h"
#include "model/simulation_model.h"
#include "report/write_report.h"

namespace illumtrace {

// One complete job: reads the sheet, builds the fan, clears the accumulators,
// opens the report, traces every launch point of the source (SRC_NZ axial
// positions by SRC_NPHI azimuths) and writes the report last.
void RunSimulation(SimulationModel& m, const char* sheetPath = kInputSheetName,
                   const char* reportPath = kReportName);

}  // namespace illumtrace
