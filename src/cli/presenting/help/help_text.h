#pragma once

// A help text as the command prints it, read by its parts, for the manual page
// made from it. The help is read by its blocks, separated by empty lines:
//   "Usage: ..." and the lines below it           the synopsis
//   "Title:" over lines "  TERM  text", text      a list of items under the
//     continued on deeper indented lines            title (Options, Methods)
//   a line that starts "Exit status:" or          a section of that title,
//     "Environment:", and the lines after it        the label's text in it
//   any other block                               a paragraph of description

#include <string>
#include <string_view>
#include <vector>

namespace illumtrace::cli {

struct HelpItem {
  std::string term;                // "--dir DIR", "-h, --help"
  std::vector<std::string> lines;  // its text, without the indentation
};

struct HelpSection {
  std::string title;               // "Options", "Exit status"
  std::vector<std::string> lines;  // text, for a section of a label
  std::vector<HelpItem> items;     // for a list
};

struct HelpText {
  std::vector<std::string> synopsis;  // "illumtrace run SHEET [--dir DIR] ...", continued
                                      // lines aligned under it
  std::vector<std::vector<std::string>> paragraphs;
  std::vector<HelpSection> sections;  // in the order of the help
};

HelpText ReadHelpText(std::string_view help);

// The list of that title; null when the help has none.
const HelpSection* FindHelpSection(const HelpText& text, std::string_view title);

}  // namespace illumtrace::cli
