// Vessa's two spell cards. Card 1: she and her target vanish, come back at the two sides' centres, and the target
// takes six small hits and a launching one while the card's effect plays; she then goes back where she stood. Card
// 2: she vanishes, a great effect gathers over the enemies' centre, and every enemy is launched sixteen times.
#include "effects/EffectPlayer.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleState.h"
#include "game/battle/chara/Vessa.h"

namespace palvo::battle {
namespace {

constexpr uint32_t kEffectGroup = 5000;
constexpr int32_t kMotionCard = 8;  // SHOT02
constexpr int32_t kFadeFrames = 30;
constexpr int32_t kCard1FirstHit = 210;
constexpr int32_t kCard1HitEvery = 30;
constexpr int32_t kCard1LastHit = 415;
constexpr int32_t kCard2FirstHit = 60;
constexpr int32_t kCard2LastHit = 90;
const kovolib::Vec3 kEnemyCentre(-140.0f, 0.0f, 0.0f);

BattleCamera* Camera() { return BattleState::Instance().GetCamera(); }

kovolib::BMEffectHandle EffectAt(const char* name, const kovolib::Vec3& at) {
    kovolib::BMEffectHandle effect = kovolib::EffectPlayer::Instance().Create(name, kEffectGroup);
    effect.Translate(at);
    effect.ApplyTransform();
    return effect;
}

}  // namespace

void Vessa::EndSpell(void (Vessa::*first)()) {
    EndSpellCard();
    spellRunner_.Set(first);
    spellEffect_.Reset();
}

// ---- card 1 ----

void Vessa::Spell1Begin() {
    spellRunner_.Set(&Vessa::Spell1Aim);
    SetMotion(kMotionCard);
    stateFrames_ = 0;
    laserDone_ = false;
    counter_ = 0;
    damageMultiplier_ = 0.4f;
    GatherForCard(false, 0.0f);
}

void Vessa::Spell1Aim() {
    if (stateFrames_ <= kFadeFrames) return;
    spellRunner_.Set(&Vessa::Spell1Hits);
    stateFrames_ = 0;
    savedPosition_ = position_;
    spellEffect_ = StageAtCentres("eff_vessa_spell_00");
    SetMotion(kMotionCard);
}

void Vessa::Spell1Hits() {
    StepMotion(true);
    if (counter_ < kCard1SmallHits && stateFrames_ >= kCard1FirstHit && stateFrames_ % kCard1HitEvery == 0) {
        HitTarget(false);
        ++counter_;
        if (BattleCamera* camera = Camera()) camera->Shake(10.0f, 0.8f, 10);
    }
    if (stateFrames_ == kCard1LastHit) {
        if (BattleCamera* camera = Camera()) camera->Shake(60.0f, 0.8f, 60);
        damageMultiplier_ = 2.0f;
        knockback_.Set(0.0f, 2.0f, 0.0f);
        HitTarget(true);
    }
    // An effect that could not be made, or has ended, ends the card (cutting the series short).
    if (!spellEffect_.IsFinished()) return;
    const kovolib::Vec3 back = savedPosition_;
    EndSpell(&Vessa::Spell1Begin);
    position_ = back;
}

// ---- card 2 ----

void Vessa::Spell2Begin() {
    spellRunner_.Set(&Vessa::Spell2Charge);
    SetMotion(kMotionIdle);
    Hide();
    laserDone_ = false;
    counter_ = 0;
    stateFrames_ = 0;
}

void Vessa::Spell2Charge() {
    if (stateFrames_ <= kFadeFrames) return;
    if (BattleCamera* camera = Camera()) camera->FollowPoint(kEnemyCentre, 1, false, 0.0f);
    spellRunner_.Set(&Vessa::Spell2Wait);
    stateFrames_ = 0;
    SetFacingLeft(true);
    position_ = GetHome();
    spellEffect_ = EffectAt("eff_vessa_msp_00", kEnemyCentre);
}

void Vessa::Spell2Wait() {
    if (!spellEffect_.IsFinished()) return;
    spellRunner_.Set(&Vessa::Spell2Hits);
    stateFrames_ = 0;
    spellEffect_ = EffectAt("eff_vessa_msp_hit_00", kEnemyCentre);
    for (int32_t i = 0; i < kEnemySlots; ++i) {
        BattleUnit* enemy = current::GetEnemy(i);
        if (enemy && !enemy->IsEmptySlot()) enemy->Reveal();
    }
}

void Vessa::Spell2Hits() {
    if (stateFrames_ >= kCard2FirstHit && stateFrames_ <= kCard2LastHit && stateFrames_ % 2 == 0) {
        HitAllOpponents(true);
        ++counter_;
    }
    if (!spellEffect_.IsFinished()) return;
    EndSpell(&Vessa::Spell2Begin);
    Reveal();
}

}  // namespace palvo::battle
