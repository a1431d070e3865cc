// Tests of winning: the enemy base, the last ship afloat, the question and who moves next.
#include <gmock/gmock.h>

#include <climits>
#include <string>

#include "game_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

const std::string kBlueWins = "ask Blue wins! Play again? [Play again?]";
const std::string kRedWins = "ask Red wins! Play again? [Play again?]";

using VictoryTest = GameTest;

TEST_F(VictoryTest, BaseZonesAreStrictInteriorsOfTheEnemyBase) {
    struct Case {
        Side side;
        std::int32_t x, y;
        bool wins;
    };
    const Case cases[] = {
        // Blue wins in the Red base, x 431..489, y 531..589.
        {Side::Blue, 431, 531, true},
        {Side::Blue, 489, 589, true},
        {Side::Blue, 430, 560, false},
        {Side::Blue, 490, 560, false},
        {Side::Blue, 460, 530, false},
        {Side::Blue, 460, 590, false},
        {Side::Blue, 360, 30, false},  // its own base
        // Red wins in the Blue base, x 331..389, y 1..59.
        {Side::Red, 331, 1, true},
        {Side::Red, 389, 59, true},
        {Side::Red, 360, 0, false},
        {Side::Red, 360, 60, false},
        {Side::Red, 330, 30, false},
        {Side::Red, 390, 30, false},
        {Side::Red, 460, 560, false},  // its own base
        {Side::Red, INT_MIN, INT_MIN, false},
        // Any other side value is treated as Blue.
        {Side{2}, 460, 560, true},
        {Side{2}, 360, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.side) << " at " << c.x << "," << c.y);
        window.StartGame();
        CShip ship;
        ship.x = c.x;
        ship.y = c.y;
        game.CheckVictory(ship, c.side);
        if (c.wins)
            EXPECT_THAT(window.log, ElementsAre(c.side == Side::Red ? kRedWins : kBlueWins, "end"));
        else
            EXPECT_THAT(window.log, IsEmpty());
    }
}

struct WinCase {
    const char* what;
    ShipId ship;
    std::int32_t fromX, fromY, toX, toY;
    GameRect newSquare, oldSquare;
};

const WinCase kBaseWins[] = {
    {"blue", kHammer, 460, 500, 460, 560, {360, 460, 560, 660}, {360, 400, 560, 600}},
    {"red", kRanger, 360, 100, 360, 30, {240, -90, 480, 150}, {240, -20, 480, 220}},
};

TEST_F(VictoryTest, WinningMoveAsksThenPlaysOnOrEnds) {
    const GameSnapshot fresh = Snapshot();
    for (const WinCase& c : kBaseWins) {
        for (const bool yes : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.what << (yes ? " yes" : " no"));
            window.StartGame();
            Place(c.ship, c.fromX, c.fromY);
            Choose(c.ship);
            window.answers = {yes};

            Click(c.toX, c.toY);

            const bool blue = c.ship.side == Side::Blue;
            // The squares repainted are those of the winning move, even after a new game.
            EXPECT_THAT(window.log,
                        ElementsAreArray(Concat(
                            {"write panel", blue ? kBlueWins : kRedWins, yes ? "new game" : "end"},
                            PassTurnLines(c.ship.side, c.newSquare, c.oldSquare))));
            // The move still passes the turn, so a new game opens with the loser to move.
            EXPECT_EQ(game.m_redToMove, blue);
            EXPECT_EQ(window.ListOf(Side::Red).enabled, blue);
            EXPECT_EQ(window.ListOf(Side::Blue).enabled, !blue);
            if (yes) {
                EXPECT_EQ(Snapshot().ships, fresh.ships);
            } else {
                EXPECT_EQ(Ship(c.ship).x, c.toX);
                EXPECT_EQ(Ship(c.ship).y, c.toY);
            }
        }
    }
}

TEST_F(VictoryTest, NoWinOnAMoveWithCombat) {
    // UESS Katana beats Ranger inside the Red base: no question on that move.
    Place(kRanger, 460, 560);
    Place(kKatana, 460, 500);
    Choose(kKatana);
    Click(460, 560);
    EXPECT_EQ(Ship(kKatana).damage, 78);
    for (const std::string& line : window.log) EXPECT_EQ(line.rfind("ask", 0), std::string::npos);

    // The next move that ends in the base without a fight wins.
    window.log.clear();
    Choose(kKatana);
    Click(461, 561);
    ASSERT_GE(window.log.size(), 2u);
    EXPECT_EQ(window.log[1], kBlueWins);
}

struct LastShipCase {
    const char* what;
    ShipId mover, defender;
    ShipId lastAfloat;  // every other ship of its side is already destroyed
    Log kills;
    std::string question;
};

const LastShipCase kLastShips[] = {
    {"blue sinks the last red ship",
     kKatana,
     kHunter,
     kHunter,
     {"replace Red 1 Hunter (KIA)", "select Red 2"},
     kBlueWins},
    {"blue loses its last ship",
     kHammer,
     kRanger,
     kHammer,
     {"replace Blue 0 Hammer (KIA)", "select Blue 1"},
     kRedWins},
    {"red sinks the last blue ship",
     kRanger,
     kHammer,
     kHammer,
     {"replace Blue 0 Hammer (KIA)", "select Blue 1"},
     kRedWins},
    {"red loses its last ship",
     kNelson,
     kKatana,
     kNelson,
     {"replace Red 6 ESS Nelson (KIA)", "select Red 0"},
     kBlueWins},
};

TEST_F(VictoryTest, LosingTheLastShipAfloatEndsTheGame) {
    const GameSnapshot fresh = Snapshot();
    for (const LastShipCase& c : kLastShips) {
        for (const bool yes : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.what << (yes ? " yes" : " no"));
            window.StartGame();
            LeaveOnlyAfloat(c.lastAfloat);
            Place(c.defender, 400, 300);
            Place(c.mover, 400, 310);
            Choose(c.mover);
            window.answers = {yes};

            Click(400, 300);

            const std::int32_t r = FindRow(c.mover.side, c.mover.index)->moveRange;
            Log expected = Concat(c.kills, {c.question, yes ? "new game" : "end"});
            expected =
                Concat(expected, PassTurnLines(c.mover.side, {400 - r, 300 - r, 400 + r, 300 + r},
                                               {400 - r, 310 - r, 400 + r, 310 + r}));
            EXPECT_THAT(window.log, ElementsAreArray(expected));
            EXPECT_EQ(game.m_redToMove, c.mover.side == Side::Blue);
            if (yes) {
                EXPECT_EQ(Snapshot().ships, fresh.ships);
            }
        }
    }
}

}  // namespace
