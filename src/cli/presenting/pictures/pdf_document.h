#pragma once

// Pages drawn through Cairo: into one PDF document, or nowhere, for a first
// pass that only learns where everything falls.

#include <cairo.h>

#include <memory>
#include <string>

namespace illumtrace::cli {

class StagedFile;

class Pages {
 public:
  virtual ~Pages() = default;
  // Ends the page before, if any, and starts one of width by height points,
  // white; the context draws on it until the next page starts.
  virtual cairo_t* StartPage(double width, double height) = 0;
  // Adds an entry of the document's outline that opens the page (from 1).
  virtual void AddOutline(const std::string& text, int page) = 0;
};

// Pages that draw nowhere, for measuring and counting, with text measured as
// in a PDF document.
class ScratchPages : public Pages {
 public:
  ScratchPages();
  ~ScratchPages() override;
  cairo_t* StartPage(double width, double height) override;
  void AddOutline(const std::string&, int) override {}

 private:
  cairo_surface_t* surface_;
  cairo_t* context_;
};

// A PDF document written through Cairo's PDF surface into a staged file, with
// its fonts embedded and no date, so that the same pages are the same bytes.
class PdfDocument : public Pages {
 public:
  // Throws CommandError, naming the file as a `what` ("review"), when it cannot
  // be started.
  PdfDocument(const std::string& path, const char* what);
  ~PdfDocument() override;
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  cairo_t* StartPage(double width, double height) override;
  void AddOutline(const std::string& text, int page) override;

  // Ends the last page, writes the document out and puts it in place. Throws
  // CommandError when a write failed or Cairo could not draw.
  void Finish();

 private:
  void FailOnStatus(cairo_status_t status) const;

  std::string path_;
  std::string what_;
  std::unique_ptr<StagedFile> staged_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* context_ = nullptr;
};

}  // namespace illumtrace::cli
