/*
 * Parses a command's printed help into a synopsis, paragraphs and titled sections. BlocksOf splits
 * the text at empty lines, and ReadHelpText picks a reader for each block, trying usage first,
 * then list, then paragraph. The blocks are views into the caller's text, but HelpText holds
 * string copies and can outlive it.
 */
#include "cli/presenting/help/help_text.h"

#include <algorithm>
#include <array>

namespace illumtrace::cli {

namespace {

using Block = std::vector<std::string_view>;

constexpr std::array<std::string_view, 2> kLabels = {"Exit status:", "Environment:"};

constexpr std::string_view kUsage = "Usage: ";

// The last block is the one being filled. An empty line opens a new one only if that has lines,
// and an empty last block is dropped, so each block returned has a first line to test.
std::vector<Block> BlocksOf(std::string_view help) {
  std::vector<Block> blocks(1);
  while (!help.empty()) {
    const size_t end = help.find('\n');
    const std::string_view line = help.substr(0, end);
    help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
    if (!line.empty())
      blocks.back().push_back(line);
    else if (!blocks.back().empty())
      blocks.emplace_back();
  }
  if (blocks.back().empty())
    blocks.pop_back();
  return blocks;
}

// A line of blanks counts as all indentation, so Trimmed makes it empty.
size_t IndentOf(std::string_view line) {
  const size_t first = line.find_first_not_of(' ');
  return first == std::string_view::npos ? line.size() : first;
}

std::string Trimmed(std::string_view line) {
  return std::string(line.substr(IndentOf(line)));
}

// Continuation lines stand under the first line's text, past "Usage: ".
void ReadSynopsis(HelpText& text, const Block& block) {
  for (std::string_view line : block) {
    // Removes at most the 7 characters of "Usage: ": a continuation indented by 9 keeps 2 blanks.
    line.remove_prefix(line.starts_with(kUsage) ? kUsage.size()
                                                : std::min(IndentOf(line), kUsage.size()));
    text.synopsis.emplace_back(line);
  }
}

bool IsList(const Block& block) {
  // The indent of 2 on the second line ensures that ReadList has an item before any continuation
  // line.
  return block.size() > 1 && block[0].ends_with(':') && IndentOf(block[0]) == 0 &&
         IndentOf(block[1]) == 2;
}

void ReadList(HelpText& text, const Block& block) {
  HelpSection section{std::string(block[0].substr(0, block[0].size() - 1)), {}, {}};
  for (size_t index = 1; index < block.size(); ++index) {
    const std::string_view line = block[index];
    if (IndentOf(line) != 2) {
      section.items.back().lines.push_back(Trimmed(line));
      continue;
    }
    const std::string_view item = line.substr(2);
    // Two blanks end the term: "--dir DIR  Text" splits after DIR. Without them the whole line is
    // the term.
    const size_t gap = item.find("  ");
    section.items.push_back({std::string(item.substr(0, gap)), {}});
    if (gap != std::string_view::npos)
      section.items.back().lines.push_back(Trimmed(item.substr(gap)));
  }
  text.sections.push_back(std::move(section));
}

// Text, in which a line that starts with a label opens the label's section.
void ReadParagraph(HelpText& text, const Block& block) {
  // Points at the list being filled. It is set anew whenever a section is added, since growing the
  // vector can move the older ones.
  std::vector<std::string>* lines = nullptr;
  for (std::string_view line : block) {
    for (std::string_view label : kLabels) {
      if (line.starts_with(label)) {
        text.sections.push_back({std::string(label.substr(0, label.size() - 1)), {}, {}});
        lines = &text.sections.back().lines;
        line.remove_prefix(label.size());
      }
    }
    if (lines == nullptr)
      lines = &text.paragraphs.emplace_back();
    if (IndentOf(line) < line.size())
      lines->push_back(Trimmed(line));
  }
}

}  // namespace

HelpText ReadHelpText(std::string_view help) {
  HelpText text;
  for (const Block& block : BlocksOf(help)) {
    if (block[0].starts_with(kUsage))
      ReadSynopsis(text, block);
    else if (IsList(block))
      ReadList(text, block);
    else
      ReadParagraph(text, block);
  }
  return text;
}

// The pointer leads into text, so it holds only while text lives and its sections stay unchanged.
const HelpSection* FindHelpSection(const HelpText& text, std::string_view title) {
  const auto found =
      std::find_if(text.sections.begin(), text.sections.end(),
                   [&](const HelpSection& section) { return section.title == title; });
  return found == text.sections.end() ? nullptr : &*found;
}

}  // namespace illumtrace::cli
