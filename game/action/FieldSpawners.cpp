/*
 * Turns area records into live scene objects: each spawn call asks the ObjectManager for an
 * object, gives up when it gets null, and otherwise copies the record's values into it. Pools are
 * reserved by concrete class through the same manager. Characters take the longest path, since
 * Spawn checks the kind, loads graphics for visible ones and hands over a status record. The later
 * hide, show, turn and motion calls take a plain Object and act only when it is a NonPlayerUnit.
 */
#include "game/action/FieldSpawners.h"

#include "engine/base/SystemLog.h"
#include "engine/scene/ObjectManager.h"
#include "game/action/EnemyUnit.h"
#include "game/action/FieldObjects.h"
#include "game/action/NonPlayerUnit.h"
#include "game/data/CharaId.h"
#include "game/data/PartyData.h"

namespace palvo::action {
namespace {

// The two kinds that Spawn makes without asking the party for field graphics, because they are
// drawn as effects.
constexpr CHARA_ID kDummyKind = 34;
constexpr CHARA_ID kBarrierKind = 9;

kovolib::ObjectManager& Objects() { return kovolib::ObjectManager::Instance(); }

// NPCDummy and NPCBarrier derive from NonPlayerUnit, so they pass too; for another type the cast
// gives null and the calls below do nothing.
NonPlayerUnit* AsNpc(kovolib::Object& unit) { return dynamic_cast<NonPlayerUnit*>(&unit); }

}  // namespace

// Built on the first call and kept until the program ends; the maker has no fields, so it carries
// nothing from one area to the next.
FieldObjectSpawner& GetFieldObjectSpawner() {
    static FieldObjectSpawner spawner;
    return spawner;
}

FieldEnemyMaker& GetFieldEnemyMaker() {
    static FieldEnemyMaker maker;
    return maker;
}

FieldNpcMaker& GetFieldNpcMaker() {
    static FieldNpcMaker maker;
    return maker;
}

// ---- area objects ----

void FieldObjectSpawner::ReservePools(int32_t perClass) {
    // Clamped before the cast, as -1 would otherwise become 4294967295. The count holds for each
    // class, so 8 asks for 32 objects over the four pools.
    const uint32_t n = perClass > 0 ? static_cast<uint32_t>(perClass) : 0;
    Objects().Reserve<TreasureBox>(n);
    Objects().Reserve<GimmickBox>(n);
    Objects().Reserve<Obstacle>(n);
    Objects().Reserve<MarkerCard>(n);
}

void FieldObjectSpawner::SpawnTreasureBox(int32_t slot, const TreasureRecord& record) {
    TreasureBox* box = Objects().Create<TreasureBox>(nullptr);
    if (!box) return;
    box->SetPosition(record.position);
    box->SetSlot(slot);
    box->SetItem(record.itemId);
    box->PlaceEffect(record.position);
}

void FieldObjectSpawner::SpawnGimmickBox(int32_t slot, const GimmickRecord& record) {
    GimmickBox* box = Objects().Create<GimmickBox>(nullptr);
    if (!box) return;
    box->SetPosition(record.position);
    box->Setup(slot, record.model, record.mode, record.content);
}

void FieldObjectSpawner::SpawnObstacle(int32_t slot, const ObstacleRecord& record) {
    Obstacle* obstacle = Objects().Create<Obstacle>(nullptr);
    if (!obstacle) return;
    obstacle->SetPosition(record.position);
    obstacle->SetSlot(slot);
    obstacle->SetKind(record.kind);
    obstacle->SetParameter(record.parameter);
}

void FieldObjectSpawner::SpawnMarker(int32_t slot, const MarkerRecord& record) {
    MarkerCard* marker = Objects().Create<MarkerCard>(nullptr);
    if (!marker) return;
    marker->SetPosition(record.position);
    marker->SetSlot(slot);
    marker->SetColour(record.colour);
    marker->PlaceEffect(record.position);
}

// ---- field enemies ----

void FieldEnemyMaker::ReserveEnemyPool(int32_t n) { Objects().Reserve<EnemyUnit>(n > 0 ? static_cast<uint32_t>(n) : 0); }

// Gives null when no enemy could be created, so the caller has to test the result.
kovolib::Object* FieldEnemyMaker::SpawnEnemy(const EnemyPlacement& p) {
    EnemyUnit* enemy = Objects().Create<EnemyUnit>(nullptr);
    if (!enemy) return nullptr;
    enemy->SetGroup(p.enemyIds, p.enemyLevels);
    enemy->SetSerial(p.serial);
    enemy->SetKind(p.kind);
    enemy->SetAI(p.aiKind);
    enemy->SetHome(p.startX, p.startY, p.aiP, p.aiQ);
    enemy->SetBobPhase(p.bobPhase);
    return enemy;
}

int32_t FieldEnemyMaker::GetBobPhase(const kovolib::Object& enemy) const {
    const auto* unit = dynamic_cast<const EnemyUnit*>(&enemy);
    return unit ? unit->GetBobPhase() : 0;
}

// ---- characters ----

void FieldNpcMaker::ReservePools(int32_t n, int32_t dummies, int32_t barriers) {
    Objects().Reserve<NonPlayerUnit>(n > 0 ? static_cast<uint32_t>(n) : 0);
    Objects().Reserve<NPCDummy>(dummies > 0 ? static_cast<uint32_t>(dummies) : 0);
    Objects().Reserve<NPCBarrier>(barriers > 0 ? static_cast<uint32_t>(barriers) : 0);
}

kovolib::Object* FieldNpcMaker::Spawn(const NpcRecord& record) {
    kovolib::SystemLog& log = kovolib::SystemLog::Instance();
    // Tested before the party is asked for anything, so an id out of range never reaches its
    // lookups.
    if (!IsCharaId(record.kind)) {
        log.Printf("NpcList Error::character %d does not exist", record.kind);
        return nullptr;
    }
    PartyData& party = PartyData::Instance();
    NonPlayerUnit* unit = nullptr;
    if (record.kind == kDummyKind) {
        unit = Objects().Create<NPCDummy>(nullptr);
    } else if (record.kind == kBarrierKind) {
        unit = Objects().Create<NPCBarrier>(nullptr);
    } else {
        // Loading has to come before the test, and both before SetupCharacter, which looks up the
        // same graphics to get its motions.
        party.LoadFieldGraphics(record.kind);
        if (!party.HasFieldGraphics(record.kind)) {
            log.Printf("NpcList Error::character %d has no field graphics", record.kind);
            return nullptr;
        }
        unit = Objects().Create<NonPlayerUnit>(nullptr);
    }
    if (!unit) return nullptr;
    // SetupCharacter reads the position for the save point's effect and for the screen point, so
    // it is set first. The depth of 0 is only a start: kind 8 ends at 230.
    unit->SetPosition(record.x, record.y, 0.0f);
    StatusRecord status = party.GetStatusRecord(record.kind);
    // The record of an id no stat file filled still names its character: talks and the camp menu ask for it.
    status.charaId = record.kind;
    unit->SetupCharacter(status);
    return unit;
}

void FieldNpcMaker::HideNow(kovolib::Object& unit) {
    if (NonPlayerUnit* npc = AsNpc(unit)) npc->HideNow();
}

void FieldNpcMaker::Hide(kovolib::Object& unit) {
    if (NonPlayerUnit* npc = AsNpc(unit)) npc->Hide();
}

void FieldNpcMaker::Show(kovolib::Object& unit) {
    if (NonPlayerUnit* npc = AsNpc(unit)) npc->Show();
}

void FieldNpcMaker::SetDirection(kovolib::Object& unit, bool facingLeft) {
    if (NonPlayerUnit* npc = AsNpc(unit)) npc->SetFacingLeft(facingLeft);
}

// With loop false the motion plays once, then the unit goes back to motion 0, looping.
void FieldNpcMaker::SetMotion(kovolib::Object& unit, int32_t motion, bool loop) {
    if (NonPlayerUnit* npc = AsNpc(unit)) npc->SetMotionLoop(motion, loop);
}

}  // namespace palvo::action
