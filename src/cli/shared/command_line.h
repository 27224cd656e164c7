#pragma once

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace illumtrace::cli {

// The words after the subcommand: operands, options with their values, the
// options that stand alone, and whether help was asked for.
struct CommandLine {
  std::vector<std::string> operands;
  std::map<std::string, std::string, std::less<>> values;  // the last value of each option
  std::vector<std::pair<std::string, std::string>> given;  // every option and value, in order
  std::set<std::string, std::less<>> flags;
  bool help = false;

  std::optional<std::string> Value(std::string_view option) const;
  // Every value of an option given more than once, in order.
  std::vector<std::string> Values(std::string_view option) const;
  bool Has(std::string_view flag) const;
  // The option's whole number, from `least` to `most`, or `fallback` when the
  // option is not given. Throws UsageError for any other value.
  int WholeNumber(std::string_view option, int fallback, int least, int most) const;
};

// Parses `words` against the options that take a value (e.g. "--png", "-o") and
// those that stand alone (e.g. "--quiet", "--log"). Values follow as the next word or, for
// long options, after '='. "--help" and "-h" ask for help; "--" ends the
// options. Throws UsageError for an unknown option, a missing value or a value
// given to an option that takes none.
CommandLine ParseCommandLine(std::span<char* const> words,
                             std::span<const std::string_view> valueOptions,
                             std::span<const std::string_view> flagOptions = {});

}  // namespace illumtrace::cli
