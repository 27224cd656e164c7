/*
 * Composes a design review as a PDF: a title page with sign-off and contents, the design, the
 * check, the layout, the results, the parts whose input is given, and an appendix. Each writer
 * appends to one PageFlow, so the order of calls in Compose is the order of the pages.
 * WriteReviewDocument runs Compose three times, twice on scratch pages to learn the section pages
 * and the page count, then on the PDF. The writers must therefore lay out the same input the same
 * way on every run.
 */
#include "cli/presenting/review/review_document.h"

#include <algorithm>
#include <cmath>

#include "cli/presenting/layout/layout_figure.h"
#include "cli/presenting/optimize/optimize_plot.h"
#include "cli/presenting/optimize/optimize_plot_data.h"
#include "cli/presenting/pictures/draw_heat_map.h"
#include "cli/presenting/reports/map_units.h"
#include "cli/presenting/reports/report_figure_text.h"
#include "cli/presenting/reports/report_maps.h"
#include "cli/presenting/reports/sampling_error_text.h"
#include "cli/presenting/review/design_pages.h"
#include "cli/presenting/review/tolerance_pages.h"
#include "cli/presenting/sweep/sweep_plot.h"
#include "cli/presenting/sweep/sweep_table.h"
#include "cli/reading/merit/target.h"
#include "cli/reading/sheets/surface_names.h"
#include "cli/shared/number_text.h"
#include "cli/tool_version.h"

namespace illumtrace::cli {

namespace {

// The sheet's file name, without its folders, as the figures can draw it.
std::string FileName(const std::string& path) {
  // Only '/' parts folders; a path without one is shown whole.
  const size_t slash = path.find_last_of('/');
  return DrawableText(slash == std::string::npos ? path : path.substr(slash + 1));
}

// The contents come last, so their length decides where the following sections fall. On the first
// pass they are empty and only their heading takes up room.
void WriteTitlePage(PageFlow& flow, const ReviewInput& input,
                    const std::vector<ContentsEntry>& contents) {
  flow.Title(input.title);
  flow.Paragraph("Sheet " + input.sheetPath);
  flow.Paragraph("Content SHA-256 " + input.sheetHash);
  flow.Paragraph(std::string("Drawn by illumtrace ") + kToolVersion +
                 " with the server's own tracing and the figures' own drawing code.");
  flow.Paragraph(input.figures.target ? "Target " + TargetText(*input.figures.target) + "."
                                      : "No target given: the figures of the lit field only.");
  if (input.figures.cone)
    flow.Paragraph("Cone of the projection lens " + ConeText(*input.figures.cone) + ".");
  flow.Subsection("Sign-off");
  TextTable signatures;
  signatures.rows.push_back({"Role", "Name", "Signature", "Date"});
  const std::string blank = "____________________";
  for (const char* role : {"Designed by", "Reviewed by", "Approved by"})
    signatures.rows.push_back({role, blank, blank, "____________"});
  flow.Table(signatures);
  flow.Contents(contents);
}

void WriteCheck(PageFlow& flow, const ReviewInput& input) {
  flow.Section("Check");
  flow.Paragraph("What illumtrace check warns about in the sheet:");
  if (input.warnings.empty())
    flow.Paragraph("none.");
  // Runs for an empty list too, where it adds just a gap after "none."
  flow.Items(input.warnings);
}

void WriteLayout(PageFlow& flow, const ReviewInput& input) {
  // The sections are wider than high: their pages lie across.
  flow.Section("Layout", true);
  flow.Paragraph(
      "The train in two sections through the lamp's axis with a sample of the server's rays"
      " through it" +
      std::string(input.figures.target ? ", the target marked on the last surface." : "."));
  const std::string title = "Layout of " + FileName(input.sheetPath);
  // Each section is a drawing of its own, so Figure can scale and place the two separately.
  for (const int section : {0, 1}) flow.Figure(LayoutDrawing(*input.layout, title, {section}));
}

// The figure's sampling error, '-' for a figure that has none.
std::string SamplingErrorText(const ReviewInput& input, const MeritFigure* figure) {
  if (input.samplingErrors) {
    for (const FigureSamplingError& error : input.samplingErrors->figures) {
      if (error.figure == figure && std::isfinite(error.error))
        return ShortNumber(error.error, 3);
    }
  }
  return "-";
}

TextTable FiguresTable(const ReviewInput& input) {
  TextTable table;
  table.rows.push_back({"Key", "Value", "Sampling error", "What it is"});
  // One flag per column: the value and its sampling error are the numbers set to the right.
  table.rightAligned = {false, true, true, false};
  for (const MeritFigure* figure : MeritFiguresFor(input.figures.Sources()))
    table.rows.push_back({figure->key, FigureValueText(*figure, input.figures, *input.report),
                          SamplingErrorText(input, figure), figure->description});
  return table;
}

void WriteResults(PageFlow& flow, const ReviewInput& input) {
  flow.Section("Results");
  flow.Paragraph(
      "The sheet traced in this process with the server's own code: its report's "
      "histograms and every figure of merit. Its totals: " +
      TotalsLine(*input.report) + ".");
  // One scale is taken from the report and handed to all of its maps.
  const MapScale scale = IrradianceScale(*input.report, input.figures, MapUnits::kShare);
  for (const HeatMapFigure& figure :
       HeatMapFiguresOf(*input.report, input.figures, "of " + FileName(input.sheetPath),
                        ScaleKind::kLinear, scale))
    flow.Figure(HeatMapDrawing(figure));
  // Each array brings its own report and figures, and its map gets a scale from these rather than
  // the one above. Only the first heat map is drawn, so the list must hold at least one.
  for (const ArrayLight& array : input.arrays) {
    const std::string source =
        "of " + FileName(input.sheetPath) + " up to surface " + std::to_string(array.surface);
    const FigureDrawing drawing = HeatMapDrawing(
        HeatMapFiguresOf(*array.report, array.figures, source, ScaleKind::kLinear,
                         IrradianceScale(*array.report, array.figures, MapUnits::kShare))[0]);
    // Comes before the heading: it starts the figure's page now if one is needed, so that heading,
    // paragraph and map land together. Called later, it could leave the heading on the page
    // before.
    flow.KeepWithFigure(drawing);
    flow.Subsection("The light on surface " + std::to_string(array.surface) +
                    (array.name.empty() ? "" : " (" + array.name + ")"));
    flow.Paragraph(
        "The train traced up to and including this lens array and binned there: the "
        "arc images in its lenslets, whose edges are drawn over the map.");
    flow.Figure(drawing);
  }
  flow.Subsection("Figures of merit");
  flow.Paragraph(
      "A value that is only a bound says so: a width measured to the edge of IXY is at "
      "least that.");
  // Without sampling errors this paragraph is left out and the table's column shows '-' in every
  // row.
  if (input.samplingErrors) {
    std::string words =
        "The sampling error is the value less the one extrapolated from the sheet traced one "
        "level finer (" +
        FinerLevelText(input.samplingErrors->finerSampling) + "), for the figures that converge";
    for (const std::string& note : input.samplingErrors->notes) words += "; " + note;
    flow.Paragraph(words + ".");
  }
  flow.Table(FiguresTable(input));
}

void WriteOptimisation(PageFlow& flow, const SearchHistory& history) {
  // The plots are wider than high: the section's pages lie across.
  flow.Section("Optimisation", true);
  flow.Paragraph(
      "The search's summary as it wrote it: its goal, its constraints, and the best "
      "design against the start.");
  std::vector<std::string> lines;
  // Splits at newlines without adding an empty line at the end: "a\nb\n" gives "a" and "b", while
  // a blank line in the middle is kept. When no newline is left, substr stops at the end of the
  // text.
  for (size_t start = 0; start < history.summary.size();) {
    const size_t end = history.summary.find('\n', start);
    lines.push_back(DrawableText(history.summary.substr(start, end - start)));
    start = end == std::string::npos ? history.summary.size() : end + 1;
  }
  flow.Code(lines);
  flow.Figure(GoalPlotDrawing(GoalProgressOf(history.goal, history.outcome)));
  flow.Figure(PathPlotDrawing(SearchPathOf(history.space, history.goal, history.outcome)));
}

void WriteSweep(PageFlow& flow, const SweepTable& table) {
  flow.Section("Sweep", true);
  flow.Paragraph("The sweep's main figures against its swept cells, from its table of " +
                 std::to_string(table.rows.size()) + " variants.");
  // A copy, because plotted changes for each picture while the table itself is const.
  SweepFigures figures = table.figures;
  for (const size_t column : ShownSweepColumns(table.figures)) {
    figures.plotted = column;
    flow.Figure(SweepPlotDrawing(table.plan, figures, table.rows));
  }
}

// The sheet's lines as the server reads them, a TAB shown as an arrow.
std::vector<std::string> SheetLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos)
      end = bytes.size();
    std::string_view line(bytes.data() + start, end - start);
    // Drops the carriage return of a CRLF line end, so "A\tB\r\n" is shown as "A → B".
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    std::string shown;
    // Cuts at the TABs before DrawableText sees the cells, as a TAB is itself a control character.
    // The <= keeps a last empty cell, so "A\t" still shows its arrow, and an empty line gives one
    // empty string and keeps its place.
    for (size_t cell = 0; cell <= line.size();) {
      size_t tab = line.find('\t', cell);
      if (tab == std::string_view::npos)
        tab = line.size();
      shown += (cell > 0 ? " \u2192 " : "") + DrawableText(line.substr(cell, tab - cell));
      cell = tab + 1;
    }
    lines.push_back(shown);
    start = end + 1;
  }
  return lines;
}

void WriteAppendix(PageFlow& flow, const ReviewInput& input) {
  flow.Section("Appendix");
  flow.Subsection("The input sheet");
  flow.Paragraph(input.sheetPath + ", its cells parted by arrows where the sheet has TABs:");
  flow.Code(SheetLines(input.sheetBytes));
  flow.Subsection("The report's totals");
  flow.Paragraph(TotalsLine(*input.report));
  flow.Subsection("The commands that make each part again");
  flow.Code(input.commands);
}

// The optional parts hang on the input alone, so every pass writes the same sections and the
// contents learned in one pass hold for the next.
void Compose(PageFlow& flow, const ReviewInput& input, const std::vector<ContentsEntry>& contents) {
  WriteTitlePage(flow, input, contents);
  WriteDesignPages(flow, *input.sheet);
  WriteCheck(flow, input);
  WriteLayout(flow, input);
  WriteResults(flow, input);
  if (input.optimize)
    WriteOptimisation(flow, *input.optimize);
  if (input.sweep)
    WriteSweep(flow, *input.sweep);
  if (input.tolerance)
    WriteTolerancePages(flow, *input.tolerance);
  WriteAppendix(flow, input);
}

}  // namespace

void WriteReviewDocument(const std::string& path, PaperSize paper, const ReviewInput& input) {
  // The header carries the first 16 characters of the hash; a shorter hash is shown whole.
  const std::string header = DrawableText(input.title) + "  \u00b7  " + FileName(input.sheetPath) +
                             "  \u00b7  SHA-256 " + input.sheetHash.substr(0, 16);
  // The contents name the pages that sections start on: a first pass learns
  // the sections, a second where they fall with the contents in place, and the
  // third draws.
  std::vector<ContentsEntry> contents;
  // The first pass prints "of 0" in its footers, which does no harm as those pages are scratch.
  int pageCount = 0;
  for (int pass = 0; pass < 2; ++pass) {
    ScratchPages scratch;
    PageFlow flow(scratch, paper, header, pageCount);
    Compose(flow, input, contents);
    // Replaced only after Compose is done reading it. If the contents spill on to a second page,
    // the first pass has the design on page 2 and the second on page 3. The third pass moves
    // nothing more, since an entry takes one line whatever its page number.
    contents = flow.Sections();
    pageCount = flow.PageNumber();
  }
  // Made only after both scratch passes, so an exception thrown while they compose comes before
  // the document is opened for this path.
  PdfDocument document(path, "review");
  PageFlow flow(document, paper, header, pageCount);
  Compose(flow, input, contents);
  // Must follow the last page, once Compose has drawn everything.
  document.Finish();
}

}  // namespace illumtrace::cli
