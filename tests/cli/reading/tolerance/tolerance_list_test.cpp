/*
 * Checks how tolerance text becomes cells, limits and a distribution, from one CELLS=LIMITS
 * argument or a tabbed file, and how a finished list is screened. Each table row pairs an input
 * with the expected fields or a fragment of the expected message. A cell repeated inside one
 * tolerance is refused while parsing; overlap between tolerances shows only once
 * CheckToleranceCells sees the whole list.
 */
#include "cli/reading/tolerance/tolerance_list.h"

#include <gtest/gtest.h>

#include "cli/shared/exit_status.h"

namespace illumtrace::cli {
namespace {

TEST(ToleranceList, ParsesCellsLimitsAndDistributions) {
  struct Case {
    const char* text;
    const char* name;
    size_t cells;
    // Per cent limits stay in per cent: ±2% gives -2 and 2 with relative set, not 0.02.
    double low;
    double high;
    bool relative;
    // Named after the limits, so second after +- (+-0.1:normal) but third after a pair
    // (-1%:3%:end); normal when left out.
    Distribution distribution;
  };
  // The plus-minus sign ends its own literal because a hex escape takes in every hex digit after
  // it: joined, \xb1 would swallow the 0 of 0.05.
  const Case cases[] = {
      {"D26=\xc2\xb1"
       "0.05",
       "D26", 1, -0.05, 0.05, false, Distribution::kNormal},
      {"d26,D27=+-0.05", "D26,D27", 2, -0.05, 0.05, false, Distribution::kNormal},
      {"C20=-0.02:+0.05", "C20", 1, -0.02, 0.05, false, Distribution::kNormal},
      {"B26=\xc2\xb1"
       "2%:uniform",
       "B26", 1, -2, 2, true, Distribution::kUniform},
      {"B26=-1%:3%:end", "B26", 1, -1, 3, true, Distribution::kEnd},
      {"C20=+-0.1:normal", "C20", 1, -0.1, 0.1, false, Distribution::kNormal},
  };
  for (const Case& c : cases) {
    const Tolerance tolerance = ParseTolerance(c.text, "--tol");
    EXPECT_EQ(tolerance.name, c.name) << c.text;
    EXPECT_EQ(tolerance.cells.size(), c.cells) << c.text;
    EXPECT_EQ(tolerance.low, c.low) << c.text;
    EXPECT_EQ(tolerance.high, c.high) << c.text;
    EXPECT_EQ(tolerance.relative, c.relative) << c.text;
    EXPECT_EQ(tolerance.distribution, c.distribution) << c.text;
  }
}

TEST(ToleranceList, RefusesMalformedTolerancesInOneLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Reversed limits such as 0.05:-0.05 get the same answer as +-0, and a bare 0.05 is refused
  // because it gives neither +- nor a pair.
  const Case cases[] = {
      {"D26", "expected CELLS=LIMITS"},
      {"D26=0.05", "expected CELLS=LIMITS"},
      {"Z=+-1", "'Z' is no cell name"},
      {"D26,D26=+-1", "D26 is named twice"},
      {"D26=+-inf", "the limits must be finite numbers"},
      {"D26=nan:1", "the limits must be finite numbers"},
      {"D26=+-0", "the limits hold no deviation"},
      {"D26=0.05:-0.05", "the limits hold no deviation"},
      {"D26=-1:2%", "give both limits in per cent, or neither"},
      {"D26=+-1:gauss", "expected CELLS=LIMITS"},
  };
  for (const Case& c : cases) {
    try {
      ParseTolerance(c.text, "--tol");
      ADD_FAILURE() << c.text << " was taken";
    } catch (const UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << c.text << ": " << error.what();
      EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos) << error.what();
    }
  }
}

TEST(ToleranceList, ReadsAFileOfTabbedColumnsBelowItsHeaderWithComments) {
  // Mixed line ends, a blank line and comments before, beside and below the rows must leave just
  // two tolerances.
  const std::vector<Tolerance> tolerances = ParseToleranceFile(
      "# the lamp\r\ncells\tlimits\tdistribution\r\n\r\nC20\t+-0.2\t# axial\r\n"
      "D22,D23\t-0.01:0.05\tend\n  # the end\n",
      "t.tsv");
  ASSERT_EQ(tolerances.size(), 2u);
  EXPECT_EQ(tolerances[0].name, "C20");
  // "# axial" stands in the distribution column, yet counts as a comment, so the default applies.
  EXPECT_EQ(tolerances[0].distribution, Distribution::kNormal);
  EXPECT_EQ(tolerances[1].name, "D22,D23");
  EXPECT_EQ(tolerances[1].low, -0.01);
  EXPECT_EQ(tolerances[1].distribution, Distribution::kEnd);

  struct Case {
    const char* bytes;
    const char* message;
  };
  const Case refused[] = {
      {"cells\tlimits\n# none\n", "t.tsv: holds no tolerance below its header line"},
      {"cells\tlimits\nC20\n", "t.tsv line 2: expected CELLS, LIMITS"},
      {"cells\tlimits\n\nC20\t+-0.2\tcauchy\n", "t.tsv line 3: 'cauchy' is no distribution"},
  };
  for (const Case& c : refused) {
    try {
      ParseToleranceFile(c.bytes, "t.tsv");
      ADD_FAILURE() << c.bytes << " was taken";
    } catch (const CommandError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(ToleranceList, RefusesACellInTwoTolerances) {
  const std::vector<Tolerance> tolerances{ParseTolerance("D26,D27=+-0.05", "--tol"),
                                          ParseTolerance("C20=+-0.1", "--tol"),
                                          ParseTolerance("D27=+-0.01", "--tol")};
  try {
    CheckToleranceCells(tolerances);
    ADD_FAILURE() << "taken";
  } catch (const CommandError& error) {
    EXPECT_STREQ(error.what(),
                 "D27 lies in two tolerances, D26,D27 and D27: give each cell one tolerance");
  }
  // Without the third tolerance no cell is shared, so the same list passes.
  EXPECT_NO_THROW(CheckToleranceCells({tolerances[0], tolerances[1]}));
}

}  // namespace
}  // namespace illumtrace::cli
