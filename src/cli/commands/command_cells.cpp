/*
 * Prints a table of a sheet's cells on standard output: the sheet is read once, turned into a list
 * of ReadCell records and written row by row. The list is walked twice, first to find the column
 * widths and then to write the rows. Both walks get a value's text from ValueText, so the widths
 * fit what is printed.
 */
#include <algorithm>
#include <iostream>

#include "cli/commands/subcommand.h"
#include "cli/reading/sheets/read_cells.h"
#include "cli/reading/sheets/sheet_reading.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

constexpr const char* kHelp =
    "Usage: illumtrace cells SHEET\n"
    "\n"
    "Lists every cell the server reads for this sheet, in the order its reader\n"
    "converts them: the cell's address as a spreadsheet names it (C23), what the\n"
    "reader takes from it in the words the layout uses (\"DIST of surface 3\n"
    "(Array 1 back) to surface 4\", the surfaces named as column A of their rows\n"
    "names them), its unit and the value the reader takes. A cell not listed is\n"
    "never read for this sheet: it is free for labels. The names are those that\n"
    "sweep --cell and optimize --vary take.\n"
    "\n"
    "Options:\n"
    "  --color=WHEN  accepted as by every command; cells draws no colour\n"
    "  -h, --help    show this help\n"
    "\n"
    "Exit status: 0 listed; 1 the sheet cannot be read; 64 wrong command line.\n";

// The value as the reader takes it: whole numbers in plain digits.
std::string ValueText(const ReadCell& cell) {
  return cell.conversion == Conversion::kInteger ? std::to_string(static_cast<int64_t>(cell.value))
                                                 : ExactNumber(cell.value);
}

// The CommandLine goes unnamed because the handler uses no option; the signature is the one the
// command record takes.
int RunCells(const std::string& sheetPath, const CommandLine&) {
  const SheetReading sheet = ReadSheet(sheetPath);
  const std::vector<ReadCell> cells = CellsReadFor(sheet);
  std::cout << "Cells the server reads from " << sheetPath << " (" << cells.size() << "):\n";
  // The widths start at the lengths of the headings CELL and VALUE. The padding below subtracts
  // unsigned sizes, which would wrap round if a width were less than its heading, as with an empty
  // list.
  size_t nameWidth = 4;
  size_t valueWidth = 5;
  for (const ReadCell& cell : cells) {
    nameWidth = std::max(nameWidth, cell.name.size());
    valueWidth = std::max(valueWidth, ValueText(cell).size());
  }
  std::cout << "  " << std::string("CELL") + std::string(nameWidth - 4 + 2, ' ') << "VALUE"
            << std::string(valueWidth - 5 + 2, ' ') << "MEANING\n";
  // Names are padded on the right and values on the left: with a valueWidth of 5, the value 40
  // gets three more spaces before it, so the values end in one column.
  for (const ReadCell& cell : cells) {
    const std::string value = ValueText(cell);
    // A surface type's words give their unit already.
    const bool unitSaid = cell.unit.empty() || cell.about.find(", " + cell.unit) != std::string::npos;
    std::cout << "  " << cell.name << std::string(nameWidth - cell.name.size() + 2, ' ')
              << std::string(valueWidth - value.size(), ' ') << value << "  " << cell.meaning
              << (cell.about.empty() ? "" : ": " + cell.about)
              << (unitSaid ? "" : ", " + cell.unit) << "\n";
  }
  return kExitSuccess;
}

}  // namespace

const Subcommand kCellsCommand{
    "cells", "SHEET", "list every cell the server reads from a sheet, with its meaning",
    kHelp,   {},      RunCells};

}  // namespace illumtrace::cli
