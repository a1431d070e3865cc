// Tests of one board click: which clicks move, what a move does to the mover, repairs and the turn.
#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <string>

#include "game_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using MoveTest = GameTest;

// One click on one ship. The ship is first put at x, y with the given damage, then its side gets
// the turn and cx, cy is clicked.
struct ClickCase {
    const char* what;
    ShipId ship;
    std::int32_t x, y, damage;  // where and how the ship stands
    std::int32_t cx, cy;        // the click
    bool moves;
};

// Two limits apply together: the square of the ship's range and a right limit for its type, 785
// for fighters and shuttles but 770 for the four destroyers. The limit rows start at x 700, where
// even a range of 90 reaches 790, so the square can't be what refuses 771. There is no such limit
// on the other sides: clicks at y -80 and at INT_MAX are accepted.
const ClickCase kClicks[] = {
    // Hammer's square at the start is -50..150 x -80..120, bounds included.
    {"right edge", kHammer, 50, 20, 0, 150, 20, true},
    {"past right edge", kHammer, 50, 20, 0, 151, 20, false},
    {"left edge", kHammer, 50, 20, 0, -50, 20, true},
    {"past left edge", kHammer, 50, 20, 0, -51, 20, false},
    {"bottom edge", kHammer, 50, 20, 0, 50, 120, true},
    {"past bottom edge", kHammer, 50, 20, 0, 50, 121, false},
    {"top edge, off the board", kHammer, 50, 20, 0, 50, -80, true},
    {"past top edge", kHammer, 50, 20, 0, 50, -81, false},
    {"corner", kHammer, 50, 20, 0, 150, 120, true},
    {"past corner", kHammer, 50, 20, 0, 151, 121, false},
    {"own position", kHammer, 50, 20, 0, 50, 20, true},
    // The right limits hold even inside the square.
    {"785 for a fighter", kHunter, 700, 300, 0, 785, 300, true},
    {"786 for a fighter", kHunter, 700, 300, 0, 786, 300, false},
    {"771 for a light fighter", kFalcon, 700, 300, 0, 771, 300, true},
    {"785 for a shuttle", kMontana, 700, 300, 0, 785, 300, true},
    {"786 for a shuttle", kMontana, 700, 300, 0, 786, 300, false},
    {"770 for UESS Defender", kDefender, 700, 300, 0, 770, 300, true},
    {"771 for UESS Defender", kDefender, 700, 300, 0, 771, 300, false},
    {"770 for UESS Katana", kKatana, 700, 300, 0, 770, 300, true},
    {"771 for UESS Katana", kKatana, 700, 300, 0, 771, 300, false},
    {"770 for ESS Burke", kBurke, 700, 300, 0, 770, 300, true},
    {"771 for ESS Burke", kBurke, 700, 300, 0, 771, 300, false},
    {"770 for ESS Nelson", kNelson, 700, 300, 0, 770, 300, true},
    {"771 for ESS Nelson", kNelson, 700, 300, 0, 771, 300, false},
    {"damage 99 still moves", kHammer, 50, 20, 99, 50, 20, true},
    {"destroyed ship", kHammer, 50, 20, 100, 50, 20, false},
    {"far past destroyed", kHammer, 50, 20, 150, 60, 20, false},
    // Extreme click points, and ships that have wandered to the ends of the int range.
    {"INT_MIN x", kHammer, 50, 20, 0, INT_MIN, 20, false},
    {"INT_MAX x", kHammer, 50, 20, 0, INT_MAX, 20, false},
    {"INT_MIN y", kHammer, 50, 20, 0, 50, INT_MIN, false},
    {"INT_MAX y", kHammer, 50, 20, 0, 50, INT_MAX, false},
    {"both INT_MIN", kHammer, 50, 20, 0, INT_MIN, INT_MIN, false},
    {"far ship, own position", kHammer, INT_MIN, INT_MAX, 0, INT_MIN, INT_MAX, true},
    {"far ship, square corner", kHammer, INT_MIN, INT_MAX, 0, INT_MIN + 100, INT_MAX - 100, true},
    {"far ship, past its square", kHammer, INT_MIN, INT_MAX, 0, INT_MIN + 101, INT_MAX, false},
    {"far ship, other end", kHammer, INT_MIN + 50, INT_MIN + 50, 0, INT_MIN + 50, INT_MAX, false},
    {"near INT_MIN, to INT_MIN", kHammer, INT_MIN + 50, INT_MIN + 50, 0, INT_MIN, INT_MIN, true},
    {"near INT_MAX y, to INT_MAX", kNelson, 700, INT_MAX - 50, 0, 700, INT_MAX, true},
};

TEST_F(MoveTest, LegalAndRefusedClicks) {
    for (const ClickCase& c : kClicks) {
        SCOPED_TRACE(c.what);
        // Gives each row fresh ships and an empty log, which the check for refused clicks relies
        // on.
        window.StartGame();
        Place(c.ship, c.x, c.y, c.damage);
        // A click moves the chosen ship of the side to move, so without this the Red rows would
        // test Hammer instead.
        Choose(c.ship);
        // Taken after the set-up, so that any difference comes from the click alone.
        const GameSnapshot before = Snapshot();

        Click(c.cx, c.cy);

        if (c.moves) {
            EXPECT_EQ(Ship(c.ship).x, c.cx);
            EXPECT_EQ(Ship(c.ship).y, c.cy);
            // Compared with the turn before the click, not with a fixed side, since the rows cover
            // Blue and Red.
            EXPECT_NE(game.m_redToMove, before.redToMove);
            // Fatal, because back() on an empty log is undefined.
            ASSERT_FALSE(window.log.empty());
            EXPECT_EQ(window.log.back(), "default click");
        } else {
            // A refused click is as if it never happened: no move, no turn, no repaint.
            EXPECT_EQ(Snapshot(), before);
            EXPECT_THAT(window.log, IsEmpty());
        }
    }
}

// Each edge is clamped on its own, so a square at the end of the int range is cut off, not
// shifted. For x = INT_MIN + 10 and range 100 the left edge stops at INT_MIN, while the right edge
// is still INT_MIN + 110.
TEST_F(MoveTest, MovementSquareIsClampedForFarShips) {
    struct Case {
        std::int32_t x, y, range;
        GameRect square;
    };
    const Case cases[] = {
        {50, 20, 100, {-50, -80, 150, 120}},
        {INT_MIN + 10, INT_MAX - 10, 100, {INT_MIN, INT_MAX - 110, INT_MIN + 110, INT_MAX}},
        {INT_MAX, INT_MIN, 90, {INT_MAX - 90, INT_MIN, INT_MAX, INT_MIN + 90}},
    };
    for (const Case& c : cases) {
        CShip ship;
        ship.x = c.x;
        ship.y = c.y;
        ship.moveRange = c.range;
        EXPECT_EQ(CBattleGame::MovementSquare(ship), c.square) << c.x << "," << c.y;
    }
}

TEST_F(MoveTest, PlainMoveCallsTheWindowInOrder) {
    // Hammer (50,20) to (60,30): the new square first, then the old one.
    Click(60, 30);
    // Both rectangles come from Hammer's range of 100: 60 - 100 = -40 and 30 - 100 = -70 for the
    // new place, 50 - 100 = -50 and 20 - 100 = -80 for the old one. The panel is written first
    // because the search for an enemy found none.
    EXPECT_THAT(window.log, ElementsAreArray(Concat({"write panel"},
                                                    PassTurnLines(Side::Blue, {-40, -70, 160, 130},
                                                                  {-50, -80, 150, 120}))));
    EXPECT_TRUE(game.m_redToMove);
    EXPECT_TRUE(window.ListOf(Side::Red).enabled);
    EXPECT_FALSE(window.ListOf(Side::Blue).enabled);

    // Ranger (635,560) to (600,560) hands the turn back to Blue.
    window.log.clear();
    // Ranger needs no Choose: the Red list starts on index 0 and the click above gave Red the
    // turn. Its range is 120, so the new square spans 600 - 120 = 480 to 720.
    Click(600, 560);
    EXPECT_THAT(window.log, ElementsAreArray(Concat({"write panel"},
                                                    PassTurnLines(Side::Red, {480, 440, 720, 680},
                                                                  {515, 440, 755, 680}))));
    EXPECT_FALSE(game.m_redToMove);
    EXPECT_TRUE(window.ListOf(Side::Blue).enabled);
    EXPECT_FALSE(window.ListOf(Side::Red).enabled);
}

// Selection -1 is an empty choice and 9 the first index past the Blue list; neither names a ship.
// Unlike a refused click, such a click still goes through and costs Blue its turn.
TEST_F(MoveTest, NoSelectionPassesTheTurnWithoutAMove) {
    for (const std::int32_t selection : {-1, 9}) {
        SCOPED_TRACE(selection);
        window.StartGame();
        window.Choose(Side::Blue, selection);
        const GameSnapshot before = Snapshot();

        // This point lies inside Hammer's square, so falling back to the first ship would show as
        // a move.
        Click(60, 30);

        // The ships alone are compared, because the turn does change.
        EXPECT_EQ(Snapshot().ships, before.ships);
        EXPECT_TRUE(game.m_redToMove);
        // Nothing moved, so no square is repainted.
        EXPECT_THAT(window.log,
                    ElementsAre("refresh Red", "enable Red", "disable Blue", "default click"));
    }
}

// Without a ship a click normally passes the turn, as the test above shows. At x 786 it has to be
// refused instead, so the limit must be checked before the missing selection is acted on.
TEST_F(MoveTest, TheRightLimitComesBeforeTheSelection) {
    window.Choose(Side::Blue, -1);
    const GameSnapshot before = Snapshot();
    Click(786, 30);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_THAT(window.log, IsEmpty());
}

// A fight staged in open space: the defender at (400,300), the mover 10 px below it.
struct MoverCase {
    const char* what;
    ShipId mover;
    std::int32_t moverDamage;
    // Set for rows whose boarding result depends on a troop count other than the roster's.
    std::int32_t moverTroops;  // -1: as in the roster
    ShipId defender;
    std::int32_t defenderDamage;
    // Outcome for the mover
    std::int32_t damageAfter;
    std::int32_t troopsAfter;
    const char* moverKia;  // nullptr when the mover survives
    // Compared only when moverKia is set; the 0 in the other rows is filler.
    std::int32_t moverSelected;
    // and the defender's list
    const char* defenderKia;
    // Likewise read only when defenderKia is set.
    std::int32_t defenderSelected;
};

// A winner's damage is what it had plus the amount from the fight: Katana with 20 takes 260 / 3 =
// 86 and ends at 106, so both ships are lost. A loser takes 100. The selection of a destroyed
// ship's list moves on by one, Katana's 7 to 8, and wraps from the last entry, Wolfpack's 8 to 0.
// Washington keeps 330 - 305 = 25 troops after boarding.
const MoverCase kMovers[] = {
    {"winner takes the amount", kKatana, 0, -1, kHunter, 0, 86, 100, nullptr, 0, "Hunter (KIA)", 2},
    {"winner destroyed by the sum", kKatana, 20, -1, kHunter, 0, 106, 100, "UESS Katana (KIA)", 8,
     "Hunter (KIA)", 2},
    {"loser, selection wraps", kWolfpack, 0, -1, kRanger, 0, 100, 0, "Wolfpack (KIA)", 0, nullptr,
     0},
    {"red loser, selection wraps", kNelson, 0, -1, kKatana, 0, 100, 125, "ESS Nelson (KIA)", 0,
     nullptr, 0},
    // The three troop takers: surviving troops after a boarding, 0 after any other fight.
    {"shuttle loses the tie", kMontana, 0, -1, kBurke, 0, 100, 0, "UESC Montana (KIA)", 5, nullptr,
     0},
    {"shuttle boards", kWashington, 0, -1, kBurke, 0, 53, 25, nullptr, 0, "ESS Burke (KIA)", 6},
    {"negative survivors count as none", kMontana, 0, 100, kBurke, 90, 53, 0, nullptr, 0,
     "ESS Burke (KIA)", 6},
    {"boarding craft wins without boarding", kMoscow, 0, -1, kMontana, 0, 60, 0, nullptr, 0,
     "UESC Montana (KIA)", 5},
    // ESS Burke boards like them but keeps its own troops.
    {"ESS Burke boards", kBurke, 0, -1, kDefender, 0, 50, 125, nullptr, 0, "UESS Defender (KIA)",
     7},
};

TEST_F(MoveTest, CombatOutcomeForTheMover) {
    for (const MoverCase& c : kMovers) {
        SCOPED_TRACE(c.what);
        window.StartGame();
        // StartGame leaves this counter alone, and ships that don't board never clear it, so a
        // leftover would break the check for 0 below.
        game.m_boardingTroops = 0;
        Place(c.defender, 400, 300, c.defenderDamage);
        // Near enough for any mover's range to reach the defender, and outside both repair
        // stations, so no repair blurs the damage.
        Place(c.mover, 400, 310, c.moverDamage);
        if (c.moverTroops >= 0) Ship(c.mover).troops = c.moverTroops;
        Choose(c.mover);

        Click(400, 300);

        const CShip& mover = Ship(c.mover);
        EXPECT_EQ(mover.damage, c.damageAfter);
        EXPECT_EQ(mover.troops, c.troopsAfter);
        // The amount has been added to the mover and cleared, so the next move can't apply it
        // again.
        EXPECT_EQ(game.m_attackerDamage, 0);
        EXPECT_EQ(game.m_boardingTroops, 0);

        const auto name = [](Side s) { return std::string(s == Side::Blue ? "Blue " : "Red "); };
        // The log is rebuilt in the order of the move: the defender's loss, the mover's loss, then
        // the change of turn. No "write panel" line is expected, since that belongs to a move that
        // meets no enemy.
        Log expected;
        if (c.defenderKia != nullptr) {
            expected.push_back("replace " + name(c.defender.side) +
                               std::to_string(c.defender.index) + " " + c.defenderKia);
            expected.push_back("select " + name(c.defender.side) +
                               std::to_string(c.defenderSelected));
        }
        if (c.moverKia != nullptr) {
            // No panel refresh for the mover's own list: selecting from code does not notify.
            expected.push_back("replace " + name(c.mover.side) + std::to_string(c.mover.index) +
                               " " + c.moverKia);
            expected.push_back("select " + name(c.mover.side) + std::to_string(c.moverSelected));
            EXPECT_EQ(window.ListOf(c.mover.side).selection, c.moverSelected);
        }
        // The range doesn't change in a fight, so both squares have the same size and differ by
        // the 10 px of the move.
        const std::int32_t r = mover.moveRange;
        expected =
            Concat(expected, PassTurnLines(c.mover.side, {400 - r, 300 - r, 400 + r, 300 + r},
                                           {400 - r, 310 - r, 400 + r, 310 + r}));
        EXPECT_THAT(window.log, ElementsAreArray(expected));
    }
}

// Attack mode decides who clears the value: the four ships in boarding mode do, ESS Burke among
// them although it keeps its own troops after a fight. Light and heavy attackers leave it as it
// was.
TEST_F(MoveTest, WhoResetsTheBoardingTroops) {
    // Moves without a fight; the boarders clear the carried-over value, the others leave it.
    const std::pair<ShipId, std::int32_t> cases[] = {
        {kHammer, 9},     {kDefender, 9}, {kNelson, 9}, {kMontana, 0},
        {kWashington, 0}, {kMoscow, 0},   {kBurke, 0},
    };
    for (const auto& [id, boardingAfter] : cases) {
        SCOPED_TRACE(FindRow(id.side, id.index)->name);
        window.StartGame();
        Place(id, 400, 300);
        Choose(id);
        game.m_boardingTroops = 9;
        // A stale amount, as if left from an earlier fight. It must be dropped and not charged to
        // the ship, which is why damage is expected to stay 0 below.
        game.m_attackerDamage = 5;
        const CShip before = Ship(id);

        Click(401, 300);

        EXPECT_EQ(game.m_boardingTroops, boardingAfter);
        EXPECT_EQ(game.m_attackerDamage, 0);
        EXPECT_EQ(Ship(id).troops, before.troops);  // troops change only after a fight
        EXPECT_EQ(Ship(id).damage, 0);
    }
}

// The bounds themselves are outside. Blue's station covers x 2 to 63 and y 181 to 239, Red's x 731
// to 793 and y 381 to 439. A ship in the other side's station gets nothing, and a side value that
// is neither Blue nor Red has no station.
TEST(RepairZone, StrictInteriorOfTheOwnStationOnly) {
    struct Case {
        Side side;
        std::int32_t x, y;
        bool inside;
    };
    const Case cases[] = {
        {Side::Blue, 1, 200, false},
        {Side::Blue, 2, 200, true},
        {Side::Blue, 63, 200, true},
        {Side::Blue, 64, 200, false},
        {Side::Blue, 30, 180, false},
        {Side::Blue, 30, 181, true},
        {Side::Blue, 30, 239, true},
        {Side::Blue, 30, 240, false},
        {Side::Red, 730, 410, false},
        {Side::Red, 731, 410, true},
        {Side::Red, 793, 410, true},
        {Side::Red, 794, 410, false},
        {Side::Red, 760, 380, false},
        {Side::Red, 760, 381, true},
        {Side::Red, 760, 439, true},
        {Side::Red, 760, 440, false},
        {Side::Blue, 760, 410, false},
        {Side::Red, 30, 200, false},
        {Side{2}, 30, 200, false},
        {Side{2}, 760, 410, false},
        {Side::Blue, INT_MIN, INT_MIN, false},
        {Side::Red, INT_MAX, INT_MAX, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBattleGame::InRepairZone(c.x, c.y, c.side), c.inside)
            << static_cast<int>(c.side) << " at " << c.x << "," << c.y;
}

// Repair takes 10 off and stops at 0, so 25 becomes 15 and 5 becomes 0. None of the rows starts a
// fight: even Ranger at (30,200) is 30 px from Katana at (25,170), beyond the reach of 25.
TEST_F(MoveTest, RepairsOnAMoveEndingInTheOwnStation) {
    struct Case {
        ShipId ship;
        std::int32_t x, y, before, after;
    };
    const Case cases[] = {
        {kHammer, 30, 200, 25, 15},  {kHammer, 30, 200, 5, 0},   {kHammer, 30, 200, 0, 0},
        {kHammer, 30, 200, 10, 0},   {kHammer, 30, 200, 99, 89}, {kHammer, 2, 239, 25, 15},
        {kHammer, 1, 200, 25, 25},   {kHammer, 64, 200, 25, 25}, {kHammer, 760, 410, 25, 25},
        {kRanger, 760, 410, 25, 15}, {kRanger, 731, 381, 5, 0},  {kRanger, 30, 200, 25, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << FindRow(c.ship.side, c.ship.index)->name << " at " << c.x
                                        << "," << c.y << " damage " << c.before);
        window.StartGame();
        Place(c.ship, c.x, c.y, c.before);
        Choose(c.ship);
        Click(c.x, c.y);  // a move of length zero is a whole move
        EXPECT_EQ(Ship(c.ship).damage, c.after);
    }
}

TEST_F(MoveTest, RepairsTenOnEveryTurnParked) {
    Place(kHammer, 30, 200, 35);
    // No new game between rounds, so the damage carries over: 35 falls by 10 a turn until it rests
    // at 0.
    for (const std::int32_t expected : {25, 15, 5, 0, 0}) {
        // Each click hands the turn to Red, so Blue has to get it back before Hammer can move
        // again.
        Choose(kHammer);
        Click(30, 200);
        EXPECT_EQ(Ship(kHammer).damage, expected);
    }
}

TEST_F(MoveTest, ShipDestroyedInItsOwnMoveStaysDestroyedInItsStation) {
    // Hammer (damage 5) loses to Ranger inside the Blue station: 105 stays 105, not 95.
    Place(kRanger, 30, 200);
    // Hammer scores 60 + 70 + 80 - 5 = 205 against Ranger's 260 and loses, which adds 100 to its
    // damage of 5. Ranger is left with 205 / 3 = 68.
    Place(kHammer, 30, 210, 5);
    Choose(kHammer);
    Click(30, 200);
    // Repair has to pass over a destroyed mover: 10 off would bring it to 95, below the 100 at
    // which a ship counts as lost, and it would sail again.
    EXPECT_EQ(Ship(kHammer).damage, 105);
    EXPECT_EQ(Ship(kRanger).damage, 68);
    EXPECT_EQ(window.ListOf(Side::Blue).entries[0], "Hammer (KIA)");

    // So it can never be moved again.
    Choose(kHammer);
    const GameSnapshot before = Snapshot();
    // Removes the lines of the fight, so that an empty log proves the second click did nothing.
    window.log.clear();
    Click(30, 200);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_THAT(window.log, IsEmpty());
}

// Shows that repair comes after the fight. Done before it, the 10 would be wasted on a ship with
// damage 0 and Katana would end at 86.
TEST_F(MoveTest, SurvivorOfAFightInItsStationIsRepaired) {
    Place(kHunter, 30, 200);
    Place(kKatana, 30, 210);
    Choose(kKatana);
    Click(30, 200);
    EXPECT_EQ(Ship(kKatana).damage, 76);  // 86 from the fight, then 10 off
}

}  // namespace
