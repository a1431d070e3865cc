// Setting up the fleets and finding ships by side and list index.
#include "game/battle_game.h"

void CBattleGame::InitFleets() {
    m_redToMove = false;
    for (const RosterRow& row : Roster()) {
        CShip& ship = Ship(row);
        ship.x = row.x;
        ship.y = row.y;
        ship.damage = 0;
        ship.experience = row.experience;
        ship.morale = row.morale;
        ship.moveRange = row.moveRange;
        ship.lightRating = row.lightRating;
        ship.heavyRating = row.heavyRating;
        // Only troop carriers have troops; the others' troop fields are never touched.
        if (IsTroopCarrier(row.type)) {
            ship.troops = row.troops;
            ship.troopExperience = row.troopExperience;
        }
    }
}

CShip* CBattleGame::FindShip(Side side, std::int32_t index) {
    const RosterRow* row = FindRow(side, index);
    return row ? &Ship(*row) : nullptr;
}

const CShip* CBattleGame::FindShip(Side side, std::int32_t index) const {
    const RosterRow* row = FindRow(side, index);
    return row ? &Ship(*row) : nullptr;
}

bool CBattleGame::HasShipAfloat(Side side) const {
    for (const RosterRow& row : SideRoster(side)) {
        if (!IsDestroyed(Ship(row).damage)) return true;
    }
    return false;
}
