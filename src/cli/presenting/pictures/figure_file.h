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

// Draws a figure of width by height (pixels in a PNG, points in SVG and PDF)
// onto the file: `draw` paints on a white page. Throws CommandError when the
// file cannot be written.
void WriteFigure(const FigureFile& file, double width, double height,
                 const std::function<void(cairo_t*)>& draw);

// Calls `measure` with a context that draws nowhere, for measuring text before
// a figure's size is known.
void MeasureOnScratch(const std::function<void(cairo_t*)>& measure);

}  // namespace illumtrace::cli
