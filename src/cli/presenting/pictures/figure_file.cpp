/*
 * Turns a drawing into PNG, SVG or PDF files at the paths the command line asks for. WriteFigure
 * opens a Cairo surface for the format, paints it white, runs the drawing on it and checks Cairo's
 * status after each stage. SVG and PDF bytes stream into a staged file, while a PNG is held in
 * memory and encoded once drawn. The staged file is put in place last, so a failure on the way
 * throws before that step.
 */
#include "cli/presenting/pictures/figure_file.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <cmath>
#include <memory>

#include "cli/shared/exit_status.h"
#include "cli/shared/staged_file.h"

namespace illumtrace::cli {

namespace {

struct FormatOption {
  std::string_view option;
  FigureFormat format;
  const char* extension;
};

// The order here is the order in which FigureFilesFor lists the files.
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

Surface OpenSurface(const FigureFile& file, StagedFile& staged, double width, double height) {
  switch (file.format) {
    case FigureFormat::kPng:
      // An image surface has whole pixels, so a fractional size is rounded up to keep the
      // drawing's last edge: 500.2 becomes 501.
      return Surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                                static_cast<int>(std::ceil(width)),
                                                static_cast<int>(std::ceil(height))));
    case FigureFormat::kSvg:
      return Surface(
          cairo_svg_surface_create_for_stream(AppendToStagedFile, &staged, width, height));
    case FigureFormat::kPdf: {
      Surface surface(
          cairo_pdf_surface_create_for_stream(AppendToStagedFile, &staged, width, height));
      FixPdfMetadata(surface.get());
      return surface;
    }
  }
  return nullptr;
}

// A failed write is said as the system says it: "No space left on device".
void FailOnStatus(const FigureFile& file, const StagedFile& staged, cairo_status_t status) {
  if (status == CAIRO_STATUS_SUCCESS)
    return;
  const char* appendFailure = staged.AppendFailure();
  throw CommandError("cannot write the figure " + file.path + ": " +
                     (appendFailure != nullptr ? appendFailure : cairo_status_to_string(status)));
}

}  // namespace

cairo_status_t AppendToStagedFile(void* staged, const unsigned char* bytes, unsigned int count) {
  return static_cast<StagedFile*>(staged)->Append(bytes, count) ? CAIRO_STATUS_SUCCESS
                                                                : CAIRO_STATUS_WRITE_ERROR;
}

std::vector<FigureFile> FigureFilesFor(const CommandLine& line, std::string_view name) {
  std::vector<FigureFile> files;
  for (const FormatOption& format : kFormats) {
    // A format whose option is absent adds nothing. With --png out and the name IXY, the path is
    // out-IXY.png.
    if (const auto prefix = line.Value(format.option))
      files.push_back({*prefix + "-" + std::string(name) + format.extension, format.format});
  }
  return files;
}

void FixPdfMetadata(cairo_surface_t* surface) {
  // Cairo 1.16 dates the document by the clock (it reads no SOURCE_DATE_EPOCH)
  // unless given a date, and leaves the date out when given an empty one.
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "illumtrace");
}

void WriteFigure(const FigureFile& file, const FigureDrawing& drawing) {
  // Declared outside the block below so that it outlives the surface, which holds a pointer to it
  // and may write through it until destroyed.
  StagedFile staged(file.path, "figure");
  {
    const Surface surface = OpenSurface(file, staged, drawing.width, drawing.height);
    FailOnStatus(file, staged, cairo_surface_status(surface.get()));
    {
      // The context has its own scope, so it is released before the surface is encoded or
      // finished.
      const Context context(cairo_create(surface.get()));
      cairo_set_source_rgb(context.get(), 1, 1, 1);
      cairo_paint(context.get());
      drawing.draw(context.get());
      // Cairo keeps the first error in the context and ignores later calls, so one check here
      // covers the white page and the whole drawing.
      FailOnStatus(file, staged, cairo_status(context.get()));
    }
    if (file.format == FigureFormat::kPng)
      FailOnStatus(file, staged,
                   cairo_surface_write_to_png_stream(surface.get(), AppendToStagedFile, &staged));
    // SVG and PDF are written out when the surface is finished.
    cairo_surface_finish(surface.get());
    // Finishing returns no status, so a write that failed while the last bytes went out shows up
    // only here.
    FailOnStatus(file, staged, cairo_surface_status(surface.get()));
  }
  staged.PutInPlace();
}

void MeasureOnScratch(const std::function<void(cairo_t*)>& measure) {
  // One pixel is enough, since text extents do not depend on the surface's size.
  const Surface scratch(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
  const Context context(cairo_create(scratch.get()));
  measure(context.get());
}

}  // namespace illumtrace::cli
