// Shared fixture of the rules tests: a game on the recording window, started as the dialog does.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "game/battle_game.h"
#include "support/recording_window.h"

// A ship by its side and list index, the only way the rules name a ship.
struct ShipId {
    Side side;
    std::int32_t index;
};

inline constexpr ShipId kHammer{Side::Blue, 0};
inline constexpr ShipId kLongsword{Side::Blue, 1};
inline constexpr ShipId kNightstalker{Side::Blue, 2};
inline constexpr ShipId kTigershark{Side::Blue, 3};
inline constexpr ShipId kMontana{Side::Blue, 4};
inline constexpr ShipId kWashington{Side::Blue, 5};
inline constexpr ShipId kDefender{Side::Blue, 6};
inline constexpr ShipId kKatana{Side::Blue, 7};
inline constexpr ShipId kWolfpack{Side::Blue, 8};
inline constexpr ShipId kRanger{Side::Red, 0};
inline constexpr ShipId kHunter{Side::Red, 1};
inline constexpr ShipId kFalcon{Side::Red, 2};
inline constexpr ShipId kDiamondcrunch{Side::Red, 3};
inline constexpr ShipId kMoscow{Side::Red, 4};
inline constexpr ShipId kBurke{Side::Red, 5};
inline constexpr ShipId kNelson{Side::Red, 6};

inline void PrintTo(const CShip& s, std::ostream* os) {
    *os << "{heavy " << s.heavyRating << " light " << s.lightRating << " range " << s.moveRange
        << " at " << s.x << "," << s.y << " exp " << s.experience << " morale " << s.morale
        << " damage " << s.damage << " troopExp " << s.troopExperience << " troops " << s.troops
        << "}";
}

using Log = std::vector<std::string>;

using GameSnapshot = CGameSnapshot;

class GameTest : public ::testing::Test {
protected:
    GameTest() {
        window.Attach(game);
        window.StartGame();
    }

    CShip& Ship(ShipId id) { return *game.FindShip(id.side, id.index); }
    // Leaves a ship where and how a game could have left it.
    void Place(ShipId id, std::int32_t x, std::int32_t y, std::int32_t damage = 0) {
        CShip& ship = Ship(id);
        ship.x = x;
        ship.y = y;
        ship.damage = damage;
    }
    // Gives the turn to the ship's side with the ship chosen in its list.
    void Choose(ShipId id) {
        game.m_redToMove = id.side == Side::Red;
        window.Choose(id.side, id.index);
    }
    void Click(std::int32_t x, std::int32_t y) { game.OnLButtonDown(0, x, y); }
    // Destroys every ship of a side but one, as earlier fights would have.
    void LeaveOnlyAfloat(ShipId survivor) {
        for (std::int32_t i = 0; i < ShipCount(survivor.side); ++i)
            if (i != survivor.index) Ship({survivor.side, i}).damage = kDestroyedDamage;
    }

    GameSnapshot Snapshot() const { return CGameSnapshot::Take(game, window); }

    // The lines of the window log that a completed move of `side` ends with, after its combat or
    // victory lines: the other side's panel and list, both squares repainted, default processing.
    static Log PassTurnLines(Side side, const GameRect& newSquare, const GameRect& oldSquare) {
        const std::string other = side == Side::Blue ? "Red" : "Blue";
        const std::string own = side == Side::Blue ? "Blue" : "Red";
        return {"refresh " + other,
                "enable " + other,
                "disable " + own,
                "invalidate " + Rect(newSquare),
                "invalidate " + Rect(oldSquare),
                "default click"};
    }
    static std::string Rect(const GameRect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," +
               std::to_string(r.right) + "," + std::to_string(r.bottom);
    }
    static Log Concat(Log head, const Log& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    }

    CRecordingWindow window;
    CBattleGame game{window};
};
