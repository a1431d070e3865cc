// Move resolution: one board click becomes a move, then combat, victory, repair and the turn.
#include <algorithm>
#include <cstdint>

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

const char* WinText(Side winner) {
    return winner == Side::Red ? "Red wins! Play again?" : "Blue wins! Play again?";
}

}  // namespace

GameRect CBattleGame::MovementSquare(const CShip& ship) {
    const std::int64_t r = ship.moveRange;
    return {ClampToInt32(ship.x - r), ClampToInt32(ship.y - r), ClampToInt32(ship.x + r),
            ClampToInt32(ship.y + r)};
}

bool CBattleGame::InRepairZone(std::int32_t x, std::int32_t y, Side side) {
    switch (side) {
        case Side::Blue:
            return kBlueRepair.StrictlyContains(x, y);
        case Side::Red:
            return kRedRepair.StrictlyContains(x, y);
    }
    return false;
}

bool CBattleGame::AnnounceWinner(Side winner) {
    m_won = true;
    m_winner = winner;
    m_playAgain = m_window.AskYesNo(WinText(winner), kPlayAgainCaption);
    if (m_playAgain) {
        m_window.NewGame();
    } else {
        m_window.EndProgram();
    }
    return m_playAgain;
}

void CBattleGame::CheckVictory(CShip ship, Side side) {
    // A ship wins by reaching the enemy base.
    const Side winner = side == Side::Red ? Side::Red : Side::Blue;
    if (WinningZone(winner).StrictlyContains(ship.x, ship.y)) AnnounceWinner(winner);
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

MoveOutcome CBattleGame::OnLButtonDown(std::uint32_t /*flags*/, std::int32_t cx,
                                       std::int32_t cy) {
    MoveOutcome outcome;
    outcome.side = SideToMove();
    outcome.x = cx;
    outcome.y = cy;
    if (cx > kRightLimit) {
        outcome.refusal = Refusal::PastRightLimit;
        return outcome;
    }

    const Side side = SideToMove();
    const Side enemy = Enemy(side);
    const RosterRow* row = FindRow(side, m_window.GetListSelection(side));
    const bool moved = row != nullptr;
    outcome.mover = row;
    outcome.kind = moved ? MoveOutcome::Kind::Moved : MoveOutcome::Kind::NoShip;
    GameRect oldSquare;
    GameRect newSquare;
    m_won = false;

    if (row) {
        CShip& ship = Ship(*row);
        outcome.refusal = RefusalFor(row, cx, cy);
        if (outcome.refusal != Refusal::None) {
            outcome.kind = MoveOutcome::Kind::Refused;
            return outcome;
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
        m_engaged = nullptr;
        m_boarded = false;
        if (ResolveCombat(ship.x, ship.y, side, ship, row->mode)) {
            ship.damage = ClampToInt32(std::int64_t{ship.damage} + m_attackerDamage);
            if (row->takesTroops) ship.troops = std::max(m_boardingTroops, 0);
            outcome.defender = m_engaged;
            outcome.boarded = m_boarded;
            outcome.moverWon = m_engaged && IsDestroyed(Ship(*m_engaged).damage);
            outcome.defenderDamage = m_engaged ? Ship(*m_engaged).damage : 0;
            outcome.troops = ship.troops;
            outcome.moverDamage = ship.damage;
            if (IsDestroyed(ship.damage)) {
                m_window.ReplaceListEntry(side, row->index, row->kiaText);
                m_window.SelectListEntry(side, NextSelection(*row));
            }
            // A fight can leave a side with nothing afloat; then the game is over, or neither
            // side could ever move again.
            if (!HasShipAfloat(enemy)) {
                AnnounceWinner(side);
            } else if (!HasShipAfloat(side)) {
                AnnounceWinner(enemy);
            }
        } else {
            outcome.moverDamage = ship.damage;
            CheckVictory(ship, side);
        }

        // Repairs keep a ship afloat; they never bring back one destroyed in this move.
        if (!IsDestroyed(ship.damage) && InRepairZone(ship.x, ship.y, side)) {
            if (ship.damage > 0) ship.damage -= kRepairAmount;
            if (ship.damage < 0) ship.damage = 0;
            outcome.repaired = true;
            outcome.moverDamage = ship.damage;
        }
        outcome.won = m_won;
        outcome.winner = m_winner;
        outcome.playAgain = m_playAgain;
        m_won = false;

        m_attackerDamage = 0;
        // Every boarder clears the boarding result, so the next boarder starts from 0.
        if (row->mode == AttackMode::Boarding) m_boardingTroops = 0;
    }

    m_redToMove = side == Side::Blue;
    m_window.ShowSelectedShip(enemy);
    m_window.EnableList(enemy, true);
    m_window.EnableList(side, false);

    if (moved) {
        m_window.InvalidateBoardRect(newSquare);
        m_window.InvalidateBoardRect(oldSquare);
    }
    m_window.PassClickOn();
    return outcome;
}
