#pragma once

// A help text as the command prints it, written as a manual page in roff for
// man(1), so that `man illumtrace-trace` and `illumtrace help trace` say the
// same: the help's synopsis, its paragraphs as the description, then each list
// (OPTIONS, ...) and labelled section (EXIT STATUS, ...) in the help's order.

#include <string>
#include <string_view>
#include <vector>

namespace illumtrace::cli {

struct ManPageHeading {
  std::string name;                  // "illumtrace-trace"
  std::string summary;               // the NAME line's words after the dash
  std::string source;                // "illumtrace 0.1.0"
  std::vector<std::string> seeAlso;  // "illumtrace(1)", ...
};

std::string ManPageOfHelp(const ManPageHeading& heading, std::string_view help);

}  // namespace illumtrace::cli
