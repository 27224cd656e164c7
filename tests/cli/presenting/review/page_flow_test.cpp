// Pages of text that would run off the paper: each is wrapped, shrunk or cut
// onto its page, as a reader's tools read the document back.
#include "cli/presenting/review/page_flow.h"

#include <gtest/gtest.h>

#include <string>

#include "cli/cli_test_support.h"
#include "cli/pdf_test_support.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {
namespace {

// Writes the flow's content twice, counting pages nowhere first, as the
// review does; returns the number of pages.
int WriteDocument(const std::string& path, const std::function<void(PageFlow&)>& content) {
  ScratchPages scratch;
  PageFlow counting(scratch, PaperNamed("a4"), "header", 0);
  content(counting);
  PdfDocument document(path, "document");
  PageFlow flow(document, PaperNamed("a4"), "header", counting.PageNumber());
  content(flow);
  document.Finish();
  return flow.PageNumber();
}

TEST(PageFlow, EveryWordStaysOnItsPage) {
  testing::TempFolder folder;
  const std::string longWord(400, 'w');
  TextTable wide;
  wide.rows.emplace_back();
  wide.rows.emplace_back();
  for (int c = 0; c < 16; ++c) {
    wide.rows[0].push_back("heading-of-column-" + std::to_string(c));
    wide.rows[1].push_back("a cell of several words in column " + std::to_string(c));
  }
  TextTable tall;
  tall.rows.push_back({"row", "value"});
  for (int r = 0; r < 150; ++r) tall.rows.push_back({"row " + std::to_string(r), "1.5"});
  const auto box = [](double width, double height) {
    return FigureDrawing{width, height, [width, height](cairo_t* cairo) {
                           cairo_rectangle(cairo, 0, 0, width, height);
                           cairo_fill(cairo);
                         }};
  };
  const int pages = WriteDocument(folder / "flow.pdf", [&](PageFlow& flow) {
    flow.Title("A title " + longWord);
    flow.Section("A section");
    flow.Paragraph("Before " + longWord + " after, and the rest of a sentence.");
    flow.Table(wide);
    flow.Table(tall);
    flow.Code({"a line " + std::string(700, 'x'), "\xe2\x86\x92 \xc3\xa9 short"});
    flow.Figure(box(3000, 200));
    flow.Figure(box(200, 3000));
    flow.Figure(box(100, 100));
  });
  const std::vector<testing::Page> read = testing::PagesOf(folder / "flow.pdf", folder);
  ASSERT_EQ(static_cast<int>(read.size()), pages);
  ASSERT_GT(pages, 4);
  for (size_t p = 0; p < read.size(); ++p)
    EXPECT_TRUE(read[p].wordsOff.empty())
        << "page " << p + 1 << ": " << ::testing::PrintToString(read[p].wordsOff);
  const std::string text = testing::Text(folder / "flow.pdf", folder);
  // The tall table goes on under its heading row on every page it takes.
  EXPECT_NE(text.find("row 149"), std::string::npos);
  size_t headings = 0;
  for (size_t at = 0; (at = text.find("row   ", at)) != std::string::npos; ++at) ++headings;
  EXPECT_GE(headings, 2u);
}

TEST(PageFlow, PaperByName) {
  EXPECT_EQ(PaperNamed("letter").width, 612);
  EXPECT_NEAR(PaperNamed("a4").height, 841.89, 0.01);
  EXPECT_THROW(PaperNamed("A4"), UsageError);
}

}  // namespace
}  // namespace illumtrace::cli
