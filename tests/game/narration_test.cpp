// The words of places, distances, the short position, the fleets and the keys, as a listener
// hears them, on worked positions.
#include <gtest/gtest.h>

#include <string>

#include "game/narration.h"
#include "game_fixture.h"
#include "support/self_play.h"

namespace {

class NarrationTest : public GameTest {
protected:
    const RosterRow* Row(ShipId id) { return FindRow(id.side, id.index); }
    // Blue keeps Hammer (50, 20) and Longsword (95, 140); Red keeps Ranger beside them and
    // Falcon a move from the Blue base.
    void TwoAgainstTwo() {
        for (const RosterRow& row : Roster()) Ship({row.side, row.index}).damage = kDestroyedDamage;
        Place(kHammer, 50, 20);
        Place(kLongsword, 95, 140);
        Place(kRanger, 150, 60);
        Place(kFalcon, 360, 150);
        Choose(kHammer);
    }
};

TEST(Places, AreCellsOfAHundredPixelsWithTheZone) {
    const struct {
        std::int64_t x, y;
        const char* place;
    } cases[] = {
        {0, 0, "A1"},
        {99, 99, "A1"},
        {100, 0, "B1"},
        {799, 599, "H6"},
        {460, 560, "E6, in the Red base"},
        {30, 200, "A3, in the Blue repair station"},
        {330, 30, "D1"},  // on the base's outline: outside it, as the rules count
        {-1, 50, "off the board"},
        {800, 50, "off the board"},
        {50, 600, "off the board"},
    };
    for (const auto& c : cases) EXPECT_EQ(DescribePlace(c.x, c.y), c.place) << c.x << "," << c.y;
    // A zone by the cells its inside spans.
    EXPECT_EQ(DescribeZone(kBlueBase), "at D1");
    EXPECT_EQ(DescribeZone(kRedBase), "at E6");
    EXPECT_EQ(DescribeZone(kBlueRepair), "from A2 to A3");
    EXPECT_EQ(DescribeZone(kRedRepair), "from H4 to H5");
}

TEST(Distances, CountTheMovesToFightFromTheShipsReach) {
    CShip ship;  // Hammer's reach at Hammer's start
    ship.moveRange = 100;
    ship.x = 50;
    ship.y = 20;
    const struct {
        std::int64_t x, y, moves;
    } cases[] = {
        {50, 20, 1},         // a move of length zero fights
        {50 + 124, 20, 1},   // the square's edge plus the combat reach
        {50 + 125, 20, 2},
        {50, 20 + 324, 3},
        {50 - 325, 20, 4},
        {50 + 300, 20 + 400, 4},  // the longer axis counts
    };
    for (const auto& c : cases)
        EXPECT_EQ(MovesToEngage(ship, c.x, c.y), c.moves) << c.x << "," << c.y;
    ship.moveRange = 0;  // a ship without reach still gets an answer
    EXPECT_EQ(MovesToEngage(ship, 150, 20), 76);
}

TEST_F(NarrationTest, TheStartPositionInFewWords) {
    Choose(kHammer);
    const std::string said = DescribePosition(game, Row(kHammer));
    EXPECT_EQ(said,
              "Blue to move. Hammer, bomber, undamaged, at A1. In reach: nothing. Nearest enemy "
              "Ranger, 6 moves. No threats.");
    EXPECT_LE(WordCount(said), kSummaryWords);
}

TEST_F(NarrationTest, ThreatsNameTheBaseFirstThenTheShipsInReach) {
    TwoAgainstTwo();
    const std::string said = DescribePosition(game, Row(kHammer));
    EXPECT_EQ(said,
              "Blue to move. Hammer, bomber, undamaged, at A1. In reach: fight Ranger. Nearest "
              "enemy Ranger, 1 move. Threats: Falcon can reach your base; enemies can reach "
              "Hammer and Longsword.");
    EXPECT_LE(WordCount(said), kSummaryWords);

    // Red's turn, from Falcon: the threats are Blue's, and a damaged ship says so.
    Place(kFalcon, 360, 150, 40);
    Choose(kFalcon);
    EXPECT_EQ(DescribePosition(game, Row(kFalcon)),
              "Red to move. Falcon, light fighter, damage 40, at D2. In reach: win. Nearest enemy "
              "Longsword, 2 moves. Threats: enemies can reach Ranger.");
}

TEST_F(NarrationTest, ACrowdedPositionKeepsToTheLimitAndSaysWhatItLeftOut) {
    // Every Red ship among the Blue fleet at its start: many fights in reach, many threats.
    const std::int32_t spots[][2] = {{60, 40},  {110, 90}, {160, 60}, {70, 150},
                                     {140, 160}, {200, 40}, {100, 120}};
    for (std::int32_t i = 0; i < kRedShipCount; ++i)
        Place({Side::Red, i}, spots[i][0], spots[i][1]);
    Choose(kWashington);
    const std::string said = DescribePosition(game, Row(kWashington));
    EXPECT_EQ(said,
              "Blue to move. UESC Washington, shuttle, undamaged, at B1. In reach: fight ESS "
              "Burke, Falcon and 4 more. Nearest enemy ESS Burke, 1 move. Threats: enemies can "
              "reach UESC Washington, Nightstalker and 7 more.");
    EXPECT_LE(WordCount(said), kSummaryWords);
}

TEST_F(NarrationTest, TheSelectedShipDestroyedOrNoneStillTellsTheTurnAndThreats) {
    TwoAgainstTwo();
    Place(kHammer, 50, 20, kDestroyedDamage);
    EXPECT_EQ(DescribePosition(game, Row(kHammer)),
              "Blue to move. Hammer, bomber, destroyed, at A1. Threats: Falcon can reach your "
              "base; enemies can reach Longsword.");
    EXPECT_EQ(DescribePosition(game, nullptr),
              "Blue to move. No ship selected. Threats: Falcon can reach your base; enemies can "
              "reach Longsword.");
}

TEST_F(NarrationTest, EachFleetInFullNearestFirstWithDamageOnlyWhereThereIsSome) {
    TwoAgainstTwo();
    Place(kRanger, 150, 60, 30);
    EXPECT_EQ(DescribeFleet(game, Row(kHammer), Side::Blue),
              "Blue fleet, 2 afloat: Hammer, bomber, at A1, in reach of Ranger; Longsword, "
              "fighter, at A2, in reach of Ranger.");
    // The enemy, with how many of the selected ship's moves away.
    EXPECT_EQ(DescribeFleet(game, Row(kHammer), Side::Red),
              "Red fleet, 2 afloat: Ranger, fighter, damage 30, at B1, 1 move; Falcon, light "
              "fighter, at D2, 3 moves.");
    Place(kFalcon, 360, 150, kDestroyedDamage);
    Place(kRanger, 150, 60, kDestroyedDamage);
    EXPECT_EQ(DescribeFleet(game, Row(kHammer), Side::Red), "Red fleet, 0 afloat.");
}

TEST(PositionWords, HoldInEveryPositionOfRandomGames) {
    // Games that hunt the enemy crowd the ships together: many fights in reach, many threats.
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CSeededChoices choices(seed);
        CSelfPlay play(choices, seed % 2 == 0 ? 100 : 0);
        for (int step = 0; step < 3000; ++step) {
            ASSERT_EQ(play.Step(), "");
            const CBattleGame& game = play.Game();
            const Side side = game.SideToMove();
            const RosterRow* selected = FindRow(side, play.Window().GetListSelection(side));
            const std::string said = DescribePosition(game, selected);
            ASSERT_LE(WordCount(said), kSummaryWords) << said;
            ASSERT_EQ(said.rfind(ToMove(side) + ".", 0), 0u) << said;
            // Each fleet counts the ships afloat; the target's words hold on any ship.
            for (const Side fleet : {Side::Blue, Side::Red}) {
                int afloat = 0;
                for (const RosterRow& row : SideRoster(fleet))
                    afloat += IsDestroyed(game.Ship(row).damage) ? 0 : 1;
                const std::string head =
                    std::string(SideName(fleet)) + " fleet, " + std::to_string(afloat) + " afloat";
                ASSERT_EQ(DescribeFleet(game, selected, fleet).rfind(head, 0), 0u);
            }
            if (selected) {
                const CShip& ship = game.Ship(*selected);
                ASSERT_FALSE(DescribeTarget(game, selected, ship.x, ship.y).empty());
                ASSERT_FALSE(DescribeExactPoint(game, selected, ship.x, ship.y).empty());
            }
        }
    }
}

TEST(Keys, AreSaidInFewWords) {
    EXPECT_LE(WordCount(DescribeKeys()), kHelpWords);
    EXPECT_EQ(WordCount("  two  words "), 2u);
}

}  // namespace
