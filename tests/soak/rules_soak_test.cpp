// Thousands of random games on the rules: invariants after every step, every game ends, and what
// the window is told in the games of a fixed seed is pinned line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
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

// The lines of a file but its comments (lines that start with #), or nothing when it cannot be
// read.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (line.rfind('#', 0) != 0) lines.push_back(line);
    return lines;
}

// Where two transcripts first differ, with the lines around it, or an empty string when they
// are the same.
std::string FirstDifference(const std::vector<std::string>& expected,
                            const std::vector<std::string>& actual) {
    const auto [e, a] =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    if (e == expected.end() && a == actual.end()) return {};
    const auto at = static_cast<std::size_t>(e - expected.begin());
    std::ostringstream out;
    out << "line " << at + 1 << " of " << expected.size() << " expected, " << actual.size()
        << " told:\n";
    for (std::size_t i = at >= 3 ? at - 3 : 0; i < at; ++i) out << "    " << expected[i] << "\n";
    out << "  expected: " << (e != expected.end() ? *e : "(the end)") << "\n";
    out << "  told:     " << (a != actual.end() ? *a : "(the end)") << "\n";
    return out.str();
}

TEST(RulesSoak, FixedSeedsTellTheWindowTheSameGames) {
    // Same seed, same games: run twice, then compare with the games as pinned, line by line: what
    // the rules told the window in six games (the moves, fights, repairs, wins and new games). A
    // rule change that alters what the window is told shows here and must be explained; the
    // whole transcript of this run is then written beside the test for a diff.
    std::vector<std::string> transcripts[2];
    for (std::vector<std::string>& transcript : transcripts) {
        CSeededChoices choices(2024);
        CSelfPlay play(choices, 100);
        play.KeepTranscript();
        PlayGames(play, 6);
        transcript = play.Transcript();
    }
    const std::string twice = FirstDifference(transcripts[0], transcripts[1]);
    ASSERT_TRUE(twice.empty()) << "the same seed, twice: " << twice;
    const std::vector<std::string> expected = ReadLines(ORVANE_SOAK_GAMES);
    ASSERT_FALSE(expected.empty()) << "no pinned games in " << ORVANE_SOAK_GAMES;
    const std::string difference = FirstDifference(expected, transcripts[0]);
    if (!difference.empty()) {
        std::ofstream out("fixed_seed_games.told.txt");
        for (const std::string& line : transcripts[0]) out << line << "\n";
    }
    EXPECT_TRUE(difference.empty())
        << "the games of seed 2024 against " << ORVANE_SOAK_GAMES << ": " << difference
        << "this run's are in fixed_seed_games.told.txt";
}

}  // namespace
