#pragma once

#include <cairo.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/shared/command_line.h"
#include "cli/shared/output_paths.h"

namespace illumtrace::cli {

// Figures are drawn once, through Cairo, onto whichever file the command line
// asks for: --png PREFIX, --svg PREFIX and --pdf PREFIX each write PREFIX-NAME
// with their own extension.

enum class FigureFormat { kPng, kSvg, kPdf };

struct FigureFile {
  std::string path;
  FigureFormat format;
};

// The files the command line asks for of the figure named `name` ("IXY"), in the
// order --png, --svg, --pdf; none when no figure option is given.
std::vector<FigureFile> FigureFilesFor(const CommandLine& line, std::string_view name);

// A figure ready to be drawn: its size (pixels in a PNG, points in SVG and
// PDF) and what paints it on a white page of that size. The same drawing goes
// into a figure's own file and onto a page of the review document.
struct FigureDrawing {
  double width = 0;
  double height = 0;
  std::function<void(cairo_t*)> draw;
};

// Draws the figure onto the file. Throws CommandError when the file cannot be
// written.
void WriteFigure(const FigureFile& file, const FigureDrawing& drawing);

// Cairo's write function into a StagedFile given as its closure: a failed
// write ends Cairo's drawing with a write error, and the staged file keeps the
// system's reason.
cairo_status_t AppendToStagedFile(void* staged, const unsigned char* bytes, unsigned int count);

// Gives a PDF surface the same information dictionary whatever the day: no
// creation date, and the tool as its creator, so that the same figure or
// document is the same bytes.
void FixPdfMetadata(cairo_surface_t* surface);

// Calls `measure` with a context that draws nowhere, for measuring text before
// a figure's size is known.
void MeasureOnScratch(const std::function<void(cairo_t*)>& measure);

}  // namespace illumtrace::cli
