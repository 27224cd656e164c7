#include "cli/presenting/sheets/sheet_description.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "cli/cli_test_support.h"

namespace illumtrace::cli {
namespace {

using testing::Cell;

// The line of the description that starts with the text.
std::string LineStartingWith(const std::string& description, const std::string& start) {
  const size_t begin = description.find("\n" + start);
  if (begin == std::string::npos)
    return "";
  return description.substr(begin + 1, description.find('\n', begin + 1) - begin - 1);
}

// A mirror, a refracting plane, and two mirrors in a row; the angle cells
// mirrored by a negative BIN_UV.
TEST(WriteSheetDescription, SaysWhichIndicesEachSurfaceReadsAndTheAngleWindow) {
  const std::map<Cell, std::string> cells = {
      {{2, 2}, "0.3"},   {{3, 2}, "0.6"},  {{4, 2}, "8"},    {{5, 2}, "1"},      {{6, 2}, "5"},
      {{8, 2}, "4"},     {{9, 2}, "1"},    {{10, 2}, "0.5"}, {{11, 2}, "-0.05"}, {{12, 2}, "20"},
      {{12, 3}, "20"},   {{14, 1}, "4"},   {{15, 1}, "1"},   {{19, 2}, "10"},    {{19, 8}, "1.1"},
      {{20, 5}, "2"},    {{20, 8}, "1.2"}, {{21, 5}, "1"},   {{21, 8}, "1.3"},   {{22, 5}, "3"},
      {{22, 1}, "0.05"}, {{22, 8}, "1.4"}, {{23, 5}, "2"},   {{23, 8}, "1.5"},
  };
  testing::TempFolder folder;
  const std::string path = folder / "IN_FM.txt";
  testing::WriteFile(path, testing::SheetText(cells));
  std::ostringstream out;
  WriteSheetDescription(out, ReadSheet(path));
  const std::string description = out.str();

  // Row s's indices take effect where surface s or s + 1 refracts.
  EXPECT_TRUE(LineStartingWith(description, "    0   20").ends_with(" -")) << description;
  EXPECT_TRUE(LineStartingWith(description, "    1   21").ends_with(" 1.2")) << description;
  EXPECT_TRUE(LineStartingWith(description, "    2   22").ends_with(" 1.3")) << description;
  EXPECT_TRUE(LineStartingWith(description, "    3   23").ends_with(" -")) << description;
  EXPECT_TRUE(LineStartingWith(description, "    4   24").ends_with(" -")) << description;

  EXPECT_NE(description.find("  type 2: spherical or plane mirror, reflects\n"), std::string::npos);
  EXPECT_NE(description.find("      indices: none read; its row's index is the medium behind the "
                             "mirror,\n        which a refracting surface right after it reads "
                             "as the index in front\n"),
            std::string::npos)
      << description;
  EXPECT_NE(description.find("      indices: the row before it is the medium in front, its own "
                             "row the medium behind\n"),
            std::string::npos);
  EXPECT_EQ(description.find("ignores the indices"), std::string::npos);

  EXPECT_NE(description.find("angle window: a ray whose final u or v lies outside +-1.025 rad "
                             "(20.5 cells of BIN_UV)\n    counts neither in IUV nor in IXY"),
            std::string::npos)
      << description;
}

// Two thousand million launch points each way, 20 passes and a full fan: the
// count of rays passes the largest integer and is still stated.
TEST(WriteSheetDescription, CountsTheRaysOfTheLargestSheet) {
  const std::map<Cell, std::string> cells = {
      {{2, 2}, "0.1"}, {{3, 2}, "1.5"},        {{4, 2}, "100000"},     {{5, 2}, "10"},
      {{6, 2}, "1"},   {{8, 2}, "2000000000"}, {{9, 2}, "2000000000"}, {{15, 1}, "20"},
  };
  testing::TempFolder folder;
  const std::string path = folder / "IN_FM.txt";
  testing::WriteFile(path, testing::SheetText(cells));
  std::ostringstream out;
  WriteSheetDescription(out, ReadSheet(path));
  EXPECT_NE(LineStartingWith(out.str(), "  rays:").find("= 8e+23"), std::string::npos) << out.str();
}

// The watched cell may be any integer; its centre is placed without overflow.
TEST(WriteSheetDescription, PlacesAWatchedCellFarOffTheMap) {
  const std::map<Cell, std::string> cells = {
      {{10, 2}, "0.5"}, {{12, 2}, "2147483647"}, {{12, 3}, "-2147483648"}};
  std::ostringstream out;
  WriteSheetDescription(out, ReadSheetFromBytes(testing::SheetText(cells)));
  EXPECT_EQ(LineStartingWith(out.str(), "  IUV_P watches"),
            "  IUV_P watches IXY cell [2147483647][-2147483648], centred on x 1.07374e+09 mm, y "
            "-1.07374e+09 mm")
      << out.str();
}

}  // namespace
}  // namespace illumtrace::cli
