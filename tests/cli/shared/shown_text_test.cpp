// Text from a sheet or a report reaches the terminal with its control
// characters written out, and every other character as it is.
#include "cli/shared/shown_text.h"

#include <gtest/gtest.h>

namespace illumtrace::cli {
namespace {

TEST(EscapeControlCharacters, ShowsEveryControlAndKeepsTheRest) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"lens 1", "lens 1"},
      {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
      {"a\rb\nc\td", "a\\x0db\\x0ac\\x09d"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"del\x7f", "del\\x7f"},
      // C1 controls in UTF-8 (CSI U+009B), which some terminals obey.
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},
      // Other text beyond ASCII as it is: a no-break space, an e acute,
      // Japanese, and a lone byte of another encoding.
      {"\xc2\xa0\xc3\xa9", "\xc2\xa0\xc3\xa9"},
      {"\xe5\x85\x89\xe6\xba\x90", "\xe5\x85\x89\xe6\xba\x90"},
      {"\x83\x4b\xc2", "\x83\x4b\xc2"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeControlCharacters(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace illumtrace::cli
