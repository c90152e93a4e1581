/*
 * Maps a character id to its .cfg path and its battle class through one constant table. Both
 * lookups check the range first, so ids from data or scripts can be passed in unchecked.
 */
#include "game/data/CharaId.h"

namespace palvo {
namespace {

struct CharaEntry {
    const char* cfg;
    BattleClass battle;
};

// The row's position is the id, so the order must match the enum in CharaId.h: row 14 is
// lappi.cfg, which is chara::LAPPI. A row inserted in the middle shifts the id of each row after
// it. One row too many fails to compile, but one too few does compile and leaves the last row with
// a null path and BattleClass::None.
constexpr CharaEntry kCharaTable[kCharaCount] = {
    {"data/character/player_dummy.cfg", BattleClass::DummyPlayer},
    {"data/character/orlen/orlen.cfg", BattleClass::Party},
    {"data/character/vessa/vessa.cfg", BattleClass::Party},
    {"data/character/nivva/nivva.cfg", BattleClass::Party},
    {"data/character/quilla/quilla.cfg", BattleClass::Party},
    {"data/character/mirel/mirel.cfg", BattleClass::Party},
    {"data/character/pimba/pimba.cfg", BattleClass::Party},
    {"data/character/fenna/fenna.cfg", BattleClass::Party},
    {"data/character/ossia/ossia.cfg", BattleClass::Party},
    {"data/character/enemy_dummy.cfg", BattleClass::DummyEnemy},
    {"data/character/skarvel/skarvel.cfg", BattleClass::Own},
    {"data/character/drusa/drusa.cfg", BattleClass::Own},
    {"data/character/kalda/kalda.cfg", BattleClass::Own},
    {"data/character/brolla/brolla.cfg", BattleClass::Own},
    {"data/character/pimba/lappi.cfg", BattleClass::Own},
    {"data/character/highfairy/highfairy.cfg", BattleClass::General},
    {"data/character/ondra/ondra.cfg", BattleClass::Own},
    {"data/character/harra/harra.cfg", BattleClass::Own},
    {"data/character/kelva/kelva.cfg", BattleClass::Own},
    {"data/character/tubba/tubba.cfg", BattleClass::Own},
    {"data/character/fairy/fairy.cfg", BattleClass::General},
    {"data/character/fairy/fairy2.cfg", BattleClass::General},
    {"data/character/fairy/fairy3.cfg", BattleClass::General},
    {"data/character/highfairy/highfairy2.cfg", BattleClass::General},
    {"data/character/ghost/ghost.cfg", BattleClass::General},
    {"data/character/ghost/ghost2.cfg", BattleClass::General},
    {"data/character/zira/zira.cfg", BattleClass::Own},
    {"data/character/zira/zira2.cfg", BattleClass::General},
    {"data/character/nocta/nocta.cfg", BattleClass::Own},
    {"data/character/nocta/nocta2.cfg", BattleClass::General},
    {"data/character/briss/briss.cfg", BattleClass::Own},
    {"data/character/briss/briss2.cfg", BattleClass::General},
    {"data/character/fuzzball/fuzzball.cfg", BattleClass::General},
    {"data/character/crow/crow.cfg", BattleClass::General},
    {"data/character/npc_dummy.cfg", BattleClass::None},
    {"data/character/lorme/lorme.cfg", BattleClass::None},
    {"data/character/tovik/tovik.cfg", BattleClass::None},
    {"data/character/rasmol/rasmol.cfg", BattleClass::None},
    {"data/character/ravell/ravell.cfg", BattleClass::None},
    {"data/character/medra/medra.cfg", BattleClass::None},
    {"data/character/helve/helve.cfg", BattleClass::None},
};

}  // namespace

// Id 40 gives helve.cfg, while -1 and 41 give "". The pointer is to a string literal, so it stays
// valid for the whole run and must not be freed.
const char* GetCharaCfgPath(CHARA_ID id) { return IsCharaId(id) ? kCharaTable[id].cfg : ""; }

// None stands both for a field-only character and for an id outside the table; a caller that must
// tell them apart needs IsCharaId.
BattleClass GetBattleClass(CHARA_ID id) { return IsCharaId(id) ? kCharaTable[id].battle : BattleClass::None; }

}  // namespace palvo
