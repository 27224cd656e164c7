// A sheet's own text reaches the terminal shown, never obeyed: ESC, BEL and
// CR in a surface's name and in a number cell's trailing text come out
// written as \x1b, \x07 and \x0d in warnings, errors and the layout's listing.
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_test_support.h"

namespace illumtrace::cli {
namespace {

using testing::RunTool;
using testing::TempFolder;

TEST(HostileText, ControlCharactersOfTheSheetAreShownEscaped) {
  std::string sheet = testing::kSmallSheet;
  sheet.replace(sheet.find("plane\t"), 5,
                "pl\x1b]0;owned\x07"
                "ane");
  sheet.replace(sheet.find("FAN_TH0\t\t0.2"), 12, "FAN_TH0\t\t0.2\x1b[2J\x07");
  // A file whose name holds controls, named in the error of a failed view.
  const std::string hostileName = "rep\x1b[8mort\r.xls";
  TempFolder folder;
  testing::WriteFile(folder / "sheet.txt", sheet);
  testing::WriteFile(folder / hostileName, "no report");
  struct Case {
    std::string arguments;
    const char* shown;  // escaped, in the output or the error
  };
  const Case cases[] = {
      {"check sheet.txt", "'0.2\\x1b[2J\\x07' reads 0.2"},
      {"trace sheet.txt -o report.xls", "'0.2\\x1b[2J\\x07' reads 0.2"},
      {"layout sheet.txt", "pl\\x1b]0;owned\\x07ane"},
      {"view '" + hostileName + "'", "rep\\x1b[8mort\\x0d.xls"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const auto result = RunTool(c.arguments, folder);
    const std::string shown = result.out + result.err;
    EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
    EXPECT_EQ(shown.find_first_of("\x1b\x07\r"), std::string::npos) << shown;
  }
}

}  // namespace
}  // namespace illumtrace::cli
