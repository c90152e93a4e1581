#pragma once
// The one enemy class behind the ordinary enemies without a class of their own (ids 15, 20..25, 27, 29, 31..33).
// Everything that tells them apart is data: the battle motion file (look and shot timing by frame events) and
// the five attack-kind codes of record words 34..38, each a shot family with an optional status (family x 10 +
// variant) or a support attack (1000..1031). The class fills the Enemy's attack table with handlers chosen by
// code; its shots are EnemyGeneralBullets.
#include <cstdint>

#include "effects/BMEffect.h"
#include "game/battle/Enemy.h"

namespace palvo::battle {

class GeneralEnemy;

// The working data of the attack handlers, shared by the five rows (one runs at a time). The handlers are its
// member functions taking the enemy; they write the enemy's attack fields. Reset by every begin handler.
struct GeneralEnemyAttackParams {
    kovolib::BMEffectHandle effect;  // the support effect last played
    int32_t effectId = 27;           // its EFFECT_ID; 27 none
    float shotColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool applied = false;            // the support statuses went out in this attack
};

class GeneralEnemy final : public Enemy {
public:
    using Handler = void (GeneralEnemyAttackParams::*)(GeneralEnemy&);

    // The shot colour cleared.
    GeneralEnemy();
    // The kind cache emptied; the pre-shot flash preloaded.
    static void LoadResources();
    // Frees the cached frames.
    static void ReleaseResources();

    // The kind's battle motions, loaded once per scene for all general enemies of an id (ids 14..33 only).
    void LoadKindData();
    // Handlers by code; an unknown code (logged) ends its attack at once.
    void BuildAttackTable() override;
    // The row's begin handler, then its variant handler.
    void AttackBegin1() override;
    void AttackBegin2() override;
    void AttackBegin3() override;
    void AttackBegin4() override;
    void AttackBegin5() override;
    // The row's update handler.
    void AttackUpdate1() override;
    void AttackUpdate2() override;
    void AttackUpdate3() override;
    void AttackUpdate4() override;
    void AttackUpdate5() override;
    // Damage multiplier 1.0, launch 0.
    void InitCharacter() override;

private:
    friend struct GeneralEnemyAttackParams;

    Handler handlers_[kAttackRows][3] = {};  // begin, variant, update per row
    GeneralEnemyAttackParams params_;
};

}  // namespace palvo::battle
