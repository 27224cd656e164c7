/*
 * Checks how a search judges designs. A constraint text is parsed into a figure, a direction and a
 * limit; a design's figures then become a score, and IsBetter orders two scores under the goal.
 * Figures and censored flags run parallel to goal.columns, so a test finds a figure's place by its
 * key before setting it. The last test sends scores through their packed form and back, unpacked
 * against the same goal.
 */
#include "cli/reading/optimize/search_goal.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cli/reading/optimize/step_share.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {
namespace {

const double kNaN = std::nan("");

// The second argument admits the figures that need a target: with true a target key is accepted,
// with false target.spill is refused below.
TEST(SearchGoal, ReadsConstraintsOnTheFiguresByKey) {
  const Constraint atLeast = ParseConstraint("target.nine_point.min_max>=0.8", true);
  EXPECT_STREQ(atLeast.figure->key, "target.nine_point.min_max");
  EXPECT_EQ(atLeast.Text(), "target.nine_point.min_max >= 0.8");
  // A violation is the distance by which the limit is missed and 0 once it is met: 0.7 against at
  // least 0.8 gives 0.1. The subtraction rounds, hence the tolerance.
  EXPECT_EQ(atLeast.Violation(0.9), 0);
  EXPECT_NEAR(atLeast.Violation(0.7), 0.1, 1e-15);
  EXPECT_TRUE(std::isnan(atLeast.Violation(kNaN)));
  const Constraint atMost = ParseConstraint("field.uniformity.cv<=+1e-1", false);
  EXPECT_EQ(atMost.Text(), "field.uniformity.cv <= 0.1");
  EXPECT_NEAR(atMost.Violation(0.25), 0.15, 1e-15);
  // Refused in turn are a missing operator, a bare =, a strict >, a reversed operator, no number,
  // trailing text, a limit that is not a number, an unknown key, and a target figure while no
  // target is given.
  for (const char* bad : {"ratio", "ratio=0.8", "ratio>0.8", "ratio=>0.8", "ratio>=", "ratio>=1x",
                          "ratio>=nan", "shine>=1", "target.spill<=0.1"})
    EXPECT_THROW(ParseConstraint(bad, false), UsageError) << bad;
}

// A field lit to the map's edge is "at least" its width: a lower bound meets
// a lower bound on the figure where it proves it, and an upper bound never.
TEST(SearchGoal, MeetsAConstraintOnABoundOnlyWhereTheBoundProvesIt) {
  struct Case {
    const char* constraint;
    double value;
    bool censored;
    double violation;  // not a number: cannot be judged
  };
  // A censored 41 means 41 or more, so it misses a limit of at most 26 by at least 15. A censored
  // 20 could really be 20 or 40, so the same limit cannot be judged and the violation is not a
  // number.
  const Case cases[] = {
      {"field.width_mm<=26", 41, false, 15},  {"field.width_mm<=26", 41, true, 15},
      {"field.width_mm<=26", 20, false, 0},   {"field.width_mm<=26", 20, true, kNaN},
      {"field.width_mm>=30", 41, true, 0},    {"field.width_mm>=30", 20, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.constraint) + (c.censored ? ", at least " : ", ") +
                 std::to_string(c.value));
    const double violation = ParseConstraint(c.constraint, false).Violation(c.value, c.censored);
    // Not a number is unequal even to itself, so that case needs its own check.
    if (std::isnan(c.violation))
      EXPECT_TRUE(std::isnan(violation));
    else
      EXPECT_EQ(violation, c.violation);
  }
  // The score reads the bound from its figures and meets no upper bound with it.
  const SearchGoal goal = ChooseSearchGoal(std::nullopt, "ratio", false, {"field.width_mm<=26"});
  // With each figure at 20 and nothing censored, the width of 20 keeps within 26.
  std::vector<double> figures(goal.columns.size(), 20);
  std::vector<char> censored(goal.columns.size(), 0);
  EXPECT_TRUE(ScoreOfFigures(goal, figures, censored).feasible);
  for (size_t c = 0; c < goal.columns.size(); ++c)
    censored[c] = goal.columns[c]->key == std::string("field.width_mm");
  // Only the flag on the width has changed, not its number: a violation that cannot be judged must
  // count as not feasible.
  EXPECT_FALSE(ScoreOfFigures(goal, figures, censored).feasible);
}

TEST(SearchGoal, PrefersDesignsThatMeetTheConstraintsThenTheGoal) {
  SearchGoal goal = ChooseSearchGoal(std::nullopt, "ratio", false, {"ixy.peak>=1"});
  // Sets the two figures that decide here and leaves the rest at 0. Keys are C strings, so one
  // side is made a std::string to compare the text and not the pointers.
  const auto score = [&goal](double ratio, double peak) {
    std::vector<double> figures(goal.columns.size(), 0.0);
    for (size_t c = 0; c < goal.columns.size(); ++c) {
      if (goal.columns[c]->key == std::string("ratio"))
        figures[c] = ratio;
      if (goal.columns[c]->key == std::string("ixy.peak"))
        figures[c] = peak;
    }
    return ScoreOfFigures(goal, figures);
  };
  struct Case {
    Score first;
    Score second;
    bool better;
  };
  // Feasibility comes first, so 0.5 with a peak of 2 beats 0.9 with a peak of 0.5. Between two
  // that miss the peak of 1, 0.9 misses by 0.1 and 0.5 by 0.5, and the goal does not count.
  const Case cases[] = {
      {score(0.5, 2), score(0.9, 0.5), true},    // meets the constraint
      {score(0.9, 2), score(0.5, 2), true},      // the higher goal
      {score(0.5, 2), score(0.5, 3), false},     // equals are not better
      {score(0.1, 0.9), score(0.9, 0.5), true},  // misses it by less
      {score(0.1, 2), score(kNaN, 2), true},     // a number beats none
      {score(kNaN, 2), score(0.1, 2), false},
      {score(0.9, kNaN), score(0.1, 0.2), false},  // a figure that is none meets nothing
  };
  for (const Case& c : cases) EXPECT_EQ(IsBetter(goal, c.first, c.second), c.better);
  // The direction is read from the goal when scores are compared. A goal that is not a number must
  // lose in this direction as well.
  goal.minimize = true;
  EXPECT_TRUE(IsBetter(goal, score(0.5, 2), score(0.9, 2)));
  EXPECT_TRUE(IsBetter(goal, score(0.5, 2), score(kNaN, 2)));
}

TEST(SearchGoal, SharesEvaluationsBetweenProcessesExactly) {
  const SearchGoal goal = ChooseSearchGoal(std::nullopt, "ratio", false, {"ratio>=0.5"});
  StepShare share;
  share.interrupted = true;
  // In doubles 0.1 + 0.2 is not 0.3 but slightly more, so a packed form that rounds to a few
  // digits would fail the exact comparison below.
  std::vector<double> figures(goal.columns.size(), 0.1 + 0.2);
  figures[1] = kNaN;
  std::vector<char> censored(goal.columns.size(), 0);
  censored[2] = 1;
  share.traced.push_back(
      {{25.8731, 1.5}, {"25.8731", "1.5"}, ScoreOfFigures(goal, figures, censored)});
  share.paths.push_back({2, {{"25.8731", "1.5"}, {"25", ""}}});
  // The length is given because a string made from the bare literal would end at the zero byte;
  // the packed form must carry all three bytes.
  share.best.emplace(std::vector<std::string>{"25.8731", "1.5"}, std::string("a\0b", 3));
  const StepShare back = UnpackStepShare(PackStepShare(share), goal);
  EXPECT_TRUE(back.interrupted);
  ASSERT_EQ(back.traced.size(), 1u);
  EXPECT_EQ(back.traced[0].values, share.traced[0].values);
  EXPECT_EQ(back.traced[0].texts, share.traced[0].texts);
  EXPECT_EQ(back.traced[0].score.figures[0], 0.1 + 0.2);
  EXPECT_TRUE(std::isnan(back.traced[0].score.figures[1]));
  EXPECT_EQ(back.traced[0].score.censored, censored) << "the bounds go with the figures";
  EXPECT_FALSE(back.traced[0].score.feasible);
  EXPECT_EQ(back.paths, share.paths);
  EXPECT_EQ(back.best, share.best);
}

}  // namespace
}  // namespace illumtrace::cli
