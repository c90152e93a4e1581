// The general enemy's class data (the motions of each kind, loaded once per scene and shared by all general
// enemies of that id) and its attack table: the five rows run the handlers their attack-kind codes choose.
#include "game/battle/enemy/GeneralEnemy.h"

#include "effects/EffectPlayer.h"
#include "engine/base/SystemLog.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/enemy/DummyEnemy.h"
#include "game/data/CharaDataParser.h"
#include "game/data/CharaFileTable.h"
#include "game/data/MotionData.h"
#include "game/data/PartyData.h"

namespace palvo::battle {
namespace {

constexpr int32_t kShotMotion = 7;  // SHOT01: every general enemy attack plays it

struct KindData {
    MotionRecord motions[kBattleMotionCount] = {};
    MotionFrame* frames = nullptr;  // null while the kind is not loaded
};

KindData& Kind(int32_t k) {
    static KindData cache[GeneralEnemy::kKindCount];
    return cache[k];
}

}  // namespace

GeneralEnemy::GeneralEnemy() = default;

void GeneralEnemy::LoadResources() {
    // The release hook of the last scene freed the frames; what a pool reserved again finds is forgotten.
    for (int32_t k = 0; k < kKindCount; ++k) Kind(k).frames = nullptr;
    kovolib::EffectPlayer::Instance().Preload("eff_fairy_pre_shot_00");
}

void GeneralEnemy::ReleaseResources() {
    for (int32_t k = 0; k < kKindCount; ++k) {
        KindData& kind = Kind(k);
        if (!kind.frames) continue;
        FreeMotionFrames(kind.frames, kind.motions, kBattleMotionCount);
        kind.frames = nullptr;
    }
}

void GeneralEnemy::LoadKindOf(BattleUnit* unit) {
    if (unit) static_cast<GeneralEnemy*>(unit)->LoadKindData();
}

void GeneralEnemy::LoadKindData() {
    const CHARA_ID id = GetStatusRecord().charaId;
    const int32_t k = id - kFirstKindId;
    if (k < 0 || k >= kKindCount) {
        kovolib::SystemLog::Instance().Printf("###Error::GeneralEnemy::LoadKindData CHARA_ID %d has no kind",
                                              static_cast<int>(id));
        return;
    }
    KindData& kind = Kind(k);
    if (!kind.frames) {
        // A file that gives no frames leaves the kind unloaded: the next general enemy of the id tries again.
        const CharaFileEntry& entry = CharaFileTable::Instance().Get(id);
        CharaDataParser parser;
        parser.LoadMotionFile(entry.battleMotionFile.c_str(), kind.motions, kBattleMotionCount, &kind.frames,
                              PartyData::Instance().GetPalette(id), entry.variant);
    }
    SetMotionTable(kind.motions, kBattleMotionCount, kind.frames);
}

void GeneralEnemy::BuildAttackTable() {
    using Step = void (Enemy::*)();
    static constexpr Step kBegins[kAttackRows] = {&Enemy::AttackBegin1, &Enemy::AttackBegin2, &Enemy::AttackBegin3,
                                                  &Enemy::AttackBegin4, &Enemy::AttackBegin5};
    static constexpr Step kUpdates[kAttackRows] = {&Enemy::AttackUpdate1, &Enemy::AttackUpdate2, &Enemy::AttackUpdate3,
                                                   &Enemy::AttackUpdate4, &Enemy::AttackUpdate5};
    for (int32_t row = 0; row < kAttackRows; ++row) {
        attackTable_[row] = {kBegins[row], kUpdates[row], kShotMotion};
        Handler(&handlers)[GeneralEnemyAttackParams::kSlots] = handlers_[row];
        const int32_t code = GetStatusRecord().GetEnemyWord(kEnemyWordAttackKind + row);
        if (!GeneralEnemyAttackParams::HandlersFor(code, handlers)) {
            kovolib::SystemLog::Instance().Printf(
                "###Error::GeneralEnemy::BuildAttackTable Enemy Attack Kind Err: CHARA_ID %d row %d code %d",
                static_cast<int>(GetStatusRecord().charaId), static_cast<int>(row), static_cast<int>(code));
        }
        // A row without an update (a code outside the tables) ends its attack at once when it is chosen.
        if (!handlers[GeneralEnemyAttackParams::kUpdate])
            handlers[GeneralEnemyAttackParams::kUpdate] = &GeneralEnemyAttackParams::EndAtOnce;
    }
}

void GeneralEnemy::BeginRow(int32_t row) {
    for (int32_t slot : {GeneralEnemyAttackParams::kBegin, GeneralEnemyAttackParams::kVariant})
        if (Handler h = handlers_[row][slot]) (params_.*h)(*this);
}

void GeneralEnemy::UpdateRow(int32_t row) {
    if (Handler h = handlers_[row][GeneralEnemyAttackParams::kUpdate]) (params_.*h)(*this);
}

void ReserveEnemySlotPools() {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<DummyEnemy>(kEnemySlots);
    objects.Reserve<GeneralEnemy>(kEnemySlots);
}

void GeneralEnemy::InitCharacter() {
    damageMultiplier_ = 1.0f;
    launch_ = 0;
}

}  // namespace palvo::battle
