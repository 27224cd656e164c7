/*
 * Sorts a command's words into operands, flags and options with values, and answers questions
 * about them afterwards. The parser checks option names against the caller's two lists and throws
 * UsageError for an unknown name, a missing value or a value given to a flag. A value is stored
 * twice: `values` keeps the last one for each option, `given` keeps them all in order, so Value
 * and Values differ when an option is repeated. Whether a value is a number in range is checked
 * only when WholeNumber asks.
 */
#include "cli/shared/command_line.h"

#include <algorithm>
#include <charconv>

#include "cli/shared/exit_status.h"

namespace illumtrace::cli {

std::optional<std::string> CommandLine::Value(std::string_view option) const {
  const auto found = values.find(option);
  if (found == values.end())
    return std::nullopt;
  return found->second;
}

bool CommandLine::Has(std::string_view flag) const {
  return flags.contains(flag);
}

std::vector<std::string> CommandLine::Values(std::string_view option) const {
  std::vector<std::string> found;
  for (const auto& [name, value] : given) {
    if (name == option)
      found.push_back(value);
  }
  return found;
}

int CommandLine::WholeNumber(std::string_view option, int fallback, int least, int most) const {
  const std::optional<std::string> text = Value(option);
  if (!text)
    return fallback;
  int value = 0;
  const char* end = text->data() + text->size();
  const auto [stop, error] = std::from_chars(text->data(), end, value);
  // Parsing stops at the first character that is not part of the number, so "12x" fails on stop !=
  // end; empty text, a leading plus and a number too large for int fail as well.
  if (error != std::errc() || stop != end || value < least || value > most)
    throw UsageError(std::string(option) + " takes a whole number from " + std::to_string(least) +
                     " to " + std::to_string(most) + ", not '" + *text + "'");
  return value;
}

namespace {

bool IsListed(std::span<const std::string_view> options, std::string_view name) {
  return std::find(options.begin(), options.end(), name) != options.end();
}

}  // namespace

CommandLine ParseCommandLine(std::span<char* const> words,
                             std::span<const std::string_view> valueOptions,
                             std::span<const std::string_view> flagOptions) {
  CommandLine line;
  bool optionsEnded = false;
  for (size_t index = 0; index < words.size(); ++index) {
    const std::string_view word = words[index];
    // A lone "-" is an operand, and after "--" so is every word, even one like "--help".
    if (optionsEnded || word == "-" || !word.starts_with('-')) {
      line.operands.emplace_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
    } else if (word == "--help" || word == "-h") {
      // Parsing goes on after a help request, so a wrong option later in the line still throws.
      line.help = true;
    } else {
      // Only long options are split at "=": "--name=4" gives "--name" and "4", while "-n=4" is
      // looked up whole.
      const size_t equals = word.starts_with("--") ? word.find('=') : std::string_view::npos;
      const std::string_view name = word.substr(0, equals);
      if (IsListed(flagOptions, name)) {
        if (equals != std::string_view::npos)
          throw UsageError("option '" + std::string(name) + "' takes no value");
        line.flags.emplace(name);
        continue;
      }
      if (!IsListed(valueOptions, name))
        throw UsageError("unknown option '" + std::string(name) + "'");
      std::string value;
      // An "=" with nothing after it gives an empty value. Without "=" the next word is taken
      // whatever it looks like, even if it starts with a dash.
      if (equals != std::string_view::npos)
        value = word.substr(equals + 1);
      else if (index + 1 < words.size())
        value = words[++index];
      else
        throw UsageError("option '" + std::string(name) + "' needs a value");
      // Copied here first, because the next line moves the text away.
      line.values[std::string(name)] = value;
      line.given.emplace_back(name, std::move(value));
    }
  }
  return line;
}

}  // namespace illumtrace::cli
