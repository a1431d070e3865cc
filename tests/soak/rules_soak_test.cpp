// Thousands of random games on the rules: invariants after every step, every game ends, and the
// event log of fixed seeds is pinned by a signature.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/self_play.h"

namespace {

constexpr int kStepsPerGameLimit = 20000;

// Plays until `games` games have ended; fails on a broken invariant or a game that never ends.
void PlayGames(CSelfPlay& play, int games) {
    int stepsInGame = 0;
    while (play.GamesEnded() < games) {
        const int before = play.GamesEnded();
        const std::string broken = play.Step();
        ASSERT_EQ(broken, "") << "after " << play.Window().log.size() << " log lines";
        stepsInGame = play.GamesEnded() == before ? stepsInGame + 1 : 0;
        ASSERT_LT(stepsInGame, kStepsPerGameLimit) << "a game did not end";
    }
}

TEST(RulesSoak, ThousandsOfRandomGamesKeepTheInvariantsAndEnd) {
    // Half the sessions race for the base, half hunt the enemy down to the last ship.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CSeededChoices choices(seed);
        CSelfPlay play(choices, seed % 2 == 0 ? 100 : 0);
        PlayGames(play, 100);
        if (HasFatalFailure()) return;
    }
}

TEST(RulesSoak, BothKindsOfWinHappen) {
    // The soak is only worth something if its games end both ways: at a base and by elimination.
    CSeededChoices choices(7);
    CSelfPlay play(choices, 100);
    PlayGames(play, 200);
    EXPECT_GT(play.BaseWins(), 0);
    EXPECT_GT(play.Eliminations(), 0);
}

TEST(RulesSoak, FixedSeedsGiveAFixedSignature) {
    // Same seed, same games: run twice, then compare with the pinned value. A rule change that
    // alters what the window is told changes this number and must be explained.
    std::uint64_t signatures[2] = {};
    for (std::uint64_t& signature : signatures) {
        CSeededChoices choices(2024);
        CSelfPlay play(choices, 100);
        PlayGames(play, 6);
        signature = play.Signature();
    }
    EXPECT_EQ(signatures[0], signatures[1]);
    EXPECT_EQ(signatures[0], 0x31e590e3f315fa18ull) << std::hex << signatures[0];
}

}  // namespace
