// Every battle class of the game in the class table: one line per class, added with the class it names.
// Party and enemy characters: SetRow(id, {&CreateUnitOf<Class>, nullptr}); the placeholders and the general
// enemy add their hooks beside their rows.
#include "game/battle/BattleClassTable.h"
#include "game/battle/chara/Briss.h"
#include "game/battle/chara/Brolla.h"
#include "game/battle/chara/Drusa.h"
#include "game/battle/chara/Fenna.h"
#include "game/battle/chara/Harra.h"
#include "game/battle/chara/Kalda.h"
#include "game/battle/chara/Kelva.h"
#include "game/battle/chara/Lappi.h"
#include "game/battle/chara/Mirel.h"
#include "game/battle/chara/Nivva.h"
#include "game/battle/chara/Nocta.h"
#include "game/battle/chara/Ondra.h"
#include "game/battle/chara/Orlen.h"
#include "game/battle/chara/Ossia.h"
#include "game/battle/chara/Pimba.h"
#include "game/battle/chara/Quilla.h"
#include "game/battle/chara/Skarvel.h"
#include "game/battle/chara/Tubba.h"
#include "game/battle/chara/Vessa.h"
#include "game/battle/chara/Zira.h"
#include "game/battle/enemy/DummyEnemy.h"
#include "game/battle/enemy/EnemyGeneralBullet.h"
#include "game/battle/enemy/GeneralEnemy.h"
#include "game/battle/party/DummyPlayer.h"

namespace palvo::battle {

// Only function addresses go into the table here: no unit is created and no pool reserved until a
// caller runs a row's create or one of the hooks. Calling it again rebuilds the same table, and
// rows a test had put in are lost.
void RegisterBattleClasses() {
    BattleClassTable& table = BattleClassTable::Instance();
    // Has to come before the assignments below, because it empties the hooks as well as the rows.
    // An id that gets no row afterwards keeps a null create.
    table.Clear();
    table.SetRow(chara::SYSTEM, {&CreateUnitOf<DummyPlayer>, nullptr});
    table.reservePartySlotPools = &DummyPlayer::ReservePool;
    // This hook and tryJoin take the placeholder as a plain BattleUnit, so the controller can call
    // them without knowing DummyPlayer.
    table.setPending = &DummyPlayer::SetPendingOf;
    table.tryJoin = &DummyPlayer::TryJoinOf;
    table.SetRow(chara::ENEMY_NONE, {&CreateUnitOf<DummyEnemy>, nullptr});
    // One class serves many ids here, so these rows carry an afterSetData that loads the motions
    // of the unit's own kind. A later SetRow for one of these ids would replace the whole row,
    // hook included.
    for (CHARA_ID id = kFirstEnemyId; id <= kLastEnemyId; ++id)
        if (GetBattleClass(id) == BattleClass::General)
            table.SetRow(id, {&CreateUnitOf<GeneralEnemy>, &GeneralEnemy::LoadKindOf});
    table.reserveEnemySlotPools = &ReserveEnemySlotPools;
    table.reserveSharedShotPools = &EnemyGeneralBullet::ReservePool;
    // The order of these rows is free while each id appears once; a second SetRow for an id
    // replaces the first without a log line. An id above kLastEnemyId is refused, since the
    // table's size comes from that constant.
    table.SetRow(chara::ORLEN, {&CreateUnitOf<Orlen>, nullptr});
    table.SetRow(chara::VESSA, {&CreateUnitOf<Vessa>, nullptr});
    table.SetRow(chara::QUILLA, {&CreateUnitOf<Quilla>, nullptr});
    table.SetRow(chara::SKARVEL, {&CreateUnitOf<Skarvel>, nullptr});
    table.SetRow(chara::DRUSA, {&CreateUnitOf<Drusa>, nullptr});
    table.SetRow(chara::NIVVA, {&CreateUnitOf<Nivva>, nullptr});
    table.SetRow(chara::PIMBA, {&CreateUnitOf<Pimba>, nullptr});
    table.SetRow(chara::OSSIA, {&CreateUnitOf<Ossia>, nullptr});
    table.SetRow(chara::MIREL, {&CreateUnitOf<Mirel>, nullptr});
    table.SetRow(chara::FENNA, {&CreateUnitOf<Fenna>, nullptr});
    table.SetRow(chara::LAPPI, {&CreateUnitOf<Lappi>, nullptr});
    table.SetRow(chara::ONDRA, {&CreateUnitOf<Ondra>, nullptr});
    table.SetRow(chara::KELVA, {&CreateUnitOf<Kelva>, nullptr});
    table.SetRow(chara::TUBBA, {&CreateUnitOf<Tubba>, nullptr});
    table.SetRow(chara::ZIRA, {&CreateUnitOf<Zira>, nullptr});
    table.SetRow(chara::NOCTA, {&CreateUnitOf<Nocta>, nullptr});
    table.SetRow(chara::BRISS, {&CreateUnitOf<Briss>, nullptr});
    table.SetRow(chara::HARRA, {&CreateUnitOf<Harra>, nullptr});
    table.SetRow(chara::KALDA, {&CreateUnitOf<Kalda>, nullptr});
    table.SetRow(chara::BROLLA, {&CreateUnitOf<Brolla>, nullptr});
}

}  // namespace palvo::battle
