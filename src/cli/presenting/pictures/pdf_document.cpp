/*
 * Draws a sequence of pages through one Cairo PDF surface, either into a staged file or into a
 * stream that drops its bytes. Both kinds keep one saved graphics state open per page: StartPage
 * restores it, emits the page before, resizes and saves again. A PdfDocument creates its surface
 * with the first page, and Finish must follow the last one, because only Finish puts the file in
 * place.
 */
#include "cli/presenting/pictures/pdf_document.h"

#include <cairo-pdf.h>

#include "cli/presenting/pictures/figure_file.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/staged_file.h"

namespace illumtrace::cli {

namespace {

// Reports success, so that Cairo goes on as if the bytes had been written.
cairo_status_t Discard(void*, const unsigned char*, unsigned int) {
  return CAIRO_STATUS_SUCCESS;
}

// The save and restore keep white from staying on as the colour the page's own drawing starts
// with.
void PaintWhite(cairo_t* cairo) {
  cairo_save(cairo);
  cairo_set_source_rgb(cairo, 1, 1, 1);
  cairo_paint(cairo);
  cairo_restore(cairo);
}

}  // namespace

// A PDF surface, so that text measures as it does in the document: an image
// surface hints its fonts' metrics, and a line would wrap elsewhere.
ScratchPages::ScratchPages()
    : surface_(cairo_pdf_surface_create_for_stream(Discard, nullptr, 1, 1)),
      context_(cairo_create(surface_)) {
  // Matches the restore that opens the first StartPage; a restore without a save would put the
  // context into an error state.
  cairo_save(context_);
}

ScratchPages::~ScratchPages() {
  cairo_destroy(context_);
  cairo_surface_destroy(surface_);
}

cairo_t* ScratchPages::StartPage(double width, double height) {
  // Each page starts from the context's first state.
  cairo_restore(context_);
  cairo_show_page(context_);
  // A new size holds for the current page only if set before anything is drawn on it, hence after
  // the old page is shown.
  cairo_pdf_surface_set_size(surface_, width, height);
  cairo_save(context_);
  return context_;
}

PdfDocument::PdfDocument(const std::string& path, const char* what)
    : path_(path), what_(what), staged_(std::make_unique<StagedFile>(path, what)) {}

// Without Finish, destroying the surface still ends the document and writes through staged_, which
// is alive because members go after this body.
PdfDocument::~PdfDocument() {
  if (context_ != nullptr)
    cairo_destroy(context_);
  if (surface_ != nullptr)
    cairo_surface_destroy(surface_);
}

cairo_t* PdfDocument::StartPage(double width, double height) {
  if (surface_ == nullptr) {
    surface_ =
        cairo_pdf_surface_create_for_stream(AppendToStagedFile, staged_.get(), width, height);
    FailOnStatus(cairo_surface_status(surface_));
    FixPdfMetadata(surface_);
    context_ = cairo_create(surface_);
  } else {
    cairo_restore(context_);
    cairo_show_page(context_);
    cairo_pdf_surface_set_size(surface_, width, height);
  }
  FailOnStatus(cairo_status(context_));
  cairo_save(context_);
  PaintWhite(context_);
  return context_;
}

// Needs the surface that the first StartPage creates. Page 3 gives the link "page=3".
void PdfDocument::AddOutline(const std::string& text, int page) {
  const std::string link = "page=" + std::to_string(page);
  cairo_pdf_surface_add_outline(surface_, CAIRO_PDF_OUTLINE_ROOT, text.c_str(), link.c_str(),
                                CAIRO_PDF_OUTLINE_FLAG_OPEN);
}

void PdfDocument::FailOnStatus(cairo_status_t status) const {
  if (status == CAIRO_STATUS_SUCCESS)
    return;
  const char* appendFailure = staged_->AppendFailure();
  throw CommandError("cannot write the " + what_ + " " + path_ + ": " +
                     (appendFailure != nullptr ? appendFailure : cairo_status_to_string(status)));
}

void PdfDocument::Finish() {
  if (context_ != nullptr) {
    cairo_restore(context_);
    FailOnStatus(cairo_status(context_));
    cairo_destroy(context_);
    // Cleared so that the destructor does not release the context again; the surface is only
    // finished here and is released there.
    context_ = nullptr;
  }
  if (surface_ != nullptr) {
    cairo_surface_finish(surface_);
    FailOnStatus(cairo_surface_status(surface_));
  }
  staged_->PutInPlace();
}

}  // namespace illumtrace::cli
