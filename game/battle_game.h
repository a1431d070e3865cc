// The game state and the rules of movement, combat, boarding, repair and victory.
#pragma once

#include <array>
#include <cstdint>

#include "game/board.h"
#include "game/outcome.h"
#include "game/roster.h"
#include "game/ship.h"
#include "game/window_ops.h"

// Owned by the main dialog for the whole run. Plain integer arithmetic on the sixteen ships; the
// window is reached only through CWindowOps.
class CBattleGame {
public:
    explicit CBattleGame(CWindowOps& window) : m_window(window) {}
    CBattleGame(const CBattleGame&) = delete;
    CBattleGame& operator=(const CBattleGame&) = delete;

    // Every ship to its roster row, Blue to move. The two combat counters keep their values.
    void InitFleets();

    // One left click on the board at (cx, cy): a move attempt by the side to move. The answer is
    // what the move did; the window has been told everything through its operations already.
    MoveOutcome OnLButtonDown(std::uint32_t flags, std::int32_t cx, std::int32_t cy);
    // What a click at (cx, cy) would do for the side to move's selected ship (row), now.
    MovePreview Preview(const RosterRow* row, std::int32_t cx, std::int32_t cy) const;
    // The first enemy of `side` in list order that is afloat and in reach of (x, y); nullptr for
    // none.
    const RosterRow* EngagedAt(std::int32_t x, std::int32_t y, Side side) const;

    // The fight at the destination, if an enemy is in reach. True when a combat took place.
    bool ResolveCombat(std::int32_t x, std::int32_t y, Side side, CShip mover, AttackMode mode);

    // Asks "Play again?" when the ship stands in the enemy base.
    void CheckVictory(CShip ship, Side side);

    static bool InRepairZone(std::int32_t x, std::int32_t y, Side side);
    static std::int32_t DamageFromScore(std::int32_t score);
    // The movement square around a ship, clamped to the int range for far-wandered ships.
    static GameRect MovementSquare(const CShip& ship);

    // A ship by side and list index; nullptr when the index names no ship.
    CShip* FindShip(Side side, std::int32_t index);
    const CShip* FindShip(Side side, std::int32_t index) const;
    CShip& Ship(const RosterRow& row) { return m_ships[SlotOf(row.side, row.index)]; }
    const CShip& Ship(const RosterRow& row) const { return m_ships[SlotOf(row.side, row.index)]; }

    Side SideToMove() const { return m_redToMove ? Side::Red : Side::Blue; }
    // True while a side has at least one ship afloat.
    bool HasShipAfloat(Side side) const;

    std::int32_t m_boardingTroops = 0;  // troops left to the mover after a successful boarding
    std::int32_t m_attackerDamage = 0;  // damage the last combat did to the mover
    bool m_redToMove = false;           // whose turn it is

private:
    static constexpr std::size_t SlotOf(Side side, std::int32_t index) {
        return side == Side::Blue ? static_cast<std::size_t>(index)
                                  : static_cast<std::size_t>(kBlueShipCount + index);
    }
    // Asks the winner's question and starts a new game or ends the program; true for a new game.
    bool AnnounceWinner(Side winner);
    // Why the rules would not move this ship (nullptr: none selected) to (cx, cy).
    Refusal RefusalFor(const RosterRow* row, std::int32_t cx, std::int32_t cy) const;

    CWindowOps& m_window;
    // What the last ResolveCombat did beyond its counters: whom it fought, and whether the
    // defender was boarded; read by the move that called it.
    const RosterRow* m_engaged = nullptr;
    bool m_boarded = false;
    // Set while a move asks "Play again?": whom it named, and the answer.
    bool m_won = false;
    Side m_winner = Side::Blue;
    bool m_playAgain = false;
    std::array<CShip, kShipCount> m_ships{};  // same order as Roster()
};
