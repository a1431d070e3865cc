// The fight both click figures time, on the rules alone and on the real window: UESS Katana,
// ten pixels below Hunter, moves onto it and wins; Hunter's entry becomes its KIA text, and the
// turn and the panel pass to Red.
#pragma once

#include "game/battle_game.h"

inline constexpr int kFightX = 400;  // Hunter's place, and the click
inline constexpr int kFightY = 300;
inline constexpr int kFighterIndex = 7;  // UESS Katana in the Blue list

// The two ships in place and undamaged, Blue to move; selecting Katana is the caller's.
inline void SetUpFight(CBattleGame& game) {
    CShip& katana = *game.FindShip(Side::Blue, kFighterIndex);
    CShip& hunter = *game.FindShip(Side::Red, 1);
    hunter.x = kFightX;
    hunter.y = kFightY;
    hunter.damage = 0;
    katana.x = kFightX;
    katana.y = kFightY + 10;
    katana.damage = 0;
    game.m_redToMove = false;
}

// After the click: Hunter destroyed, Katana hit for 86, Red to move.
inline bool FightWentAsPlanned(const CBattleGame& game) {
    return game.FindShip(Side::Red, 1)->damage == 100 &&
           game.FindShip(Side::Blue, kFighterIndex)->damage == 86 && game.m_redToMove;
}
