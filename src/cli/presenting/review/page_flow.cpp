/*
 * Lays text, tables and figures down a page from a cursor, y_, that moves as each block is
 * written. A writer first gets a page through Reserve or StartPage, then sets the font, measures
 * and wraps in that font, and draws. That order matters: cairo_ is null until the first page
 * starts, and a new page leaves the small header font set. Reserve breaks pages for text and table
 * rows, while PlaceOf decides for figures. Section records its page number, which a caller can
 * hand back to Contents in a later run.
 */
#include "cli/presenting/review/page_flow.h"

#include <algorithm>
#include <cmath>

#include "cli/presenting/pictures/figure_text.h"
#include "cli/reading/sheets/surface_names.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {

namespace {

constexpr double kSideMargin = 50;
constexpr double kTopMargin = 62;     // the body's top; the header stands above it
constexpr double kBottomMargin = 56;  // below the body, the page number
constexpr double kHeaderBaseline = 34;
constexpr double kFooterGap = 30;  // from the page's bottom edge to the page number's baseline
constexpr double kHeaderSize = 8;
constexpr double kTitleSize = 22;
constexpr double kSectionSize = 16;
constexpr double kSubsectionSize = 12;
constexpr double kTextSize = 10;
constexpr double kTableSize = 8.5;
constexpr double kSmallestTableSize = 6;
constexpr double kCodeSize = 7.5;
constexpr double kCellPadding = 8;
constexpr double kParagraphGap = 6;
// A figure goes below the text when it is drawn there at least this share of
// the size a page of its own gives it.
constexpr double kFigureHereShare = 0.8;

// The step from one line's top to the next: 10-point text moves the cursor 13 points.
double LineHeight(double size) {
  return size * 1.3;
}

void UseFont(cairo_t* cairo, double size, bool bold, bool mono) {
  if (mono) {
    cairo_select_font_face(cairo, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo, size);
  } else {
    UseFigureFont(cairo, size, bold);
  }
}

// Counts the lead byte and the continuation bytes (10xxxxxx) after it, so the three bytes of an
// arrow, U+2192, stay together. The result is at least 1, which keeps CutWord moving forward.
size_t CharacterLength(const std::string& text, size_t at) {
  size_t length = 1;
  while (at + length < text.size() &&
         (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
    ++length;
  return length;
}

// The word cut into pieces no wider than the width, at character boundaries.
std::vector<std::string> CutWord(cairo_t* cairo, const std::string& word, double width) {
  // Starts with one empty piece, so the result is never empty: Code takes front() and WrapText
  // takes back() without asking.
  std::vector<std::string> pieces{""};
  for (size_t at = 0; at < word.size();) {
    const size_t length = CharacterLength(word, at);
    const std::string character = word.substr(at, length);
    // A character wider than the whole width still goes into an empty piece; without the first
    // test a blank piece would be left before it.
    if (!pieces.back().empty() && TextWidth(cairo, pieces.back() + character) > width)
      pieces.emplace_back();
    pieces.back() += character;
    at += length;
  }
  return pieces;
}

// The text in lines no wider than the width in the current font, broken at
// spaces, and within a word only where the word alone is wider.
std::vector<std::string> WrapText(cairo_t* cairo, const std::string& text, double width) {
  std::vector<std::string> lines;
  std::string line;
  size_t start = 0;
  // The <= lets empty text through once, so it gives one empty line rather than none. For "a b"
  // the words start at 0 and 2, and start = 4 ends the loop.
  while (start <= text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos)
      end = text.size();
    const std::string word = text.substr(start, end - start);
    const std::string joined = line.empty() ? word : line + " " + word;
    if (TextWidth(cairo, joined) <= width) {
      line = joined;
    } else {
      if (!line.empty())
        lines.push_back(line);
      line.clear();
      if (TextWidth(cairo, word) <= width) {
        line = word;
      } else {
        // The last piece of a cut word stays open as the current line, so the words after it can
        // follow on the same line.
        std::vector<std::string> pieces = CutWord(cairo, word, width);
        line = pieces.back();
        pieces.pop_back();
        lines.insert(lines.end(), pieces.begin(), pieces.end());
      }
    }
    start = end + 1;
  }
  lines.push_back(line);
  return lines;
}

// Every text as valid UTF-8 without control characters, which Cairo would
// refuse to draw: a title, a file's name or a cell given in other bytes.
std::vector<std::string> Shown(const std::vector<std::string>& texts) {
  std::vector<std::string> shown;
  for (const std::string& text : texts) shown.push_back(DrawableText(text));
  return shown;
}

void UseGrey(cairo_t* cairo) {
  cairo_set_source_rgb(cairo, 0.35, 0.35, 0.35);
}

void UseBlack(cairo_t* cairo) {
  cairo_set_source_rgb(cairo, 0, 0, 0);
}

}  // namespace

// Sizes are in points, 72 to the inch: letter is 8.5 x 11 inches, so 612 x 792. The name must
// match exactly, in lower case.
PaperSize PaperNamed(std::string_view name) {
  if (name == "a4")
    return {595.276, 841.89};
  if (name == "letter")
    return {612, 792};
  throw UsageError("--paper takes a4 or letter, not '" + std::string(name) + "'");
}

// No page is started here: page_ stays 0 and cairo_ null until something is written.
PageFlow::PageFlow(Pages& pages, PaperSize paper, std::string header, int pageCount)
    : pages_(pages), paper_(paper), header_(DrawableText(header)), pageCount_(pageCount) {}

double PageFlow::BodyWidth() const {
  return (across_ ? paper_.height : paper_.width) - 2 * kSideMargin;
}

double PageFlow::BodyBottom() const {
  return (across_ ? paper_.width : paper_.height) - kBottomMargin;
}

// Lying across swaps the paper's sides. across_ is set first because BodyWidth, used to fit the
// header, reads it. A4 across has a body 741.89 points wide that ends at 539.276.
void PageFlow::StartPage(bool across) {
  across_ = across;
  const double width = across ? paper_.height : paper_.width;
  const double height = across ? paper_.width : paper_.height;
  cairo_ = pages_.StartPage(width, height);
  ++page_;
  UseFont(cairo_, kHeaderSize, false, false);
  UseGrey(cairo_);
  DrawText(cairo_, kSideMargin, kHeaderBaseline, FittedText(cairo_, header_, BodyWidth()));
  cairo_set_line_width(cairo_, 0.5);
  cairo_move_to(cairo_, kSideMargin, kHeaderBaseline + 5);
  cairo_line_to(cairo_, width - kSideMargin, kHeaderBaseline + 5);
  cairo_stroke(cairo_);
  DrawText(cairo_, width / 2, height - kFooterGap,
           "page " + std::to_string(page_) + " of " + std::to_string(pageCount_), Align::kCentre);
  UseBlack(cairo_);
  y_ = kTopMargin;
}

// The test against kTopMargin keeps a block taller than a page from leaving an empty page behind:
// at the top of a fresh page it is drawn where it stands. Before the first page this starts one
// whatever the height.
void PageFlow::Reserve(double height) {
  if (page_ == 0 || (y_ + height > BodyBottom() && y_ > kTopMargin))
    StartPage();
}

// Reserves line by line, so a long paragraph can run on to the next page. Font and colour are set
// after Reserve, since a page started there has the header's font. The lines must already be
// wrapped for this size and indent.
void PageFlow::WriteLines(const std::vector<std::string>& lines, double size, bool bold, bool mono,
                          double indent) {
  for (const std::string& line : lines) {
    Reserve(LineHeight(size));
    UseFont(cairo_, size, bold, mono);
    UseBlack(cairo_);
    DrawText(cairo_, kSideMargin + indent, y_, line, Align::kStart, Baseline::kTop);
    y_ += LineHeight(size);
  }
}

void PageFlow::Title(const std::string& title) {
  Reserve(LineHeight(kTitleSize));
  UseFont(cairo_, kTitleSize, true, false);
  WriteLines(WrapText(cairo_, DrawableText(title), BodyWidth()), kTitleSize, true, false);
  y_ += kParagraphGap * 2;
}

// The page starts before the section is recorded, so page_ is already the section's own page in
// both the contents and the outline.
void PageFlow::Section(const std::string& title, bool across) {
  StartPage(across);
  const std::string shown = DrawableText(title);
  sections_.push_back({shown, page_});
  pages_.AddOutline(shown, page_);
  UseFont(cairo_, kSectionSize, true, false);
  WriteLines(WrapText(cairo_, shown, BodyWidth()), kSectionSize, true, false);
  y_ += kParagraphGap;
}

void PageFlow::Subsection(const std::string& title) {
  // Asks for the heading and four lines of text, 15.6 + 52 = 67.6 points, so that a heading is not
  // left alone at the foot of a page.
  Reserve(LineHeight(kSubsectionSize) + 4 * LineHeight(kTextSize));
  y_ += kParagraphGap;
  UseFont(cairo_, kSubsectionSize, true, false);
  WriteLines(WrapText(cairo_, DrawableText(title), BodyWidth()), kSubsectionSize, true, false);
  y_ += kParagraphGap / 2;
}

void PageFlow::Paragraph(const std::string& text) {
  Reserve(LineHeight(kTextSize));
  UseFont(cairo_, kTextSize, false, false);
  WriteLines(WrapText(cairo_, DrawableText(text), BodyWidth()), kTextSize, false, false);
  y_ += kParagraphGap;
}

// An empty list writes nothing and only adds the closing gap.
void PageFlow::Items(const std::vector<std::string>& items) {
  for (const std::string& item : Shown(items)) {
    // Reserved before the bullet is drawn, so the bullet and the item's first line share a page:
    // WriteLines asks for the same height again and finds it there.
    Reserve(LineHeight(kTextSize));
    UseFont(cairo_, kTextSize, false, false);
    const double indent = TextWidth(cairo_, "\u2022 ");
    std::vector<std::string> lines = WrapText(cairo_, item, BodyWidth() - indent);
    DrawText(cairo_, kSideMargin, y_, "\u2022", Align::kStart, Baseline::kTop);
    WriteLines(lines, kTextSize, false, false, indent);
  }
  y_ += kParagraphGap;
}

// Lines are cut by characters and not at spaces, so runs of spaces and the indentation of the code
// survive.
void PageFlow::Code(const std::vector<std::string>& lines) {
  Reserve(LineHeight(kCodeSize));
  UseFont(cairo_, kCodeSize, false, true);
  const double indent = TextWidth(cairo_, "  ");
  for (const std::string& line : Shown(lines)) {
    // Cut at the full width only for the first piece. The others are joined again and cut anew,
    // because the indented lines have less room.
    std::vector<std::string> wrapped = CutWord(cairo_, line, BodyWidth());
    WriteLines({wrapped.front()}, kCodeSize, false, true);
    wrapped.erase(wrapped.begin());
    // The rest of a long line, indented, as narrower pieces.
    std::string rest;
    for (const std::string& piece : wrapped) rest += piece;
    if (!rest.empty())
      WriteLines(CutWord(cairo_, rest, BodyWidth() - indent), kCodeSize, false, true, indent);
  }
  y_ += kParagraphGap;
}

void PageFlow::Contents(const std::vector<ContentsEntry>& entries) {
  Subsection("Contents");
  for (const ContentsEntry& entry : entries) {
    Reserve(LineHeight(kTextSize));
    UseFont(cairo_, kTextSize, false, false);
    const std::string page = std::to_string(entry.page);
    // Leaves 12 points between a shortened title and the page number.
    const double room = BodyWidth() - TextWidth(cairo_, page) - 12;
    // The entry opens its page in a reader.
    const std::string link = "page=" + page;
    // The row is reserved before the tag opens, so a link never runs over a page break. Title and
    // number both lie inside it.
    cairo_tag_begin(cairo_, CAIRO_TAG_LINK, link.c_str());
    DrawText(cairo_, kSideMargin, y_, FittedText(cairo_, DrawableText(entry.title), room),
             Align::kStart, Baseline::kTop);
    DrawText(cairo_, kSideMargin + BodyWidth(), y_, page, Align::kEnd, Baseline::kTop);
    cairo_tag_end(cairo_, CAIRO_TAG_LINK);
    y_ += LineHeight(kTextSize);
  }
  y_ += kParagraphGap;
}

void PageFlow::Table(const TextTable& given) {
  if (given.rows.empty())
    return;
  // Cells are made drawable once, so that what is measured for the widths is exactly what is
  // drawn.
  TextTable table{{}, given.rightAligned};
  for (const auto& row : given.rows) table.rows.push_back(Shown(row));
  // Keeps the heading from standing alone at the page's foot, and makes sure there is a context to
  // measure with.
  Reserve(3 * LineHeight(kTableSize));
  // Rows may differ in length: the longest sets the columns, and missing cells are drawn as empty.
  size_t columns = 0;
  for (const auto& row : table.rows) columns = std::max(columns, row.size());
  // The width of each column with no cell wrapped. Row 0 is measured in bold because it is drawn
  // in bold.
  const auto naturalWidths = [&](double size) {
    std::vector<double> widths(columns, kCellPadding);
    for (size_t r = 0; r < table.rows.size(); ++r) {
      UseFont(cairo_, size, r == 0, false);
      for (size_t c = 0; c < table.rows[r].size(); ++c)
        widths[c] = std::max(widths[c], TextWidth(cairo_, table.rows[r][c]) + kCellPadding);
    }
    return widths;
  };
  const auto sum = [](const std::vector<double>& widths) {
    double total = 0;
    for (const double width : widths) total += width;
    return total;
  };
  // Each column at least as wide as its widest word, where the page allows,
  // and as wide as its widest cell where there is room; the font shrinks
  // (down to a smallest size) until the words fit.
  const auto wordWidths = [&](double size) {
    std::vector<double> widths(columns, kCellPadding);
    for (size_t r = 0; r < table.rows.size(); ++r) {
      UseFont(cairo_, size, r == 0, false);
      for (size_t c = 0; c < table.rows[r].size(); ++c) {
        const std::string& text = table.rows[r][c];
        for (size_t start = 0; start <= text.size();) {
          size_t end = text.find(' ', start);
          if (end == std::string::npos)
            end = text.size();
          widths[c] = std::max(widths[c],
                               TextWidth(cairo_, text.substr(start, end - start)) + kCellPadding);
          start = end + 1;
        }
      }
    }
    return widths;
  };
  double size = kTableSize;
  std::vector<double> least = wordWidths(size);
  if (sum(least) > BodyWidth()) {
    // If the words need 600 points and upright A4 has 495.276, the size becomes 8.5 * 495.276 /
    // 600, about 7.0. The padding does not shrink with the font, so the words can still come out
    // slightly too wide; the narrowing below takes care of that.
    size = std::max(kSmallestTableSize, size * BodyWidth() / sum(least));
    least = wordWidths(size);
  }
  std::vector<double> widths = naturalWidths(size);
  const double room = BodyWidth();
  // A table that fits keeps its natural widths and is not stretched to the page.
  if (sum(widths) > room) {
    if (sum(least) >= room) {
      // Even the words do not fit: narrow every column alike.
      const double share = room / sum(least);
      for (double& width : least) width *= share;
      widths = least;
    } else {
      // Shares the room beyond the words by how much more each column wants. With room 500, least
      // 300 and natural 700 the share is 0.5, so a column of 40 to 100 gets 70. The divisor is
      // positive, as the natural sum is above the room and the least sum below it.
      const double share = (room - sum(least)) / (sum(widths) - sum(least));
      for (size_t c = 0; c < columns; ++c) widths[c] = least[c] + (widths[c] - least[c]) * share;
    }
  }
  const double line = LineHeight(size);
  // Sets the font itself, since wrapping measures in the current one and a page break or a heading
  // row may have changed it.
  const auto cellLines = [&](size_t r, size_t c) {
    UseFont(cairo_, size, r == 0, false);
    return WrapText(cairo_, c < table.rows[r].size() ? table.rows[r][c] : "",
                    widths[c] - kCellPadding);
  };
  const auto drawRow = [&](size_t r) {
    std::vector<std::vector<std::string>> cells;
    size_t height = 1;
    for (size_t c = 0; c < columns; ++c) {
      cells.push_back(cellLines(r, c));
      height = std::max(height, cells.back().size());
    }
    // The row is as high as its tallest cell and is reserved whole, so a row that fits on a page
    // is not split.
    Reserve(height * line + 2);
    double x = kSideMargin;
    for (size_t c = 0; c < columns; ++c) {
      UseFont(cairo_, size, r == 0, false);
      UseBlack(cairo_);
      const bool right = c < table.rightAligned.size() && table.rightAligned[c];
      for (size_t l = 0; l < cells[c].size(); ++l) {
        const double top = y_ + l * line;
        if (right)
          DrawText(cairo_, x + widths[c] - kCellPadding / 2, top, cells[c][l], Align::kEnd,
                   Baseline::kTop);
        else
          DrawText(cairo_, x + kCellPadding / 2, top, cells[c][l], Align::kStart, Baseline::kTop);
      }
      x += widths[c];
    }
    y_ += height * line + 2;
    // The rule under the heading is drawn again wherever the heading is repeated.
    if (r == 0) {
      cairo_set_line_width(cairo_, 0.5);
      cairo_move_to(cairo_, kSideMargin, y_ - 1);
      cairo_line_to(cairo_, kSideMargin + sum(widths), y_ - 1);
      cairo_stroke(cairo_);
      y_ += 1;
    }
  };
  drawRow(0);
  for (size_t r = 1; r < table.rows.size(); ++r) {
    // The height is worked out here, ahead of drawRow, because a page break inside drawRow would
    // put the row on the new page without its heading.
    const int before = page_;
    // A row that moves to a new page takes the heading row along.
    size_t height = 1;
    for (size_t c = 0; c < columns; ++c) height = std::max(height, cellLines(r, c).size());
    Reserve(height * line + 2);
    if (page_ != before)
      drawRow(0);
    drawRow(r);
  }
  y_ += kParagraphGap;
}

// Compares the scale the drawing would get here, on an upright page and on one lying across, none
// above 1. On A4 a 700 x 400 drawing gets 495.276 / 700 = 0.71 upright and 1 across, so it needs
// 0.8 to stay here, which no upright page gives, and goes to a page lying across. Equal scales
// choose upright.
PageFlow::FigurePlace PageFlow::PlaceOf(const FigureDrawing& drawing, double above) const {
  const auto fit = [&](double width, double height) {
    return std::min({1.0, width / drawing.width, height / drawing.height});
  };
  const double upright =
      fit(paper_.width - 2 * kSideMargin, paper_.height - kTopMargin - kBottomMargin);
  const double across =
      fit(paper_.height - 2 * kSideMargin, paper_.width - kTopMargin - kBottomMargin);
  // With no page yet the scale is 0, which forces a new page. Too little room gives a negative
  // scale and does the same.
  const double here = page_ == 0 ? 0 : fit(BodyWidth(), BodyBottom() - y_ - above);
  return {here >= kFigureHereShare * std::max(upright, across), across > upright};
}

// Sets aside 15.6 + 65 + 12 = 92.6 points for the text to come, which must not take more. On a new
// A4 page lying across that leaves 384.7 of 477.3 points, a share of 0.81, so Figure still finds
// its place there.
void PageFlow::KeepWithFigure(const FigureDrawing& drawing) {
  const FigurePlace place =
      PlaceOf(drawing, LineHeight(kSubsectionSize) + 5 * LineHeight(kTextSize) + 2 * kParagraphGap);
  if (!place.here)
    StartPage(place.across);
}

void PageFlow::Figure(const FigureDrawing& drawing) {
  const auto fit = [&](double width, double height) {
    return std::min({1.0, width / drawing.width, height / drawing.height});
  };
  if (const FigurePlace place = PlaceOf(drawing, 0); !place.here)
    StartPage(place.across);
  // Worked out after the possible page start, which changes both the body's width and the cursor.
  const double scale = fit(BodyWidth(), BodyBottom() - y_);
  // Save and restore confine the shift, the scale and the clip to the drawing, so the text after
  // it is placed in page points again. The drawing works in its own units from (0, 0).
  cairo_save(cairo_);
  cairo_translate(cairo_, kSideMargin + (BodyWidth() - drawing.width * scale) / 2, y_);
  cairo_scale(cairo_, scale, scale);
  cairo_rectangle(cairo_, 0, 0, drawing.width, drawing.height);
  cairo_clip(cairo_);
  drawing.draw(cairo_);
  cairo_restore(cairo_);
  y_ += drawing.height * scale + kParagraphGap;
}

}  // namespace illumtrace::cli
