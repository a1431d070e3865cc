// Tests of the ship record, the roster and the start of a game.
#include <string>

#include "game_fixture.h"

namespace {

// The sixteen ships as the players know them, written out independently of the roster source so
// that a mistyped figure there shows up here.
struct Expected {
    ShipId id;
    const char* name;
    const char* type;
    AttackMode mode;
    // The argument order of Stats below differs from this list: it takes troops before troop
    // experience and has no damage argument.
    CShip ship;  // heavy, light, range, x, y, experience, morale, damage, troopExp, troops
};

// Fills a ship field by field, so the positional figures in the table land under their names. The
// last two arguments are troops, then troop experience: Montana's closing 150, 90 means 150 troops
// with experience 90. Ships without troops leave both out. Damage can't be passed and keeps the 0
// of a blank ship.
CShip Stats(std::int32_t heavy, std::int32_t light, std::int32_t range, std::int32_t x,
            std::int32_t y, std::int32_t experience, std::int32_t morale, std::int32_t troops = 0,
            std::int32_t troopExperience = 0) {
    CShip s;
    s.heavyRating = heavy;
    s.lightRating = light;
    s.moveRange = range;
    s.x = x;
    s.y = y;
    s.experience = experience;
    s.morale = morale;
    s.troops = troops;
    s.troopExperience = troopExperience;
    return s;
}

// Nine Blue and seven Red rows. Each is looked up by its id, so the order here doesn't matter, but
// the index inside the id must match the sorted list of its side.
const Expected kStart[] = {
    {kHammer, "Hammer", "Bomber", AttackMode::Light, Stats(80, 60, 100, 50, 20, 70, 80)},
    {kLongsword, "Longsword", "Fighter", AttackMode::Light, Stats(60, 80, 125, 95, 140, 85, 90)},
    {kNightstalker, "Nightstalker", "Light fighter", AttackMode::Light,
     Stats(70, 70, 135, 121, 50, 75, 70)},
    {kTigershark, "Tigershark", "Fighter", AttackMode::Light, Stats(60, 80, 125, 150, 150, 75, 85)},
    {kMontana, "UESC Montana", "Shuttle", AttackMode::Boarding,
     Stats(100, 20, 100, 130, 100, 80, 80, 150, 90)},
    {kWashington, "UESC Washington", "Shuttle", AttackMode::Boarding,
     Stats(100, 20, 100, 180, 32, 85, 85, 150, 95)},
    {kDefender, "UESS Defender", "Destroyer", AttackMode::Heavy,
     Stats(95, 85, 90, 35, 110, 75, 90, 100, 80)},
    {kKatana, "UESS Katana", "Destroyer", AttackMode::Heavy,
     Stats(95, 85, 90, 25, 170, 85, 95, 100, 80)},
    {kWolfpack, "Wolfpack", "Fighter", AttackMode::Light, Stats(60, 80, 125, 25, 73, 80, 80)},
    {kRanger, "Ranger", "Fighter", AttackMode::Light, Stats(60, 85, 120, 635, 560, 85, 90)},
    {kHunter, "Hunter", "Fighter", AttackMode::Light, Stats(60, 85, 120, 765, 500, 90, 85)},
    {kFalcon, "Falcon", "Light fighter", AttackMode::Light, Stats(65, 70, 135, 755, 570, 80, 80)},
    {kDiamondcrunch, "Diamondcrunch", "Bomber", AttackMode::Light,
     Stats(85, 50, 110, 730, 530, 80, 75)},
    {kMoscow, "EBC Moscow", "Boarding craft", AttackMode::Boarding,
     Stats(100, 40, 100, 690, 565, 80, 85, 175, 90)},
    // Same type as ESS Nelson, but it engages as a boarder.
    {kBurke, "ESS Burke", "Destroyer", AttackMode::Boarding,
     Stats(90, 85, 90, 650, 515, 85, 90, 125, 90)},
    {kNelson, "ESS Nelson", "Destroyer", AttackMode::Heavy,
     Stats(90, 85, 90, 690, 480, 80, 80, 125, 90)},
};

using FleetTest = GameTest;

// Checks three places that must agree on one index: the live ship, the roster row and the entry in
// the window's list.
TEST_F(FleetTest, StartStateHoldsEveryRosterRow) {
    EXPECT_FALSE(game.m_redToMove);
    EXPECT_EQ(game.SideToMove(), Side::Blue);
    for (const Expected& e : kStart) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(Ship(e.id), e.ship);
        const RosterRow* row = FindRow(e.id.side, e.id.index);
        // Fatal on purpose, because the lines below dereference the row.
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->name, e.name);
        // The roster holds the destroyed text as a field of its own, so a name changed alone would
        // show up here.
        EXPECT_EQ(row->kiaText, std::string(e.name) + " (KIA)");
        EXPECT_STREQ(TypeText(row->type), e.type);
        EXPECT_EQ(row->mode, e.mode);
        // at() throws on a list that is too short, which fails the test instead of reading past
        // the end.
        EXPECT_EQ(window.ListOf(e.id.side).entries.at(static_cast<std::size_t>(e.id.index)),
                  e.name);
    }
}

TEST_F(FleetTest, ListsStartWithHammerAndRangerChosenAndOnlyBlueEnabled) {
    const auto& blue = window.ListOf(Side::Blue);
    const auto& red = window.ListOf(Side::Red);
    EXPECT_EQ(blue.entries.size(), 9u);
    EXPECT_EQ(red.entries.size(), 7u);
    // The Blue list is sorted: Montana stands before Washington whatever order they came in.
    EXPECT_EQ(blue.entries[4], "UESC Montana");
    EXPECT_EQ(blue.entries[5], "UESC Washington");
    EXPECT_EQ(blue.entries[8], "Wolfpack");
    EXPECT_EQ(blue.selection, 0);
    EXPECT_EQ(red.selection, 0);
    EXPECT_TRUE(blue.enabled);
    EXPECT_FALSE(red.enabled);
}

// Tries both sides of the valid range and the extremes of the type. Index 7 is Tigershark's
// neighbour list's business in Blue but past the end in Red, so the bound has to depend on the
// side. Callers get null, which the fixture's Ship() dereferences unchecked; it may be given valid
// ids alone.
TEST_F(FleetTest, IndicesOutsideAListNameNoShip) {
    for (const ShipId id : {ShipId{Side::Blue, -1}, ShipId{Side::Blue, 9}, ShipId{Side::Red, 7},
                            ShipId{Side::Red, INT32_MIN}, ShipId{Side::Red, INT32_MAX}}) {
        SCOPED_TRACE(id.index);
        EXPECT_EQ(game.FindShip(id.side, id.index), nullptr);
        EXPECT_EQ(FindRow(id.side, id.index), nullptr);
    }
}

TEST_F(FleetTest, NewGameRestoresEveryShipButKeepsTheCombatCounters) {
    // A game in progress: ships moved, damaged, destroyed, troops spent, Red to move.
    Place(kHammer, 400, 300, 100);
    // Positions off the board are legal states, so a new game has to restore them too.
    Place(kNelson, -7, 9000, 55);
    Ship(kMontana).troops = 0;
    Ship(kMoscow).troops = 12;
    window.ListOf(Side::Blue).entries[0] = "Hammer (KIA)";
    window.Choose(Side::Blue, 3);
    game.m_redToMove = true;
    // Two different nonzero values, so that a reset to 0 or a swap of the counters would be
    // noticed.
    game.m_boardingTroops = 7;
    game.m_attackerDamage = 9;

    window.NewGame();

    for (const Expected& e : kStart) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(Ship(e.id), e.ship);
    }
    EXPECT_FALSE(game.m_redToMove);
    // Since the counters outlive a new game, a test that depends on their value must set them
    // after StartGame.
    EXPECT_EQ(game.m_boardingTroops, 7);
    EXPECT_EQ(game.m_attackerDamage, 9);
    // The destroyed text is gone, so the list is filled afresh and not merely reselected.
    EXPECT_EQ(window.ListOf(Side::Blue).entries[0], "Hammer");
    EXPECT_EQ(window.ListOf(Side::Blue).selection, 0);
}

TEST(ShipRecord, StartsAtZeroAndCopiesIndependently) {
    const CShip blank;
    // Member pointers let one loop read all ten fields. A field added to CShip has to be added
    // here by hand.
    for (auto field : {&CShip::heavyRating, &CShip::lightRating, &CShip::moveRange, &CShip::x,
                       &CShip::y, &CShip::experience, &CShip::morale, &CShip::damage,
                       &CShip::troopExperience, &CShip::troops})
        EXPECT_EQ(blank.*field, 0);

    // Ten different values, so a field that is skipped or crossed in copying can't go unnoticed.
    // Damage is set separately because Stats doesn't take it.
    CShip source = Stats(1, 2, 3, 4, 5, 6, 7, 8, 9);
    source.damage = 10;
    CShip copy = source;
    EXPECT_EQ(copy, source);
    copy.damage = 99;
    EXPECT_EQ(source.damage, 10);
}

}  // namespace
