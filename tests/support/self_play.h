// Random self-play on the rules with the recording window, and the invariants checked after every
// step; shared by the soak tests and the fuzzer.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/battle_game.h"
#include "game/int32.h"
#include "support/recording_window.h"

// Where the player's choices come from: a seeded generator for soaks, the input bytes for fuzzing.
class CChoiceSource {
public:
    virtual ~CChoiceSource() = default;
    // A value in [0, bound); bound > 0.
    virtual std::uint32_t Next(std::uint32_t bound) = 0;
    // A full 32-bit value, for extreme click points.
    virtual std::uint32_t Raw() = 0;
    virtual bool Exhausted() const { return false; }
};

// splitmix64: tiny, fast and the same on every platform, so a seed gives the same games anywhere.
class CSeededChoices : public CChoiceSource {
public:
    explicit CSeededChoices(std::uint64_t seed) : m_state(seed) {}
    std::uint32_t Raw() override {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }
    std::uint32_t Next(std::uint32_t bound) override { return Raw() % bound; }

private:
    std::uint64_t m_state;
};

// The invariants of a game in progress, on what its two lists show (read from the recording
// window or from the real controls); returns the first broken one, or an empty string.
inline std::string CheckGameInvariants(const CBattleGame& game, const CRecordingWindow::List& blue,
                                       const CRecordingWindow::List& red) {
    const auto listOf = [&](Side side) -> const CRecordingWindow::List& {
        return side == Side::Blue ? blue : red;
    };
    const Side toMove = game.SideToMove();
    if (!listOf(toMove).enabled || listOf(Enemy(toMove)).enabled)
        return "the enabled list is not exactly the list of the side to move";
    for (const Side side : {Side::Blue, Side::Red}) {
        const auto& entries = listOf(side).entries;
        if (entries.size() != static_cast<std::size_t>(ShipCount(side)))
            return "a list lost or gained entries";
        for (const RosterRow& row : SideRoster(side)) {
            const CShip& ship = game.Ship(row);
            const std::string& entry = entries[static_cast<std::size_t>(row.index)];
            const bool kia = entry == row.kiaText;
            if (!kia && entry != row.name) return std::string("a strange entry: ") + entry;
            if (kia != IsDestroyed(ship.damage))
                return std::string("KIA entry and damage disagree for ") + row.name;
            if (ship.damage < 0) return std::string("negative damage for ") + row.name;
            if (!IsTroopCarrier(row.type) && (ship.troops != 0 || ship.troopExperience != 0))
                return std::string("troops on a ship without troops: ") + row.name;
        }
    }
    return {};
}

inline std::string CheckGameInvariants(const CBattleGame& game, const CRecordingWindow& window) {
    return CheckGameInvariants(game, window.ListOf(Side::Blue), window.ListOf(Side::Red));
}

// One hot-seat session: random choices, legal and illegal clicks, Yes/No answers, File > New.
class CSelfPlay {
public:
    // huntPercent: of the aimed clicks, how many head for the nearest enemy instead of its base.
    explicit CSelfPlay(CChoiceSource& choices, std::uint32_t huntPercent = 0)
        : m_choices(choices), m_huntPercent(huntPercent), m_game(m_window) {
        m_window.Attach(m_game);
        m_window.StartGame();
    }

    CBattleGame& Game() { return m_game; }
    CRecordingWindow& Window() { return m_window; }
    int GamesEnded() const { return m_baseWins + m_eliminations; }
    int BaseWins() const { return m_baseWins; }
    int Eliminations() const { return m_eliminations; }
    // Every line the window has logged, across restarts, from the moment KeepTranscript() was
    // called: a soak of thousands of games keeps none, a run whose games are pinned keeps all.
    void KeepTranscript() { m_keepTranscript = true; }
    const std::vector<std::string>& Transcript() const { return m_transcript; }

    // Plays one step; returns the first broken invariant, or an empty string.
    std::string Step() {
        const std::uint32_t roll = m_choices.Next(100);
        if (roll < 15) {
            const Side side = m_game.SideToMove();
            m_window.Choose(side, static_cast<std::int32_t>(m_choices.Next(ShipCount(side))));
        } else if (roll < 16) {
            m_window.NewGame();  // File > New at a random moment
            KeepNewLines();
        } else if (roll < 30) {
            return Click(RandomPoint());
        } else {
            return Click(PointForSelectedShip(roll < 65));
        }
        return CheckGameInvariants(m_game, m_window);
    }

private:
    struct Point {
        std::int32_t x;
        std::int32_t y;
    };

    std::string Click(Point p) {
        m_window.answers.assign(1, m_choices.Next(2) == 1);
        const auto before = CGameSnapshot::Take(m_game, m_window);
        const std::size_t logStart = m_window.log.size();
        m_game.OnLButtonDown(0, p.x, p.y);
        if (m_window.log.size() == logStart) {
            // A refused click: nothing at all may have changed.
            if (CGameSnapshot::Take(m_game, m_window) != before)
                return "a refused click changed the game";
        }
        bool ended = false;
        bool fought = false;
        bool quit = false;
        for (std::size_t i = logStart; i < m_window.log.size(); ++i) {
            const std::string& line = m_window.log[i];
            if (line.rfind("ask ", 0) == 0) ended = true;
            // Only a fight destroys a ship, and an elimination always destroys one.
            if (line.rfind("replace ", 0) == 0) fought = true;
            if (line == "end") quit = true;
        }
        KeepNewLines();
        if (ended) {
            ++(fought ? m_eliminations : m_baseWins);
            if (quit) {
                // No: the program ends; the next players start it anew.
                m_window.StartGame();
                m_kept = 0;
            }
        }
        return CheckGameInvariants(m_game, m_window);
    }

    Point RandomPoint() {
        switch (m_choices.Next(3)) {
            case 0:
                return {static_cast<std::int32_t>(m_choices.Raw()),
                        static_cast<std::int32_t>(m_choices.Raw())};
            case 1:
                return {static_cast<std::int32_t>(m_choices.Next(1000)) - 100,
                        static_cast<std::int32_t>(m_choices.Next(800)) - 100};
            default:
                return {kRightLimit + 1 + static_cast<std::int32_t>(m_choices.Next(3)),
                        static_cast<std::int32_t>(m_choices.Next(600))};
        }
    }

    // A point in the selected ship's square: towards the enemy base, or anywhere in it (bounds
    // included, and one pixel beyond now and then).
    Point PointForSelectedShip(bool towardsBase) {
        const Side side = m_game.SideToMove();
        const CShip* ship = m_game.FindShip(side, m_window.GetListSelection(side));
        if (ship == nullptr) return RandomPoint();
        const std::int64_t r = ship->moveRange;
        const std::int64_t lo[2] = {ship->x - r, ship->y - r};
        const std::int64_t hi[2] = {ship->x + r, ship->y + r};
        std::int64_t p[2];
        if (towardsBase) {
            std::int64_t target[2];
            if (!NearestEnemy(side, *ship, target) || m_choices.Next(100) >= m_huntPercent) {
                const GameRect& base = side == Side::Blue ? kRedBase : kBlueBase;
                target[0] = (base.left + base.right) / 2;
                target[1] = (base.top + base.bottom) / 2;
            }
            for (int a = 0; a < 2; ++a) {
                target[a] += static_cast<std::int64_t>(m_choices.Next(21)) - 10;
                p[a] = std::clamp(target[a], lo[a], hi[a]);
            }
        } else {
            for (int a = 0; a < 2; ++a)
                p[a] = lo[a] - 1 +
                       static_cast<std::int64_t>(
                           m_choices.Next(static_cast<std::uint32_t>(hi[a] - lo[a] + 3)));
        }
        return {ClampToInt32(p[0]), ClampToInt32(p[1])};
    }

    bool NearestEnemy(Side side, const CShip& ship, std::int64_t target[2]) const {
        std::int64_t best = -1;
        for (const RosterRow& row : SideRoster(Enemy(side))) {
            const CShip& enemy = m_game.Ship(row);
            if (IsDestroyed(enemy.damage)) continue;
            const std::int64_t dx = std::int64_t{enemy.x} - ship.x;
            const std::int64_t dy = std::int64_t{enemy.y} - ship.y;
            const std::int64_t d = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
            if (best < 0 || d < best) {
                best = d;
                target[0] = enemy.x;
                target[1] = enemy.y;
            }
        }
        return best >= 0;
    }

    void KeepNewLines() {
        if (m_keepTranscript)
            m_transcript.insert(m_transcript.end(),
                                m_window.log.begin() + static_cast<std::ptrdiff_t>(m_kept),
                                m_window.log.end());
        m_kept = m_window.log.size();
    }

    CChoiceSource& m_choices;
    std::uint32_t m_huntPercent;
    CRecordingWindow m_window;
    CBattleGame m_game;
    int m_baseWins = 0;
    int m_eliminations = 0;
    std::size_t m_kept = 0;  // lines of the window's log already in the transcript
    bool m_keepTranscript = false;
    std::vector<std::string> m_transcript;
};
