// Tests of one fight: reach, scores, the odd damage amounts, boarding and the defender's list.
#include <gmock/gmock.h>

#include <cctype>
#include <climits>
#include <string>
#include <utility>

#include "game_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::int32_t kFightX = 400;  // open space: no zone, no ship near at the start
constexpr std::int32_t kFightY = 300;
constexpr std::int32_t kUntouched = 7;  // m_boardingTroops before a fight that must not write it

class CombatTest : public GameTest {
protected:
    // Runs the attacker's fight at a point, the way a move hands it over: a copy of the moved
    // ship and its own attack mode.
    bool Attack(ShipId attacker, std::int32_t x = kFightX, std::int32_t y = kFightY) {
        CShip copy = Ship(attacker);
        copy.x = x;
        copy.y = y;
        return game.ResolveCombat(x, y, attacker.side, copy,
                                  FindRow(attacker.side, attacker.index)->mode);
    }
};

struct FightCase {
    const char* what;
    ShipId attacker;
    std::int32_t attackerDamage;
    std::int32_t attackerTroops;  // -1: as in the roster
    ShipId defender;
    std::int32_t defenderDamage;
    // Outcome
    std::int32_t defenderDamageAfter;
    std::int32_t attackerDamageOut;
    std::int32_t boardingTroopsOut;
    const char* kiaEntry;        // the defender's new entry; nullptr when the defender survives
    std::int32_t selectedAfter;  // the defender's list selection after the kill
};

// The scores in the comments are attack A against defence D, both rating + experience + morale
// - damage.
const FightCase kFights[] = {
    // A 260 = D 260: ties go to the defender, whose damage is set from A.
    {"tie to the defender", kMontana, 0, -1, kBurke, 0, 86, 100, kUntouched, nullptr, 0},
    // A 270 > D 260; troops 330 > 305 take the ship; the amount reads Burke's damage as 100.
    {"successful boarding", kWashington, 0, -1, kBurke, 0, 100, 53, 25, "ESS Burke (KIA)", 6},
    // Troops 305 = 305: no boarding, so the amount reads Burke's damage from before the fight.
    {"troop tie", kWashington, 0, 125, kBurke, 0, 100, 86, kUntouched, "ESS Burke (KIA)", 6},
    // A 260 > D 170; troops 270 > 215 win, but the survivors, counted without damage, are -35.
    {"boarding with negative survivors", kMontana, 0, 100, kBurke, 90, 100, 53, -35,
     "ESS Burke (KIA)", 6},
    {"red boards a blue destroyer", kBurke, 0, -1, kDefender, 0, 100, 50, 35, "UESS Defender (KIA)",
     7},
    // Boarding mode against a ship that is not a destroyer: plain fight on its light rating.
    {"boarding mode on a shuttle", kMoscow, 0, -1, kMontana, 0, 100, 60, kUntouched,
     "UESC Montana (KIA)", 5},
    // Destroyers defend with the reverse rating: A 235 < D 260 (heavy rating against Light).
    {"light attack on a destroyer", kRanger, 0, -1, kDefender, 0, 78, 100, kUntouched, nullptr, 0},
    // A 250 < D 265 (light rating against Heavy).
    {"heavy attack on a destroyer", kNelson, 0, -1, kKatana, 0, 83, 100, kUntouched, nullptr, 0},
    // A damaged ESS Nelson, where its two ratings part: Hammer's A 230 ties D 230 on the heavy
    // rating (on the light one, 225, Hammer would win); Longsword's A 235 beats it and is worth
    // 230 / 3, not 225 / 3.
    {"light attack ties a damaged destroyer", kHammer, 0, -1, kNelson, 20, 76, 100, kUntouched,
     nullptr, 0},
    {"light attack beats a damaged destroyer", kLongsword, 0, -1, kNelson, 20, 100, 76, kUntouched,
     "ESS Nelson (KIA)", 0},
    // Any other heavy target meets Heavy with its heavy rating: A 275 > D 265.
    {"heavy attack on a boarding craft", kKatana, 0, -1, kMoscow, 0, 100, 88, kUntouched,
     "EBC Moscow (KIA)", 5},
    // A 265 > D 235; the amount uses Hunter's light rating: 260 / 3, not 235 / 3.
    {"hunter's amount", kKatana, 0, -1, kHunter, 0, 100, 86, kUntouched, "Hunter (KIA)", 2},
    // A 210 > D 175; the amount leaves Diamondcrunch's damage out: 205 / 3, not 175 / 3.
    {"diamondcrunch's amount", kHammer, 0, -1, kDiamondcrunch, 30, 100, 68, kUntouched,
     "Diamondcrunch (KIA)", 4},
    // A 230 < D 255; Longsword's new damage leaves the attacker's damage out: 260 / 3.
    {"longsword wins", kRanger, 30, -1, kLongsword, 0, 86, 100, kUntouched, nullptr, 0},
    // A 260 > D 225; the amount leaves Longsword's damage out: 255 / 3, not 225 / 3.
    {"longsword loses", kRanger, 0, -1, kLongsword, 30, 100, 85, kUntouched, "Longsword (KIA)", 2},
    // The last entries of the lists wrap the selection to the first.
    {"wolfpack wraps", kNelson, 0, -1, kWolfpack, 0, 100, 73, kUntouched, "Wolfpack (KIA)", 0},
    {"nelson wraps", kKatana, 0, -1, kNelson, 0, 100, 81, kUntouched, "ESS Nelson (KIA)", 0},
};

void PrintTo(const FightCase& c, std::ostream* os) {
    *os << c.what;
}

class FightTest : public CombatTest, public ::testing::WithParamInterface<FightCase> {};

TEST_P(FightTest, ScoresDamageAndDefenderList) {
    const FightCase& c = GetParam();
    Ship(c.attacker).damage = c.attackerDamage;
    if (c.attackerTroops >= 0) Ship(c.attacker).troops = c.attackerTroops;
    Place(c.defender, kFightX, kFightY, c.defenderDamage);
    game.m_boardingTroops = kUntouched;
    const CShip attackerBefore = Ship(c.attacker);
    const auto entriesBefore = window.ListOf(c.defender.side).entries;

    EXPECT_TRUE(Attack(c.attacker));

    EXPECT_EQ(Ship(c.defender).damage, c.defenderDamageAfter);
    EXPECT_EQ(game.m_attackerDamage, c.attackerDamageOut);
    EXPECT_EQ(game.m_boardingTroops, c.boardingTroopsOut);
    // The mover's outcome goes back only through the two members.
    EXPECT_EQ(Ship(c.attacker), attackerBefore);
    const auto& list = window.ListOf(c.defender.side);
    if (c.kiaEntry == nullptr) {
        EXPECT_EQ(list.entries, entriesBefore);
        EXPECT_EQ(list.selection, 0);
        EXPECT_THAT(window.log, IsEmpty());
    } else {
        auto entries = entriesBefore;
        entries[static_cast<std::size_t>(c.defender.index)] = c.kiaEntry;
        EXPECT_EQ(list.entries, entries);
        EXPECT_EQ(list.selection, c.selectedAfter);
        const std::string side = c.defender.side == Side::Blue ? "Blue " : "Red ";
        // Selecting from code does not notify, so the panel is not refreshed on a kill.
        EXPECT_THAT(window.log, ElementsAre("replace " + side + std::to_string(c.defender.index) +
                                                " " + c.kiaEntry,
                                            "select " + side + std::to_string(c.selectedAfter)));
    }
}

INSTANTIATE_TEST_SUITE_P(Fights, FightTest, ::testing::ValuesIn(kFights), [](const auto& info) {
    std::string name = info.param.what;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST_F(CombatTest, WinningDefenderDamageIsReplacedNotAdded) {
    // A veteran Hammer with damage 95 still holds: A 255 (Ranger with damage 5) against D 295.
    Place(kHammer, kFightX, kFightY, 95);
    Ship(kHammer).experience = 250;
    Ship(kRanger).damage = 5;
    EXPECT_TRUE(Attack(kRanger));
    EXPECT_EQ(Ship(kHammer).damage, 85);
    EXPECT_EQ(game.m_attackerDamage, 100);
}

TEST_F(CombatTest, KillSelectsTheNextEntryEvenWhenItIsAlreadyDestroyed) {
    // Falcon, next after Hunter, went down earlier; the selection still lands on it.
    Ship(kFalcon).damage = 100;
    window.ListOf(Side::Red).entries[2] = "Falcon (KIA)";
    Place(kHunter, kFightX, kFightY);
    EXPECT_TRUE(Attack(kKatana));
    EXPECT_EQ(window.ListOf(Side::Red).selection, 2);
}

struct ReachCase {
    std::int32_t enemyX, enemyY;  // Ranger, attacked by Hammer
    std::int32_t x, y;            // the destination
    bool engaged;
};

const ReachCase kReach[] = {
    {400, 300, 400, 300, true},
    {400, 300, 424, 324, true},
    {400, 300, 376, 276, true},
    {400, 300, 424, 276, true},
    {400, 300, 425, 300, false},
    {400, 300, 375, 300, false},
    {400, 300, 400, 325, false},
    {400, 300, 400, 275, false},
    {400, 300, 425, 325, false},
    // Far-wandered ships: the reach must not wrap around the int range.
    {INT_MIN, INT_MIN, INT_MIN + 24, INT_MIN + 24, true},
    {400, INT_MAX, 400, INT_MAX - 24, true},
    {400, INT_MAX, 400, INT_MAX - 25, false},
    {400, INT_MIN, 400, INT_MAX, false},
    {400, INT_MAX, 400, INT_MIN, false},
    {INT_MIN, 300, INT_MAX, 300, false},
};

TEST_F(CombatTest, ReachIsStrictlyWithin25OnBothAxes) {
    for (const ReachCase& c : kReach) {
        SCOPED_TRACE(testing::Message()
                     << "enemy " << c.enemyX << "," << c.enemyY << " at " << c.x << "," << c.y);
        window.StartGame();
        Place(kRanger, c.enemyX, c.enemyY);
        const GameSnapshot before = Snapshot();
        EXPECT_EQ(Attack(kHammer, c.x, c.y), c.engaged);
        if (c.engaged) {
            EXPECT_EQ(Ship(kRanger).damage, 70);  // Ranger holds: 210 against 260
        } else {
            EXPECT_EQ(Snapshot(), before);
            // Without a fight the panel is written back as it stands.
            EXPECT_THAT(window.log, ElementsAre("write panel"));
        }
    }
}

TEST_F(CombatTest, DestroyedMoverEngagesNobodyAndLeavesThePanel) {
    Ship(kHammer).damage = 100;
    Place(kRanger, kFightX, kFightY);
    const GameSnapshot before = Snapshot();
    EXPECT_FALSE(Attack(kHammer));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_THAT(window.log, IsEmpty());
}

TEST_F(CombatTest, MoverAtDamage99StillFights) {
    // Afloat until 100: A 111 (60 + 70 + 80 - 99) against D 260, so Ranger holds with 111 / 3.
    Ship(kHammer).damage = 99;
    Place(kRanger, kFightX, kFightY);
    EXPECT_TRUE(Attack(kHammer));
    EXPECT_EQ(Ship(kRanger).damage, 37);
    EXPECT_EQ(game.m_attackerDamage, 100);
}

TEST_F(CombatTest, FirstAfloatEnemyInListOrderIsEngaged) {
    struct Case {
        const char* what;
        ShipId attacker;
        ShipId first, second;  // both at the destination, first earlier in its list
        std::int32_t firstDamage;
        ShipId engaged, spared;
    };
    const Case cases[] = {
        {"red list order", kKatana, kRanger, kHunter, 0, kRanger, kHunter},
        {"blue list order", kNelson, kHammer, kLongsword, 0, kHammer, kLongsword},
        {"destroyed enemy skipped", kKatana, kRanger, kHunter, 100, kHunter, kRanger},
        {"enemy at damage 99 still engaged", kKatana, kRanger, kHunter, 99, kRanger, kHunter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.StartGame();
        // Listed in reverse so that neither the placing order nor the board decides.
        Place(c.second, kFightX + 3, kFightY - 3);
        Place(c.first, kFightX, kFightY, c.firstDamage);
        const CShip spared = Ship(c.spared);
        EXPECT_TRUE(Attack(c.attacker));
        EXPECT_GE(Ship(c.engaged).damage, 100);
        EXPECT_EQ(Ship(c.spared), spared);
    }
}

TEST_F(CombatTest, OtherSideValuesEngageNobody) {
    Place(kRanger, kFightX, kFightY);
    Place(kHammer, kFightX, kFightY);
    const GameSnapshot before = Snapshot();
    CShip mover = Ship(kKatana);
    mover.x = kFightX;
    mover.y = kFightY;
    EXPECT_FALSE(
        game.ResolveCombat(kFightX, kFightY, static_cast<Side>(2), mover, AttackMode::Heavy));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_THAT(window.log, ElementsAre("write panel"));
}

TEST(DamageFromScore, EqualsIntegerDivisionByThreeOverTheWholeRange) {
    for (const auto& [score, damage] : {std::pair{255, 85}, {260, 86}, {2, 0}, {-4, -1}})
        EXPECT_EQ(CBattleGame::DamageFromScore(score), damage) << score;
    std::int32_t mismatches = 0;
    for (std::int32_t s = -100000; s <= 100000; ++s)
        if (CBattleGame::DamageFromScore(s) != s / 3 && ++mismatches <= 5)
            ADD_FAILURE() << "score " << s << " gives " << CBattleGame::DamageFromScore(s);
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
