// Move resolution: one board click becomes a move, then combat, victory, repair and the turn.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "game/battle_game.h"
#include "game/int32.h"

namespace {

constexpr const char* kPlayAgainCaption = "Play again?";

// The square's bounds belong to it. Computed in 64 bits: a ship may wander far off the board
// vertically (and leftward), and its bounds must not overflow there.
bool InMovementSquare(const CShip& ship, std::int32_t cx, std::int32_t cy) {
    const std::int64_t r = ship.moveRange;
    return std::int64_t{ship.x} - r <= cx && cx <= std::int64_t{ship.x} + r &&
           std::int64_t{ship.y} - r <= cy && cy <= std::int64_t{ship.y} + r;
}

}  // namespace

GameRect CBattleGame::MovementSquare(const CShip& ship) {
    const std::int64_t r = ship.moveRange;
    return {ClampToInt32(ship.x - r), ClampToInt32(ship.y - r), ClampToInt32(ship.x + r),
            ClampToInt32(ship.y + r)};
}

bool CBattleGame::InRepairZone(std::int32_t x, std::int32_t y, Side side) {
    return IsValidSide(side) && RepairZone(side).StrictlyContains(x, y);
}

void CBattleGame::AnnounceWinner(Side winner) {
    const std::string text = std::string(SideName(winner)) + " wins! Play again?";
    if (m_window.AskYesNo(text.c_str(), kPlayAgainCaption)) {
        m_window.NewGame();
    } else {
        m_window.EndProgram();
    }
}

std::optional<Side> CBattleGame::WinnerAt(const CShip& ship, Side side) {
    // A ship wins by reaching the enemy base; any side value but Red counts as Blue here.
    const Side winner = side == Side::Red ? Side::Red : Side::Blue;
    if (!WinningZone(winner).StrictlyContains(ship.x, ship.y)) return std::nullopt;
    return winner;
}

void CBattleGame::CheckVictory(CShip ship, Side side) {
    if (const std::optional<Side> winner = WinnerAt(ship, side)) AnnounceWinner(*winner);
}

Refusal CBattleGame::RefusalFor(const RosterRow* row, std::int32_t cx, std::int32_t cy) const {
    if (cx > kRightLimit) return Refusal::PastRightLimit;
    if (!row) return Refusal::None;
    const CShip& ship = Ship(*row);
    if (cx > RightLimit(*row)) return Refusal::PastRightLimit;
    if (IsDestroyed(ship.damage)) return Refusal::Destroyed;
    if (!InMovementSquare(ship, cx, cy)) return Refusal::OutsideSquare;
    return Refusal::None;
}

MovePreview CBattleGame::Preview(const RosterRow* row, std::int32_t cx, std::int32_t cy) const {
    MovePreview preview;
    preview.refusal = RefusalFor(row, cx, cy);
    if (preview.refusal != Refusal::None || !row) return preview;
    preview.engages = EngagedAt(cx, cy, row->side);
    preview.wins = !preview.engages && WinningZone(row->side).StrictlyContains(cx, cy);
    preview.repairs = InRepairZone(cx, cy, row->side);
    return preview;
}

void CBattleGame::OnLButtonDown(std::uint32_t /*flags*/, std::int32_t cx, std::int32_t cy) {
    const Side side = SideToMove();
    const Side enemy = Enemy(side);
    MoveOutcome outcome;
    outcome.side = side;
    outcome.x = cx;
    outcome.y = cy;
    if (cx > kRightLimit) {
        outcome.refusal = Refusal::PastRightLimit;
        m_window.TellMove(outcome);
        return;
    }

    const RosterRow* row = FindRow(side, m_window.GetListSelection(side));
    outcome.mover = row;
    outcome.kind = row ? MoveOutcome::Kind::Moved : MoveOutcome::Kind::NoShip;
    GameRect oldSquare;
    GameRect newSquare;

    if (row) {
        CShip& ship = Ship(*row);
        outcome.refusal = RefusalFor(row, cx, cy);
        if (outcome.refusal != Refusal::None) {
            outcome.kind = MoveOutcome::Kind::Refused;
            m_window.TellMove(outcome);
            return;
        }

        oldSquare = MovementSquare(ship);
        ship.x = cx;
        ship.y = cy;
        newSquare = MovementSquare(ship);

        // A win (at the enemy base, or a fight that leaves a side nothing afloat) asks "Play
        // again?" from inside this move, and a Yes starts the new game right there. The rest of
        // the move then runs on the fresh game, on purpose: `ship` is the same record, now back
        // on its start, where no repair applies; the counters are cleared; the turn passes from
        // this side as after any move, so after a win at the base the loser opens the new game;
        // and the squares of the winning move are repainted.
        std::optional<Side> winner;
        if (const Combat combat = Fight(ship.x, ship.y, side, ship, row->mode); combat.defender) {
            ship.damage = ClampToInt32(std::int64_t{ship.damage} + m_attackerDamage);
            if (row->takesTroops) ship.troops = std::max(m_boardingTroops, 0);
            outcome.defender = combat.defender;
            outcome.boarded = combat.boarded;
            outcome.defenderDamage = Ship(*combat.defender).damage;
            outcome.moverWon = IsDestroyed(outcome.defenderDamage);
            outcome.troops = ship.troops;
            if (IsDestroyed(ship.damage)) {
                m_window.ReplaceListEntry(side, row->index, row->kiaText);
                m_window.SelectListEntry(side, NextSelection(*row));
            }
            // A fight can leave a side with nothing afloat; then the game is over, or neither
            // side could ever move again.
            if (!HasShipAfloat(enemy)) {
                winner = side;
            } else if (!HasShipAfloat(side)) {
                winner = enemy;
            }
        } else {
            winner = WinnerAt(ship, side);
        }
        outcome.moverDamage = ship.damage;
        if (winner) {
            outcome.won = true;
            outcome.winner = *winner;
            m_window.TellMove(outcome);
            AnnounceWinner(*winner);
        }

        // Repairs keep a ship afloat; they never bring back one destroyed in this move.
        if (!IsDestroyed(ship.damage) && InRepairZone(ship.x, ship.y, side)) {
            if (ship.damage > 0) ship.damage -= kRepairAmount;
            if (ship.damage < 0) ship.damage = 0;
            outcome.repaired = true;
            outcome.moverDamage = ship.damage;
        }
        if (!winner) m_window.TellMove(outcome);

        m_attackerDamage = 0;
        // Every boarder clears the boarding result, so the next boarder starts from 0.
        if (row->mode == AttackMode::Boarding) m_boardingTroops = 0;
    } else {
        m_window.TellMove(outcome);
    }

    m_redToMove = side == Side::Blue;
    m_window.ShowSelectedShip(enemy);
    m_window.EnableList(enemy, true);
    m_window.EnableList(side, false);

    if (row) {
        m_window.InvalidateBoardRect(newSquare);
        m_window.InvalidateBoardRect(oldSquare);
    }
    m_window.PassClickOn();
}
