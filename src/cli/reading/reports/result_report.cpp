/*
 * Reads the fixed text layout of a report back into a ResultReport, and formats a single total the
 * way the report does. ParseReport moves a ReportLines cursor strictly forward: 3 totals, then
 * three blocks of an empty line, a heading and 41 histogram lines, which makes 3 + 3 * 43 = 132.
 * The helpers share that cursor, so the order of the calls is the layout itself, and a failure
 * names the line taken last. ReadReportFile adds the path to the message and recognises an input
 * sheet given by mistake.
 */
#include "cli/reading/reports/result_report.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "cli/reading/sheets/sheet_recognition.h"
#include "cli/shared/file_text.h"
#include "report/report_format.h"

namespace illumtrace::cli {

namespace {

// Splits the text at LF and drops one CR before each LF. The last line must be
// ended; anything after the last LF counts as one more line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  // The lines are views into the caller's text, which must outlive them. "a\r\nb\r" gives "a" and
  // "b\r": a CR without an LF after it stays, and a final LF adds no empty line.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (end != std::string_view::npos && line.ends_with('\r'))
      line.remove_suffix(1);
    lines.push_back(line);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

// A number as printf's "%f" writes it, after optional leading spaces; the whole
// text must be the number ("nan", "-nan" and "inf" included).
bool ParseNumber(std::string_view text, double& value) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Text left over makes the number invalid, though value has already been set: "1.5x" stores 1.5
  // and returns false. A number too large for a double is refused as well.
  return error == std::errc() && stop == end && !text.empty();
}

// Unlike ParseNumber this skips no leading spaces. A minus sign is accepted, and a number outside
// 32 bits is refused.
bool ParseInteger(std::string_view text, int32_t& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && !text.empty();
}

// A forward-only cursor over the lines. It keeps views, so the text given to it must live as long
// as the cursor and the lines it returns.
class ReportLines {
 public:
  explicit ReportLines(std::string_view text) : lines_(SplitLines(text)) {}

  // The next line; a report that ends before it is reported on that line.
  std::string_view Next(const char* expected) {
    ++number_;
    if (number_ > static_cast<int>(lines_.size()))
      Fail(std::string("the report ends here; expected ") + expected);
    return lines_[number_ - 1];
  }

  void ExpectEnd() const {
    // Too few lines have already failed in Next, so only a surplus is left to look for.
    if (static_cast<int>(lines_.size()) > kReportLines)
      throw ReportFormatError(kReportLines + 1, "text after the last IUV_P line");
  }

  [[noreturn]] void Fail(const std::string& problem) const {
    throw ReportFormatError(number_, problem);
  }

 private:
  std::vector<std::string_view> lines_;
  int number_ = 0;
};

// "<label>\t\t<number>".
double ReadTotal(ReportLines& lines, std::string_view label, const char* meaning) {
  const std::string expected = std::string("the ") + meaning + " line";
  std::string_view line = lines.Next(expected.c_str());
  // The order matters: substr throws when the line is shorter than the label, and the first test
  // rules that out.
  if (!line.starts_with(label) || !line.substr(label.size()).starts_with(kLabelSeparator))
    lines.Fail("expected the Shift-JIS label of the " + std::string(meaning) + " and two TABs");
  double value = 0;
  if (!ParseNumber(line.substr(label.size() + kLabelSeparator.size()), value))
    lines.Fail("the " + std::string(meaning) + " is not a number");
  return value;
}

void ReadEmptyLine(ReportLines& lines, const char* before) {
  const std::string expected = std::string("an empty line before the ") + before + " heading";
  if (!lines.Next(expected.c_str()).empty())
    lines.Fail("expected " + expected);
}

// The text between prefix and suffix of a heading line.
std::string_view HeadingValue(ReportLines& lines, std::string_view prefix,
                              std::string_view suffix) {
  const std::string expected = std::string(prefix) + "..." + std::string(suffix);
  const std::string_view line = lines.Next(("the heading " + expected).c_str());
  // The length test keeps prefix and suffix from overlapping. With "ab" and "bc" the line "abc"
  // would pass both other tests, and the length 3 - 2 - 2 below would wrap around.
  if (line.size() < prefix.size() + suffix.size() || !line.starts_with(prefix) ||
      !line.ends_with(suffix))
    lines.Fail("expected the heading " + expected);
  return line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
}

double ReadCellSizeHeading(ReportLines& lines, const HistogramHeading& heading) {
  double cellSize = 0;
  if (!ParseNumber(HeadingValue(lines, heading.prefix, heading.suffix), cellSize))
    lines.Fail("the cell size in the heading is not a number");
  return cellSize;
}

// "IUV_P[i][j](<P_I>-<P_J>)"; either number may be negative.
void ReadWatchedCellHeading(ReportLines& lines, ResultReport& report) {
  const std::string_view cell = HeadingValue(lines, kIuvPHeading.prefix, kIuvPHeading.suffix);
  // The search starts at 1 so that a leading minus is not taken for the joint: "-3-5" splits into
  // -3 and 5, "3--5" into 3 and -5.
  const size_t dash = cell.find(kWatchedCellJoint, 1);
  if (dash == std::string_view::npos || !ParseInteger(cell.substr(0, dash), report.P_I) ||
      !ParseInteger(cell.substr(dash + 1), report.P_J))
    lines.Fail("the watched cell in the heading is not two integers joined by '-'");
}

// 41 lines, one per second index b, of 41 values each followed by a TAB.
void ReadHistogram(ReportLines& lines, const char* name, double (&cells)[kCells][kCells]) {
  // A line holds one b and runs over a, so the file is transposed against the array: the third
  // value of the first line goes to cells[2][0].
  for (int b = 0; b < kCells; ++b) {
    const std::string expected = std::string("line ") + std::to_string(b + 1) + " of 41 of " + name;
    std::string_view line = lines.Next(expected.c_str());
    for (int a = 0; a < kCells; ++a) {
      // The last value needs its TAB as well; a line that lacks just that one is reported as
      // holding 40 values.
      const size_t tab = line.find(kCellSeparator);
      if (tab == std::string_view::npos)
        lines.Fail(std::string(name) + " line holds " + std::to_string(a) +
                   " TAB-ended values, not 41");
      if (!ParseNumber(line.substr(0, tab), cells[a][b]))
        lines.Fail("value " + std::to_string(a + 1) + " of the " + name + " line is not a number");
      line.remove_prefix(tab + kCellSeparator.size());
    }
    if (!line.empty())
      lines.Fail(std::string(name) + " line holds more than 41 values");
  }
}

}  // namespace

// The fields are filled as the lines are read, so after an exception the report holds a mix of new
// and earlier values.
void ParseReport(std::string_view text, ResultReport& report) {
  if (text.empty())
    throw ReportFormatError(1,
                            "the report is empty; a run empties it at its start and fills "
                            "it at its end");
  ReportLines lines(text);
  report.RAY_TOTAL = ReadTotal(lines, kTotalLabel, "total ray count");
  report.RAY_PASSED = ReadTotal(lines, kPassedLabel, "transmitted ray count");
  report.RAY_RATIO = ReadTotal(lines, kRatioLabel, "transmitted ray ratio");
  ReadEmptyLine(lines, "IXY");
  report.BIN_XY = ReadCellSizeHeading(lines, kIxyHeading);
  ReadHistogram(lines, "IXY", report.IXY);
  ReadEmptyLine(lines, "IUV");
  report.BIN_UV = ReadCellSizeHeading(lines, kIuvHeading);
  ReadHistogram(lines, "IUV", report.IUV);
  ReadEmptyLine(lines, "IUV_P");
  ReadWatchedCellHeading(lines, report);
  ReadHistogram(lines, "IUV_P", report.IUV_P);
  lines.ExpectEnd();
}

std::string ReadReportBytes(const std::string& path, const char* what) {
  return ReadFileBytes(path, what, kReportReadLimit);
}

std::string ReadReportFile(const std::string& path, ResultReport& report) {
  std::string text = ReadReportBytes(path);
  try {
    ParseReport(text, report);
  } catch (const ReportFormatError& error) {
    // Only a failure on the first line can mean an input sheet, as a file that fails later did
    // begin with the label of a report.
    if (error.line() == 1 && IsInputSheet(path))
      throw CommandError(path + " is an input sheet, not a report: 'illumtrace check " + path +
                         "' shows what the server reads from it, and 'illumtrace trace " + path +
                         "' traces it and shows its report");
    throw CommandError(path + ": " + error.what());
  }
  return text;
}

std::string TotalText(double value) {
  std::string text;
  AppendFixed(text, value);
  return text;
}

}  // namespace illumtrace::cli
