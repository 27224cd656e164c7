#include "cli/presenting/pictures/figure_file.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <cmath>
#include <memory>

#include "cli/shared/exit_status.h"

namespace illumtrace::cli {

namespace {

struct FormatOption {
  std::string_view option;
  FigureFormat format;
  const char* extension;
};

constexpr FormatOption kFormats[] = {
    {"--png", FigureFormat::kPng, ".png"},
    {"--svg", FigureFormat::kSvg, ".svg"},
    {"--pdf", FigureFormat::kPdf, ".pdf"},
};

struct SurfaceRelease {
  void operator()(cairo_surface_t* surface) const {
    cairo_surface_destroy(surface);
  }
};
struct ContextRelease {
  void operator()(cairo_t* context) const {
    cairo_destroy(context);
  }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using Context = std::unique_ptr<cairo_t, ContextRelease>;

Surface OpenSurface(const FigureFile& file, double width, double height) {
  switch (file.format) {
    case FigureFormat::kPng:
      return Surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                                static_cast<int>(std::ceil(width)),
                                                static_cast<int>(std::ceil(height))));
    case FigureFormat::kSvg:
      return Surface(cairo_svg_surface_create(file.path.c_str(), width, height));
    case FigureFormat::kPdf:
      return Surface(cairo_pdf_surface_create(file.path.c_str(), width, height));
  }
  return nullptr;
}

[[noreturn]] void Fail(const FigureFile& file, cairo_status_t status) {
  throw CommandError("cannot write the figure " + file.path + ": " +
                     cairo_status_to_string(status));
}

}  // namespace

std::vector<FigureFile> FigureFilesFor(const CommandLine& line, std::string_view name) {
  std::vector<FigureFile> files;
  for (const FormatOption& format : kFormats) {
    if (const auto prefix = line.Value(format.option))
      files.push_back({*prefix + "-" + std::string(name) + format.extension, format.format});
  }
  return files;
}

void WriteFigure(const FigureFile& file, double width, double height,
                 const std::function<void(cairo_t*)>& draw) {
  const Surface surface = OpenSurface(file, width, height);
  if (const cairo_status_t status = cairo_surface_status(surface.get()); status)
    Fail(file, status);
  {
    const Context context(cairo_create(surface.get()));
    cairo_set_source_rgb(context.get(), 1, 1, 1);
    cairo_paint(context.get());
    draw(context.get());
    if (const cairo_status_t status = cairo_status(context.get()); status)
      Fail(file, status);
  }
  if (file.format == FigureFormat::kPng) {
    if (const cairo_status_t status = cairo_surface_write_to_png(surface.get(), file.path.c_str());
        status)
      Fail(file, status);
  }
  // SVG and PDF are written out when the surface is finished.
  cairo_surface_finish(surface.get());
  if (const cairo_status_t status = cairo_surface_status(surface.get()); status)
    Fail(file, status);
}

void MeasureOnScratch(const std::function<void(cairo_t*)>& measure) {
  const Surface scratch(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
  const Context context(cairo_create(scratch.get()));
  measure(context.get());
}

}  // namespace illumtrace::cli
