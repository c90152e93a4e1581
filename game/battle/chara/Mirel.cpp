// Mirel's class data, her set-up, the numbers of her three steps and the dolls they throw.
#include "game/battle/chara/Mirel.h"

#include <cmath>

#include "effects/EffectPlayer.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/chara/CharaFrames.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/CharaMotionSet.h"
#include "game/battle/chara/MirelDoll.h"
#include "game/battle/chara/MirelOptionUnit.h"
#include "game/battle/chara/MirelShot1Bullet.h"

namespace palvo::battle {
namespace {

CharaMotionSet gMotions;

constexpr float kThrowSpeed = 8.0f;

}  // namespace

Mirel::Mirel() { gMotions.Apply(*this); }

void Mirel::LoadResources() {
    gMotions.Load(chara::MIREL);
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<MirelShot1Bullet>(MirelShot1Bullet::kPoolSize);
    objects.Reserve<MirelOptionUnit>(1);
    objects.Reserve<MirelDoll>(MirelDoll::kPoolSize);
    kovolib::EffectPlayer::Instance().Preload("eff_mirel_spell_00");
}

void Mirel::ReleaseResources() { gMotions.Release(); }

void Mirel::InitCharacter() {
    dolls_.clear();
    spellHits_ = 0;
    spellEffect_.Reset();
    // StateSpellAttack invokes whatever phase is held here, so the first one has to be set before
    // the card can run.
    spellRunner_.Set(&Mirel::MirelSpellBegin);
    optionUnit_ = kovolib::ObjectManager::Instance().Create<MirelOptionUnit>(this);
}

void Mirel::StateSpellAttack() { spellRunner_.Invoke(this); }

// ---- the set-up steps ----

void Mirel::ShotBeginA() {
    ApplyStepNumbers({0.2f, 2});
    // A doll still listed belongs to a step that never finished: it would hold its pool place for ever.
    for (const auto& handle : dolls_)
        if (MirelDoll* doll = handle.Get()) doll->Kill();
    dolls_.clear();
}

// B and C leave dolls_ alone, since UpdateShotStep does not finish a step until the list is empty.
void Mirel::ShotBeginB() { ApplyStepNumbers({0.18f, 2}); }
void Mirel::ShotBeginC() { ApplyStepNumbers({0.1f, 1}); }

// ---- the update steps ----

void Mirel::ThrowDoll(const kovolib::Vec3& at, const Throw& t) {
    auto* doll = kovolib::ObjectManager::Instance().Create<MirelDoll>(this);
    if (!doll) return;
    doll->SetPosition(at);
    if (const BattleUnit* target = GetTarget()) {
        kovolib::Vec3 centre;
        doll->SetTarget(target->GetCenter(centre));
    }
    doll->SetLaunchDelay(t.delay);
    // A doll that fails to launch is killed before it is listed, so the step does not wait for it.
    if (!doll->Launch(t.image, t.mode)) {
        doll->Kill();
        return;
    }
    // Speed 8 at 120 degrees gives about (-4, 6.9), and at 150 degrees about (-6.9, 4): both go up
    // and toward -x.
    const float a = t.degrees * kDegToRad;
    doll->SetVelocity(kovolib::Vec3(std::cos(a), std::sin(a), 0.0f) * kThrowSpeed);
    dolls_.emplace_back(doll);
}

// Runs one frame of a shot step in a fixed order: remove, step the motion, test for the end,
// throw. With the throw last, a new doll is not tested for removal until the next frame.
void Mirel::UpdateShotStep(const Throw (&pair)[2]) {
    // One faded doll (or one gone from the scene) removed a frame.
    for (auto it = dolls_.begin(); it != dolls_.end(); ++it) {
        MirelDoll* doll = it->Get();
        if (doll && !doll->IsDone()) continue;
        if (doll) doll->Kill();
        // Erasing invalidates the iterator, so the loop has to stop here. Two dolls that fade
        // together therefore take two frames to clear.
        dolls_.erase(it);
        break;
    }
    // Idle goes on being stepped while dolls remain; the throwing motion gives way to idle when it
    // reports its end.
    if (GetMotion() == kMotionIdle) {
        StepMotion(true);
    } else if (StepMotion(false) == kStepMotionEnd) {
        SetMotion(kMotionIdle);
    }
    // Both tests are needed: the list is still empty before the first throw, when the motion is
    // not yet idle, and dolls can outlast the motion.
    if (dolls_.empty() && GetMotion() == kMotionIdle) {
        ChangeState(&BattleUnit::StateAttackFinished, kMotionIdle);
        return;
    }
    ForEachFireEvent(*this, [&](const kovolib::Vec3& at) {
        for (const Throw& t : pair) ThrowDoll(at, t);
    });
}

void Mirel::ShotUpdateA() {
    static constexpr Throw kPair[2] = {{MirelDoll::kImagePinnet, MirelDoll::kModeShoot, 120.0f, 10},
                                       {MirelDoll::kImageHessel, MirelDoll::kModeShoot, 150.0f, 5}};
    UpdateShotStep(kPair);
}

void Mirel::ShotUpdateB() {
    static constexpr Throw kPair[2] = {{MirelDoll::kImagePinnet, MirelDoll::kModeLaser, 120.0f, 10},
                                       {MirelDoll::kImageHessel, MirelDoll::kModeLaser, 150.0f, 5}};
    UpdateShotStep(kPair);
}

void Mirel::ShotUpdateC() {
    // The charging dolls leave 70 degrees apart, against 30 in the other two steps: about (-1.4,
    // 7.9) and (-7.9, 1.4).
    static constexpr Throw kPair[2] = {{MirelDoll::kImagePinnet, MirelDoll::kModeCharge, 100.0f, 10},
                                       {MirelDoll::kImageHessel, MirelDoll::kModeCharge, 170.0f, 5}};
    UpdateShotStep(kPair);
}

}  // namespace palvo::battle
