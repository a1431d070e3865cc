// The game state and the rules of movement, combat, boarding, repair and victory.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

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

    // One left click on the board at (cx, cy): a move attempt by the side to move. The window
    // hears of it only through its operations, what the move did among them (TellMove), once.
    void OnLButtonDown(std::uint32_t flags, std::int32_t cx, std::int32_t cy);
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
    // What a fight did beyond the two counters: whom the mover fought, and whether its troops
    // took the defender.
    struct Combat {
        const RosterRow* defender = nullptr;
        bool boarded = false;
    };
    static constexpr std::size_t SlotOf(Side side, std::int32_t index) {
        return side == Side::Blue ? static_cast<std::size_t>(index)
                                  : static_cast<std::size_t>(kBlueShipCount + index);
    }
    // ResolveCombat with the fight's facts as its answer; no defender when there was no fight.
    Combat Fight(std::int32_t x, std::int32_t y, Side side, CShip mover, AttackMode mode);
    // The side a ship of `side` standing where `ship` is wins for, if it wins there.
    static std::optional<Side> WinnerAt(const CShip& ship, Side side);
    // Asks the winner's question and starts a new game or ends the program, as the players answer.
    void AnnounceWinner(Side winner);
    // Why the rules would not move this ship (nullptr: none selected) to (cx, cy).
    Refusal RefusalFor(const RosterRow* row, std::int32_t cx, std::int32_t cy) const;

    CWindowOps& m_window;
    std::array<CShip, kShipCount> m_ships{};  // same order as Roster()
};
