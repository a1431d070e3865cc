// What the rules tell of a move, what they say a move at a point would do, the points that
// matter to the keyboard's target, and the words a reader hears of them (the position's words
// are narration_test.cpp's).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/narration.h"
#include "game/outcome.h"
#include "game/targets.h"
#include "game_fixture.h"

namespace {

class OutcomeTest : public GameTest {
protected:
    const RosterRow* Row(ShipId id) { return FindRow(id.side, id.index); }
    MoveOutcome Move(ShipId id, std::int32_t x, std::int32_t y) {
        Choose(id);
        return Told(x, y);
    }
    // A click, and what the rules told of it: once, whatever the click did.
    MoveOutcome Told(std::int32_t x, std::int32_t y) {
        window.told.clear();
        window.toldAt.clear();
        game.OnLButtonDown(0, x, y);
        EXPECT_EQ(window.told.size(), 1u);
        return window.told.empty() ? MoveOutcome{} : window.told.back();
    }
};

// Every kind of outcome, with the words a reader hears of it. The fights are the worked
// examples of the combat rules, at the start values.
TEST_F(OutcomeTest, EachKindOfMoveAnswersWithWhatItDidInWords) {
    struct Case {
        const char* what;
        ShipId mover;
        // Where an earlier turn left a ship, if the case needs one placed.
        struct {
            bool any;
            ShipId id;
            std::int32_t x, y, damage;
        } placed;
        std::int32_t x, y;
        MoveOutcome::Kind kind;
        Refusal refusal;
        const char* words;
    };
    const Case cases[] = {
        {"plain move", kHammer, {}, 60, 40, MoveOutcome::Kind::Moved,
         Refusal::None, "Hammer to A1."},
        {"past the right limit", kHammer, {}, 786, 20,
         MoveOutcome::Kind::Refused, Refusal::PastRightLimit, "No move: past the right limit."},
        {"a destroyer past its limit", kDefender, {true, kDefender, 700, 110, 0},
         771, 110, MoveOutcome::Kind::Refused, Refusal::PastRightLimit,
         "No move: past the right limit."},
        {"a destroyed ship", kHammer, {true, kHammer, 50, 20, 100}, 60,
         20, MoveOutcome::Kind::Refused, Refusal::Destroyed, "No move: Hammer is destroyed."},
        {"outside the square", kHammer, {}, 151, 20, MoveOutcome::Kind::Refused,
         Refusal::OutsideSquare, "No move: outside the movement square."},
        {"fight lost", kHammer, {true, kRanger, 120, 20, 0}, 110, 20,
         MoveOutcome::Kind::Moved, Refusal::None,
         "Hammer to B1. Fights Ranger: Hammer destroyed; Ranger damage 70."},
        {"fight won", kKatana, {true, kHunter, 100, 170, 0}, 100, 170,
         MoveOutcome::Kind::Moved, Refusal::None,
         "UESS Katana to B2. Fights Hunter: Hunter destroyed; UESS Katana damage 86."},
        {"boarding", kWashington, {true, kBurke, 200, 40, 0}, 200, 40,
         MoveOutcome::Kind::Moved, Refusal::None,
         "UESC Washington to C1. Fights ESS Burke: ESS Burke boarded and taken, 25 troops left; "
         "UESC Washington damage 53."},
        {"repair", kKatana, {true, kKatana, 25, 170, 25}, 30, 200,
         MoveOutcome::Kind::Moved, Refusal::None,
         "UESS Katana to A3, in the Blue repair station. Repaired: damage 15."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.StartGame();
        if (c.placed.any) Place(c.placed.id, c.placed.x, c.placed.y, c.placed.damage);
        const MoveOutcome o = Move(c.mover, c.x, c.y);
        EXPECT_EQ(o.kind, c.kind);
        EXPECT_EQ(o.refusal, c.refusal);
        EXPECT_EQ(o.side, c.mover.side);
        // Nothing is asked of the window before the right limit: no ship is named then.
        EXPECT_EQ(o.mover, c.x > kRightLimit ? nullptr : Row(c.mover));
        EXPECT_EQ(DescribeOutcome(o, false), c.words);
    }
}

TEST_F(OutcomeTest, AWinIsToldBeforeItsQuestionWithTheDamagesOfTheMove) {
    // Nightstalker into the Red base; a Yes starts the new game inside the move.
    Place(kNightstalker, 460, 500);
    window.answers = {true};
    MoveOutcome o = Move(kNightstalker, 460, 560);
    EXPECT_TRUE(o.won);
    EXPECT_EQ(o.winner, Side::Blue);
    ASSERT_EQ(window.toldAt.size(), 1u);
    EXPECT_EQ(window.log.at(window.toldAt[0]), "ask Blue wins! Play again? [Play again?]");
    EXPECT_EQ(window.log.at(window.toldAt[0] + 1), "new game");
    EXPECT_EQ(DescribeOutcome(o, true), "Nightstalker to E6, in the Red base. New game.");

    // A fight that sinks the last enemy ship ends the game too; the fight is told first.
    window.StartGame();
    LeaveOnlyAfloat(kRanger);
    Place(kRanger, 120, 150);
    o = Move(kKatana, 110, 150);
    ASSERT_TRUE(o.won);
    ASSERT_EQ(window.toldAt.size(), 1u);
    EXPECT_EQ(window.log.at(window.toldAt[0]), "ask Blue wins! Play again? [Play again?]");
    EXPECT_EQ(window.log.at(window.toldAt[0] + 1), "end");
    EXPECT_EQ(o.defender, Row(kRanger));
    EXPECT_TRUE(o.moverWon);
    EXPECT_EQ(DescribeOutcome(o, false),
              "UESS Katana to B2. Fights Ranger: Ranger destroyed; UESS Katana damage 78. Blue "
              "wins.");
}

TEST_F(OutcomeTest, ThePreviewIsWhatTheMoveThenDoes) {
    Place(kRanger, 120, 20);
    const struct {
        std::int32_t x, y;
        Refusal refusal;
        const RosterRow* engages;
        bool repairs;
    } points[] = {
        {96, 20, Refusal::None, Row(kRanger), false},   // 24 pixels off: in reach
        {95, 20, Refusal::None, nullptr, false},        // 25 off: out of reach
        {151, 20, Refusal::OutsideSquare, nullptr, false},
        {786, 20, Refusal::PastRightLimit, nullptr, false},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        Choose(kHammer);
        const MovePreview preview = game.Preview(Row(kHammer), p.x, p.y);
        EXPECT_EQ(preview.refusal, p.refusal);
        EXPECT_EQ(preview.engages, p.engages);
        const GameSnapshot before = Snapshot();
        const MoveOutcome o = Told(p.x, p.y);
        EXPECT_EQ(o.refusal, p.refusal);
        EXPECT_EQ(o.defender, p.engages);
        if (p.refusal == Refusal::None) {
            window.StartGame();
            Place(kRanger, 120, 20);
        } else {
            EXPECT_EQ(Snapshot(), before);
        }
    }
}

TEST_F(OutcomeTest, TargetStaysInTheSquareAndOnTheBoard) {
    Choose(kHammer);  // at 50, 20, reach 100: the square runs off the board's top and left
    std::int32_t x = -500;
    std::int32_t y = -500;
    ClampTarget(game, Row(kHammer), x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    x = 1000;
    y = 1000;
    ClampTarget(game, Row(kHammer), x, y);
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 120);
    // Hunter's square reaches past the board's right edge: the target stops at its last pixel,
    // where a move is refused for the right limit.
    Choose(kHunter);
    x = 1000;
    ClampTarget(game, Row(kHunter), x, y);
    EXPECT_EQ(x, kBoardWidth - 1);
}

TEST_F(OutcomeTest, PointsThatMatterAreLegalMovesNearestEnemyFirst) {
    Choose(kKatana);  // at 25, 170, reach 90
    Place(kFalcon, 100, 100);
    Place(kRanger, 60, 200);
    Place(kHunter, 140, 170);  // 115 off, but 25 past the square's edge: out of reach
    const std::vector<TargetPoint> points = PointsThatMatter(game, Row(kKatana));
    const std::vector<TargetPoint> expected = {
        {TargetPoint::Kind::Enemy, Row(kRanger), 60, 200},
        {TargetPoint::Kind::Enemy, Row(kFalcon), 100, 100},
        {TargetPoint::Kind::Repair, nullptr, 32, 210},
    };
    EXPECT_EQ(points, expected);
    for (const TargetPoint& p : points) {
        const MovePreview preview = game.Preview(Row(kKatana), p.x, p.y);
        EXPECT_EQ(preview.refusal, Refusal::None);
        EXPECT_EQ(preview.engages, p.enemy);
    }
    EXPECT_EQ(TargetPointName(points[2]), "the Blue repair station");
    EXPECT_EQ(DescribeTarget(game, Row(kKatana), 60, 200),
              "A3, in the Blue repair station; engages Ranger, repairs.");
    EXPECT_EQ(DescribeTarget(game, Row(kKatana), 32, 210),
              "A3, in the Blue repair station; repairs.");
    EXPECT_EQ(DescribeTarget(game, Row(kKatana), 25, 170), "On UESS Katana, A2.");
    EXPECT_EQ(DescribeExactPoint(game, Row(kKatana), 60, 200),
              "Target at 60, 200, 35 right, 30 down of UESS Katana. UESS Katana at 25, 170.");

    // A destroyed ship has nothing in reach, and the base is reached only from near it.
    Place(kKatana, 25, 170, 100);
    EXPECT_TRUE(PointsThatMatter(game, Row(kKatana)).empty());
    Choose(kNightstalker);
    Place(kNightstalker, 460, 455);
    const std::vector<TargetPoint> near = PointsThatMatter(game, Row(kNightstalker));
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0], (TargetPoint{TargetPoint::Kind::Base, nullptr, 460, 560}));
}

}  // namespace
