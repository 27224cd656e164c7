#include "cli/presenting/help/man_page.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "cli/presenting/help/help_text.h"

namespace illumtrace::cli {

namespace {

// The code point of the UTF-8 sequence at text[at], and its length in bytes;
// a byte that starts no sequence stands for itself.
std::pair<uint32_t, size_t> CodePointAt(std::string_view text, size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
  if (length == 1 || at + length > text.size())
    return {byte, 1};
  uint32_t point = byte & (0x7F >> length);
  for (size_t next = 1; next < length; ++next)
    point = (point << 6) | (static_cast<unsigned char>(text[at + next]) & 0x3F);
  return {point, length};
}

// One line of text as roff reads it literally: backslashes and hyphens escaped
// (a hyphen in an option is a minus, to be copied), characters beyond ASCII
// named by their code points, and a leading control character disarmed.
std::string Escaped(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const auto [point, length] = CodePointAt(text, at);
    at += length;
    if (point == '\\') {
      out += "\\e";
    } else if (point == '-') {
      out += "\\-";
    } else if (point < 0x80) {
      out += static_cast<char>(point);
    } else {
      char name[16];
      std::snprintf(name, sizeof name, "\\[u%04X]", static_cast<unsigned>(point));
      out += name;
    }
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\''))
    out.insert(0, "\\&");
  return out;
}

std::string FilledLines(const std::vector<std::string>& lines) {
  std::string roff;
  for (const std::string& line : lines) roff += Escaped(line) + "\n";
  return roff;
}

std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

std::string ManPageOfHelp(const ManPageHeading& heading, std::string_view help) {
  const HelpText text = ReadHelpText(help);
  // No hyphenation and a ragged right edge: option names and paths stay whole.
  std::string roff = ".TH " + UpperCase(heading.name) + " 1 \"\" \"" + heading.source +
                     "\" \"illumtrace manual\"\n.nh\n.ad l\n";
  roff += ".SH NAME\n" + Escaped(heading.name) + " \\- " + Escaped(heading.summary) + "\n";
  if (!text.synopsis.empty())
    roff += ".SH SYNOPSIS\n.nf\n" + FilledLines(text.synopsis) + ".fi\n";
  if (!text.paragraphs.empty())
    roff += ".SH DESCRIPTION\n";
  for (const std::vector<std::string>& paragraph : text.paragraphs)
    roff += ".PP\n" + FilledLines(paragraph);
  for (const HelpSection& section : text.sections) {
    roff += ".SH " + UpperCase(section.title) + "\n" + FilledLines(section.lines);
    for (const HelpItem& item : section.items)
      roff += ".TP\n\\fB" + Escaped(item.term) + "\\fR\n" + FilledLines(item.lines);
  }
  if (!heading.seeAlso.empty()) {
    roff += ".SH SEE ALSO\n";
    for (size_t index = 0; index < heading.seeAlso.size(); ++index)
      roff += Escaped(heading.seeAlso[index]) + (index + 1 < heading.seeAlso.size() ? ",\n" : "\n");
  }
  return roff;
}

}  // namespace illumtrace::cli
