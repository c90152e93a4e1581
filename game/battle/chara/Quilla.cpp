// Quilla's class data, her set-up, the numbers of her six steps and her melee steps.
#include "game/battle/chara/Quilla.h"

#include <cmath>

#include "effects/EffectPlayer.h"
#include "engine/base/Constants.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMotionSet.h"
#include "game/battle/chara/QuillaOptionUnit.h"
#include "game/battle/chara/QuillaShot1Bullet.h"
#include "game/battle/chara/QuillaShot3Bullet.h"
#include "game/object/EffectLauncher.h"

namespace palvo::battle {
namespace {

// Shared by the class: filled by LoadResources, applied in the constructor and let go in
// ReleaseResources.
CharaMotionSet gMotions;

constexpr uint32_t kEffectGroup = 5000;
constexpr EFFECT_ID kSlashEffect = 2;  // "eff_slash_n_damege_00"
// Given as the hit effect of attacks A and C, the two blows whose updates mark a landed hit
// through SlashMark.
constexpr int32_t kNoHitEffect = 27;
constexpr int32_t kSlashSub = 1;     // the flurry's slash events; sub 0 is its effect

// These values index kSteps, so the two lists must keep the same order.
enum Step { kAttackA, kAttackB, kAttackC, kShotA, kShotB, kShotC };
// The three shot rows give only their first two numbers; the language fills the remaining members
// with their defaults.
const StepNumbers kSteps[] = {
    {1.2f, 10, 10, 0, kNoHitEffect, 11, true, {-2.0f, 0.0f, 0.0f}, 30.0f},
    {0.6f, 4, 5, 1, 0, 8, true, {-1.0f, 6.0f, 0.0f}, 15.0f},
    {0.2f, 3, 5, 0, kNoHitEffect, 12, true, {-0.5f, 0.0f, 0.0f}, 0.0f},
    {0.4f, 4},
    {0.4f, 3},
    {0.5f, 3},
};

}  // namespace

Quilla::Quilla() { gMotions.Apply(*this); }

void Quilla::LoadResources() {
    gMotions.Load(chara::QUILLA);
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<QuillaShot1Bullet>(QuillaShot1Bullet::kPoolSize);
    objects.Reserve<QuillaShot3Bullet>(QuillaShot3Bullet::kPoolSize);
    objects.Reserve<QuillaOptionUnit>(1);
    kovolib::EffectPlayer& effects = kovolib::EffectPlayer::Instance();
    for (const char* name : {"eff_quilla_a02_00", "eff_quilla_spell_00", "eff_quilla_spell_hit_00"})
        effects.Preload(name);
}

void Quilla::ReleaseResources() { gMotions.Release(); }

void Quilla::InitCharacter() {
    spellHits_ = 0;
    spellEffect_.Reset();
    // The runner needs a phase before StateSpellAttack first invokes it, and starting over here
    // keeps a card from resuming in a later phase.
    spellRunner_.Set(&Quilla::SpellBegin);
    optionUnit_ = kovolib::ObjectManager::Instance().Create<QuillaOptionUnit>(this);
}

void Quilla::StateSpellAttack() {
    // Counted before the phase runs, so the phase works with this frame's pause.
    CountHitPause();
    spellRunner_.Invoke(this);
}

// ---- the set-up steps ----

void Quilla::BeginBlow(int32_t step) {
    ApplyStepNumbers(kSteps[step]);
    // Without this, a hit left unmarked by an earlier blow would draw a slash at the first effect
    // event of this one.
    hitLanded_ = false;
}

void Quilla::AttackBeginA() { BeginBlow(kAttackA); }
void Quilla::AttackBeginB() { BeginBlow(kAttackB); }
void Quilla::AttackBeginC() { BeginBlow(kAttackC); }
void Quilla::ShotBeginA() { ApplyStepNumbers(kSteps[kShotA]); }
void Quilla::ShotBeginB() { ApplyStepNumbers(kSteps[kShotB]); }
void Quilla::ShotBeginC() { ApplyStepNumbers(kSteps[kShotC]); }

void Quilla::FinishStep(bool melee) {
    // A melee step ends on the back motion with her facing turned round; a shot step ends idle and
    // keeps its facing.
    ChangeState(&BattleUnit::StateAttackFinished, melee ? kMotionBack : kMotionIdle);
    if (melee) SetFacingLeft(!IsFacingLeft());
}

// ---- Attacker ----

void Quilla::SlashMark(const FrameEvent& e, float turn) {
    // One mark is drawn for a landed hit: the flag is cleared at the end, so when a frame has
    // several effect events only the first of them draws.
    if (!hitLanded_) return;
    UpdateDrawPosition();
    kovolib::Vec3 p = FrameEventPoint(*this, e, IsFacingLeft());
    // The event supplies x and y, while the depth is her own, so the slash lies in her plane.
    p.z = position_.z;
    const kovolib::BMEffectHandle slash = EffectLauncher::Instance().PlayEffect(kSlashEffect, p);
    // The effect is mirrored in x when she faces right; facing left it keeps its own scale.
    if (!IsFacingLeft()) slash.Scale({-1.0f, 1.0f, 1.0f});
    slash.RotateZ(turn);
    slash.Translate(p);
    slash.ApplyTransform();
    hitLanded_ = false;
}

void Quilla::AttackUpdateA() {
    // On the update that ends the motion the step is closed at once, and no events or sounds are
    // read.
    if (StepMotionSimple()) {
        FinishStep(true);
        return;
    }
    const FrameEvent* events = GetFrameEvents();
    // The event's tick is not compared, because a hit may land at any moment while the frame
    // shows; the mark appears on the first update that finds the flag set.
    for (int32_t i = 0; i < GetFrameEventCount(); ++i)
        if (EventKind(events[i]) == kFrameEventEffect) SlashMark(events[i], 0.0f);
    PlayFrameSounds(*this);
}

void Quilla::AttackUpdateB() {
    if (StepMotionSimple()) FinishStep(true);
}

void Quilla::AttackUpdateC() {
    if (StepMotionSimple()) {
        FinishStep(true);
        return;
    }
    const FrameEvent* events = GetFrameEvents();
    for (int32_t i = 0; i < GetFrameEventCount(); ++i) {
        const FrameEvent& e = events[i];
        if (EventKind(e) != kFrameEventEffect) continue;
        if (EventSub(e) == kSlashSub) {
            // Turned along the blade: from the frame's centre point toward the event's pixel.
            const kovolib::Vec2 d = (kovolib::Vec2(e.x, e.y) - GetFrameOffset()).Normalized();
            // An event straight left of the centre point gives d.x = -1, so acos yields PI and the
            // total is a full turn. One straight right gives d.x = 1 and a total of half a turn.
            SlashMark(e, std::acos(d.x) + kovolib::PI);
        } else if (EventSub(e) == 0 && EventTick(e) == GetFrameTimer()) {
            // Created only when the frame timer stands at the event's tick; without that test each
            // update of the frame would add another flurry. It is placed once at her position and
            // does not follow her, as the handle is not kept.
            const kovolib::BMEffectHandle flurry =
                kovolib::EffectPlayer::Instance().Create("eff_quilla_a02_00", kEffectGroup);
            if (!IsFacingLeft()) flurry.Scale({-1.0f, 1.0f, 1.0f});
            flurry.Translate(position_);
            flurry.ApplyTransform();
        }
    }
    PlayFrameSounds(*this);
}

}  // namespace palvo::battle
