#pragma once

// A page of the manual as GitHub reads it (CommonMark with its tables, parsed by
// cmark-gfm): the targets of its links and images, the anchors of its headings,
// its fenced code blocks and its tables, each under the heading it stands below.
// Code spans and blocks hold no links.

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace illumtrace::testing {

struct MarkdownTable {
  std::string heading;                         // the text of the heading above it
  std::vector<std::vector<std::string>> rows;  // the header row first; code spans as their text
};

struct MarkdownPage {
  std::vector<std::string> links;  // destinations of links and images, as written
  std::set<std::string> anchors;   // "run-sheet-trace-with-the-real-server"
  std::vector<std::string> codeBlocks;
  std::vector<MarkdownTable> tables;
};

// The text of a node: its literal text, code spans included, line breaks as spaces.
inline std::string TextOf(cmark_node* node) {
  switch (cmark_node_get_type(node)) {
    case CMARK_NODE_TEXT:
    case CMARK_NODE_CODE:
    case CMARK_NODE_HTML_INLINE:
      return cmark_node_get_literal(node);
    case CMARK_NODE_SOFTBREAK:
    case CMARK_NODE_LINEBREAK:
      return " ";
    default:
      break;
  }
  std::string text;
  for (cmark_node* child = cmark_node_first_child(node); child != nullptr;
       child = cmark_node_next(child))
    text += TextOf(child);
  return text;
}

// The anchor GitHub gives a heading: lower case, spaces as hyphens, and only
// letters, digits, hyphens and underscores kept (bytes beyond ASCII too).
inline std::string AnchorOf(std::string_view heading) {
  std::string anchor;
  for (char c : heading) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == ' ')
      anchor += '-';
    else if (std::isalnum(byte) || c == '-' || c == '_' || byte >= 0x80)
      anchor += static_cast<char>(std::tolower(byte));
  }
  return anchor;
}

inline MarkdownPage ParseMarkdown(std::string_view text) {
  cmark_gfm_core_extensions_ensure_registered();
  cmark_parser* parser = cmark_parser_new(CMARK_OPT_DEFAULT);
  cmark_parser_attach_syntax_extension(parser, cmark_find_syntax_extension("table"));
  cmark_parser_feed(parser, text.data(), text.size());
  cmark_node* document = cmark_parser_finish(parser);
  MarkdownPage page;
  std::map<std::string, int> seen;
  std::string heading;
  cmark_iter* iter = cmark_iter_new(document);
  for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
    if (event != CMARK_EVENT_ENTER)
      continue;
    cmark_node* node = cmark_iter_get_node(iter);
    const std::string_view type = cmark_node_get_type_string(node);
    if (cmark_node_get_type(node) == CMARK_NODE_HEADING) {
      heading = TextOf(node);
      const std::string anchor = AnchorOf(heading);
      const int count = seen[anchor]++;
      page.anchors.insert(count == 0 ? anchor : anchor + "-" + std::to_string(count));
    } else if (cmark_node_get_type(node) == CMARK_NODE_LINK ||
               cmark_node_get_type(node) == CMARK_NODE_IMAGE) {
      page.links.emplace_back(cmark_node_get_url(node));
    } else if (cmark_node_get_type(node) == CMARK_NODE_CODE_BLOCK) {
      page.codeBlocks.emplace_back(cmark_node_get_literal(node));
    } else if (type == "table") {
      page.tables.push_back({heading, {}});
    } else if (type == "table_row" || type == "table_header") {
      page.tables.back().rows.emplace_back();
    } else if (type == "table_cell") {
      page.tables.back().rows.back().push_back(TextOf(node));
    }
  }
  cmark_iter_free(iter);
  cmark_node_free(document);
  cmark_parser_free(parser);
  return page;
}

}  // namespace illumtrace::testing
