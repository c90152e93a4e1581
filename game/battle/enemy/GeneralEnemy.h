#pragma once
// The one enemy class behind the ordinary enemies without a class of their own (ids 15, 20..25, 27, 29, 31..33).
// Everything that tells them apart is data: the battle motion file (look and shot timing by frame events) and
// the five attack-kind codes of record words 34..38, each a shot family with an optional status (family x 10 +
// variant) or a support attack (1000..1031). The class fills the Enemy's attack table with handlers chosen by
// code; its shots are EnemyGeneralBullets. Main thread only.
#include <cstdint>

#include "effects/BMEffect.h"
#include "engine/base/Math.h"
#include "game/battle/enemy/Enemy.h"
#include "game/data/EffectId.h"

namespace palvo::battle {

class GeneralEnemy;

// The working data of the attack handlers, shared by the five rows (one runs at a time). The handlers are its
// member functions taking the enemy; they write the enemy's attack fields. Reset by every begin handler.
struct GeneralEnemyAttackParams {
    using Handler = void (GeneralEnemyAttackParams::*)(GeneralEnemy&);
    enum Slot : int32_t { kBegin = 0, kVariant = 1, kUpdate = 2, kSlots = 3 };

    // The handlers of an attack-kind code, by slot; a slot the code gives no handler stays null. False for a
    // code outside the tables (its row may still get a variant handler from the code's last digit).
    static bool HandlersFor(int32_t code, Handler (&row)[kSlots]);

    // The update of a row whose code is outside the tables: the attack ends at once.
    void EndAtOnce(GeneralEnemy& enemy);

    kovolib::BMEffectHandle effect;  // the support effect last played
    EFFECT_ID effectId = kEffectIdCount;  // the support effect; 27: none
    float shotColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool applied = false;            // the support statuses went out in this attack
    bool closing = false;            // the support attack has skipped to its closing frames

private:
    // Shot families 0..11 (codes 0..114) and their status variants 0..4.
    template <int32_t Family>
    void BeginFamily(GeneralEnemy& enemy);
    template <int32_t Family>
    void UpdateFamily(GeneralEnemy& enemy);
    template <int32_t Variant>
    void ShotVariant(GeneralEnemy& enemy);
    // Support kinds: begin for one or for all, the variant of the code, the update by whom it reaches.
    template <bool All>
    void BeginSupport(GeneralEnemy& enemy);
    template <int32_t Code>
    void SupportVariant(GeneralEnemy& enemy);
    template <int32_t Scope>
    void UpdateSupport(GeneralEnemy& enemy);

    // The shared part of every update: false once the motion has run out and the attack ended.
    bool StepAttackFrame(GeneralEnemy& enemy);
    void BeginShots(GeneralEnemy& enemy, int32_t family);
    void UpdateShots(GeneralEnemy& enemy, int32_t family);
    // One type-3 event's firing rule of the family from the spawn point; true when the rule ended the volleys.
    bool FireRule(GeneralEnemy& enemy, int32_t family, const kovolib::Vec3& at);
    void UpdateSupportScope(GeneralEnemy& enemy, int32_t scope);
};

class GeneralEnemy final : public Enemy {
public:
    using Handler = GeneralEnemyAttackParams::Handler;
    // The ids 14..33 the kind cache covers.
    static constexpr int32_t kFirstKindId = 14;
    static constexpr int32_t kKindCount = 20;

    // The shot colour cleared.
    GeneralEnemy();
    // The kind cache emptied; the pre-shot flash preloaded.
    static void LoadResources();
    // Frees the cached frames.
    static void ReleaseResources();
    // The class table's hook after SetData: the unit's kind data.
    static void LoadKindOf(BattleUnit* unit);

    // The kind's battle motions, loaded once per scene for all general enemies of an id. An id outside the
    // cache's range keeps the unit's motions as they are (logged).
    void LoadKindData();
    // Handlers by code; an unknown code (logged) ends its attack at once.
    void BuildAttackTable() override;
    // The row's begin handler, then its variant handler.
    void AttackBegin1() override { BeginRow(0); }
    void AttackBegin2() override { BeginRow(1); }
    void AttackBegin3() override { BeginRow(2); }
    void AttackBegin4() override { BeginRow(3); }
    void AttackBegin5() override { BeginRow(4); }
    // The row's update handler.
    void AttackUpdate1() override { UpdateRow(0); }
    void AttackUpdate2() override { UpdateRow(1); }
    void AttackUpdate3() override { UpdateRow(2); }
    void AttackUpdate4() override { UpdateRow(3); }
    void AttackUpdate5() override { UpdateRow(4); }
    // Damage multiplier 1.0, launch 0.
    void InitCharacter() override;

    // Inspection (tests).
    const GeneralEnemyAttackParams& params() const { return params_; }
    Handler handler(int32_t row, int32_t slot) const { return handlers_[row][slot]; }

private:
    friend struct GeneralEnemyAttackParams;

    void BeginRow(int32_t row);
    void UpdateRow(int32_t row);

    Handler handlers_[kAttackRows][GeneralEnemyAttackParams::kSlots] = {};  // begin, variant, update per row
    GeneralEnemyAttackParams params_;
};

// The controller's enemy slots: the pools of the enemy placeholders and of the general enemies (four each).
void ReserveEnemySlotPools();

}  // namespace palvo::battle
