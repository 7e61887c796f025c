/*
 * Feeds paths of points to the recogniser and checks both the final string and the sequence of
 * strings passed to the writer. The table covers thresholds, ties, repeats and turns; the separate
 * tests look at state the table does not show, namely where the anchor stays and what clearing
 * leaves behind.
 */
#include "gesture_agent/recognizer/direction_recognizer.h"

#include <gtest/gtest.h>

#include <vector>

namespace gesture {
namespace {

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// At least one point is required, because the first is read unconditionally.
struct PathCase {
  const char* name;
  std::vector<QPointF> points;  // the press first, then the drags
  const char* expected;
  std::vector<std::string> writes;  // what the overlay is told, in order
};

class DirectionRecognizerTest : public testing::TestWithParam<PathCase> {};

TEST_P(DirectionRecognizerTest, ReducesThePathToLetters) {
  const PathCase& c = GetParam();
  std::vector<std::string> writes;
  DirectionRecognizer recognizer(
      [&](const std::string& direction) { writes.push_back(direction); });
  recognizer.setLastLocation(c.points.front());
  // Starts at 1 because the press only sets the anchor and is never a movement.
  for (size_t i = 1; i < c.points.size(); ++i) {
    recognizer.updateDirections(c.points[i]);
  }
  EXPECT_EQ(recognizer.direction(), c.expected);
  EXPECT_EQ(writes, c.writes);
}

// The threshold is inclusive: 23 gives nothing, 24 gives a letter. Small moves are not summed step
// by step: 5 to 20 leave the anchor at 0, and 25 is then measured from there. In the tie cases 12
// + 12 reaches 24 with neither axis larger, so the vertical letter wins.
INSTANTIATE_TEST_SUITE_P(
    Paths,
    DirectionRecognizerTest,
    testing::Values(
        PathCase{"RightThenMoreRightIsOneLetter", {{0, 0}, {30, 0}, {60, 0}}, "R", {"R"}},
        PathCase{"TieGoesVertical", {{0, 0}, {12, 12}}, "U", {"U"}},
        PathCase{"TieDownward", {{0, 0}, {-12, -12}}, "D", {"D"}},
        PathCase{"BelowThresholdThenReached", {{0, 0}, {23, 0}, {24, 0}}, "R", {"R"}},
        PathCase{"SmallMovesAddUpFromTheAnchor",
                 {{0, 0}, {5, 0}, {10, 0}, {15, 0}, {20, 0}, {25, 0}},
                 "R",
                 {"R"}},
        PathCase{"LeftDominant", {{100, 100}, {70, 110}}, "L", {"L"}},
        PathCase{"RightDownLeft",
                 {{0, 0}, {40, 0}, {40, -40}, {0, -40}},
                 "RDL",
                 {"R", "RD", "RDL"}},
        PathCase{"LetterMayComeBack",
                 {{0, 0}, {40, 0}, {40, 40}, {80, 40}},
                 "RUR",
                 {"R", "RU", "RUR"}},
        PathCase{"NoMovement", {{10, 10}, {10, 10}, {11, 9}}, "", {}},
        // The anchor moves to every step, so a diagonal drift gives a staircase of letters.
        PathCase{"AnchorFollowsEachStep",
                 {{0, 0}, {24, 0}, {24, 24}, {48, 24}, {48, 48}},
                 "RURU",
                 {"R", "RU", "RUR", "RURU"}}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(DirectionRecognizerStateTest, AnchorMovesOnlyWithASteps) {
  // Built without a writer, which is allowed: letters are still collected, just not reported.
  DirectionRecognizer recognizer;
  recognizer.setLastLocation({0, 0});
  recognizer.updateDirections({10, 0});
  EXPECT_EQ(recognizer.lastLocation(), QPointF(0, 0));
  // From (10, 0) this would also read as U, with dx = -10 and dy = 30, so it is the anchor check
  // above that shows the short move was not taken as a step.
  recognizer.updateDirections({0, 30});
  EXPECT_EQ(recognizer.lastLocation(), QPointF(0, 30));
  EXPECT_EQ(recognizer.direction(), "U");
}

TEST(DirectionRecognizerStateTest, ClearingStartsAFreshString) {
  std::vector<std::string> writes;
  DirectionRecognizer recognizer(
      [&](const std::string& direction) { writes.push_back(direction); });
  recognizer.addDirection('L');
  recognizer.addDirection('L');
  recognizer.clearDirection();
  EXPECT_EQ(recognizer.direction(), "");
  // After clearing, the same letter is new again.
  recognizer.addDirection('L');
  // Two entries from three calls: the repeated L is not reported, and neither is the clearing
  // itself.
  EXPECT_EQ(writes, (std::vector<std::string>{"L", "L"}));
}

}  // namespace
}  // namespace gesture
