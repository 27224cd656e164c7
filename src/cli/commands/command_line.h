#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace illumtrace::cli {

// The words after the subcommand: operands, options with their values, and
// whether help was asked for.
struct CommandLine {
  std::vector<std::string> operands;
  std::map<std::string, std::string, std::less<>> values;
  bool help = false;

  std::optional<std::string> Value(std::string_view option) const;
};

// Parses `words` against the options that take a value (e.g. "--png", "-o").
// Values follow as the next word or, for long options, after '='. "--help" and
// "-h" ask for help; "--" ends the options. Throws UsageError for an unknown
// option or a missing value.
CommandLine ParseCommandLine(std::span<char* const> words,
                             std::span<const std::string_view> valueOptions);

}  // namespace illumtrace::cli
