// Combat resolution: reach, scores, boarding, and the outcome for the defender.
#include <cstdint>
#include <cstdlib>

#include "game/battle_game.h"
#include "game/int32.h"

namespace {

// Sum of ratings in 64 bits: the fields are small, but nothing here may overflow on odd values.
std::int32_t Score(std::int64_t rating, const CShip& ship, bool withDamage) {
    return ClampToInt32(rating + ship.experience + ship.morale - (withDamage ? ship.damage : 0));
}

bool InReach(const CShip& enemy, std::int64_t x, std::int64_t y) {
    return std::abs(x - enemy.x) <= kCombatReach && std::abs(y - enemy.y) <= kCombatReach;
}

// Destroyers defend with the rating the other ships do not use, except against boarders,
// whom every ship meets with its light rating.
std::int32_t DefenceRating(const RosterRow& row, const CShip& defender, AttackMode mode) {
    const bool destroyer = IsDestroyer(row.type);
    switch (mode) {
        case AttackMode::Heavy:
            return destroyer ? defender.lightRating : defender.heavyRating;
        case AttackMode::Boarding:
            return defender.lightRating;
        case AttackMode::Light:
            break;
    }
    return destroyer ? defender.heavyRating : defender.lightRating;
}

}  // namespace

std::int32_t CBattleGame::DamageFromScore(std::int32_t score) {
    // A third of the score, computed the way the game always has: through the single-precision
    // constant nearest to 1/300. For every score the game can produce this is score / 3.
    constexpr float kThreeHundredth = 0.0033333334f;
    return static_cast<std::int32_t>(static_cast<double>(score) *
                                     static_cast<double>(kThreeHundredth) * 100.0);
}

const RosterRow* CBattleGame::EngagedAt(std::int32_t x, std::int32_t y, Side side) const {
    if (!IsValidSide(side)) return nullptr;
    for (const RosterRow& row : SideRoster(Enemy(side))) {
        const CShip& enemy = Ship(row);
        if (!IsDestroyed(enemy.damage) && InReach(enemy, x, y)) return &row;
    }
    return nullptr;
}

bool CBattleGame::ResolveCombat(std::int32_t x, std::int32_t y, Side side, CShip mover,
                                AttackMode mode) {
    return Fight(x, y, side, mover, mode).defender != nullptr;
}

CBattleGame::Combat CBattleGame::Fight(std::int32_t x, std::int32_t y, Side side,
                                       CShip mover, AttackMode mode) {
    Combat combat;
    if (IsDestroyed(mover.damage)) return combat;

    const RosterRow* engaged = EngagedAt(x, y, side);
    if (!engaged) {
        m_window.WritePanelMembers();
        return combat;
    }
    combat.defender = engaged;

    CShip& defender = Ship(*engaged);
    const std::int32_t rating = DefenceRating(*engaged, defender, mode);
    const std::int32_t defence = Score(rating, defender, true);
    const std::int32_t attackRating =
        IsLightTarget(engaged->type) ? mover.lightRating : mover.heavyRating;
    const std::int32_t attack = Score(attackRating, mover, true);

    if (attack <= defence) {
        // The defender wins; its damage is replaced by the attack's worth, not added to.
        const bool ignoreAttackerDamage = engaged->quirk == DamageQuirk::IgnoreAllDamage;
        defender.damage =
            DamageFromScore(ignoreAttackerDamage ? Score(attackRating, mover, false) : attack);
        m_attackerDamage = kDestroyedDamage;
        return combat;
    }

    if (mode == AttackMode::Boarding && IsDestroyer(engaged->type)) {
        const std::int64_t troopAttack =
            std::int64_t{mover.troopExperience} + mover.troops + mover.morale - mover.damage;
        const std::int64_t troopDefence = std::int64_t{defender.troops} + defender.troopExperience +
                                          defender.morale - defender.damage;
        if (troopAttack > troopDefence) {
            combat.boarded = true;
            defender.damage = kDestroyedDamage;
            // The survivors: no damage enters this count, and it can be zero or negative.
            m_boardingTroops = static_cast<std::int32_t>(
                (std::int64_t{mover.troopExperience} + mover.troops + mover.morale) -
                (std::int64_t{defender.morale} + defender.troops + defender.troopExperience));
        }
    }

    std::int32_t worth = 0;
    switch (engaged->quirk) {
        case DamageQuirk::LightRatingAlways:
            worth = Score(defender.lightRating, defender, true);
            break;
        case DamageQuirk::IgnoreOwnDamage:
        case DamageQuirk::IgnoreAllDamage:
            worth = Score(rating, defender, false);
            break;
        case DamageQuirk::None:
            // Read now: after a successful boarding the defender's damage is already 100.
            worth = Score(rating, defender, true);
            break;
    }
    m_attackerDamage = DamageFromScore(worth);
    defender.damage = kDestroyedDamage;

    m_window.ReplaceListEntry(engaged->side, engaged->index, engaged->kiaText);
    m_window.SelectListEntry(engaged->side, NextSelection(*engaged));
    return combat;
}
