#pragma once

// A document's pages as text and figures flow onto them: a header and the page
// number on every page, sections that start a page and enter the contents,
// wrapped paragraphs, tables that shrink to the page's width and go on across
// pages under their heading row, monospaced lines, and figures drawn by their
// own code, scaled to the room left or to a page of their own. Text in other
// bytes than UTF-8, and control characters, are shown as a sheet's names are.

#include <cairo.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/presenting/pictures/figure_file.h"
#include "cli/presenting/pictures/pdf_document.h"

namespace illumtrace::cli {

// A sheet of paper in points, upright.
struct PaperSize {
  double width = 0;
  double height = 0;
};

// "a4" or "letter". Throws UsageError for another name.
PaperSize PaperNamed(std::string_view name);

// A section and the page it starts on, for the table of contents.
struct ContentsEntry {
  std::string title;
  int page = 0;
};

// A table's text: the heading row first; a column of numbers is right-aligned.
struct TextTable {
  std::vector<std::vector<std::string>> rows;
  std::vector<bool> rightAligned;  // per column; left where not given
};

class PageFlow {
 public:
  // `header` heads every page; `pageCount` is the number the footers give as
  // the last page ("page 3 of 12").
  PageFlow(Pages& pages, PaperSize paper, std::string header, int pageCount);

  // The document's title, large, where the text stands.
  void Title(const std::string& title);
  // Starts a section on a new page, upright or lying across, under its
  // heading, and enters it in the contents and the document's outline.
  void Section(const std::string& title, bool across = false);
  // A heading within a section, kept with the lines that follow it.
  void Subsection(const std::string& title);
  void Paragraph(const std::string& text);
  // A list, each item after a bullet and wrapped under its own start.
  void Items(const std::vector<std::string>& items);
  void Table(const TextTable& given);
  // Lines in a monospaced font, each wrapped where it is wider than the page.
  void Code(const std::vector<std::string>& lines);
  // The contents: each section's title and its page.
  void Contents(const std::vector<ContentsEntry>& entries);
  // The figure below the text when it fits there nearly as large as on a page
  // of its own, else on a new page, upright or across, whichever shows it
  // larger; never larger than drawn.
  void Figure(const FigureDrawing& drawing);
  // Starts the page that Figure would start for the drawing, unless it fits
  // below the text with room left above it for a heading and a few lines, so
  // that they stay with the figure.
  void KeepWithFigure(const FigureDrawing& drawing);

  int PageNumber() const {
    return page_;
  }
  const std::vector<ContentsEntry>& Sections() const {
    return sections_;
  }

 private:
  void StartPage(bool across = false);
  // Makes room for the height below the cursor, on a new page when the page
  // has not that much left.
  void Reserve(double height);
  double BodyWidth() const;
  double BodyBottom() const;
  // Where a figure goes: below the text with `above` points more of text, or
  // on a new page, upright or across.
  struct FigurePlace {
    bool here = false;
    bool across = false;
  };
  FigurePlace PlaceOf(const FigureDrawing& drawing, double above) const;
  void WriteLines(const std::vector<std::string>& lines, double size, bool bold, bool mono,
                  double indent = 0);

  Pages& pages_;
  PaperSize paper_;
  std::string header_;
  int pageCount_;
  int page_ = 0;
  bool across_ = false;  // the page lies across
  cairo_t* cairo_ = nullptr;
  double y_ = 0;  // the cursor: the top of the next line
  std::vector<ContentsEntry> sections_;
};

}  // namespace illumtrace::cli
