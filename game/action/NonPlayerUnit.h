#pragma once
// The characters of a field area the player talks to: a visible one drawn from its field motions, an invisible
// talk target marked by a floating exclamation (NPCDummy, kind 34) and a barrier shown as an effect
// (NPCBarrier, kind 9). None stops the player; events turn, animate, hide (a 50-frame fade, untouchable at
// once) and show (a 10-frame fade) them. Main thread; they live for one area visit.
#include <cstdint>

#include "effects/BMEffect.h"
#include "engine/base/StateFunction.h"
#include "game/data/CharaId.h"
#include "game/object/GameObjectKeys.h"
#include "game/object/Unit.h"

namespace palvo::action {

class NonPlayerUnit : public Unit {
public:
    static constexpr CHARA_ID kSavePointChara = 36;
    static constexpr float kFadeOutStep = 0.02f;
    static constexpr float kFadeInStep = 0.1f;

    NonPlayerUnit() : Unit(kKindNonPlayer, kUpdateKeyNonPlayer, kDrawKeyNonPlayer) {}
    static void LoadResources();
    static void ReleaseResources() {}

    void Init() override;
    void Update() override;
    void DrawShadow() override;
    void Draw() override;

    // The record, the field motions of its CHARA_ID (false, with none, when they are missing), motion 0.
    bool SetupCharacter(const StatusRecord& record);
    void SetMotionLoop(int32_t motion, bool loop);
    virtual void HideNow();
    virtual void ShowNow();
    // The fades; untouchable at once on hiding, touchable at once on showing.
    void Hide();
    void Show();

    bool IsIdle() const { return state_.Is(&NonPlayerUnit::StateIdle); }
    float alpha() const { return alpha_; }

    void StateIdle();
    void StateFadeOut();
    void StateFadeIn();

protected:
    void RefreshScreenPosition();

    bool loop_ = true;
    float alpha_ = 1.0f;
    kovolib::StateFunction<NonPlayerUnit> state_;
    kovolib::BMEffectHandle effect_;
};

// A character shown only as an effect of its own (group 5000) that follows its alpha; no sprite, no shadow.
class EffectCharacter : public NonPlayerUnit {
public:
    void Init() override;
    void OnRemove() override;
    void DrawShadow() override {}
    void Draw() override;
    void HideNow() override;
    void ShowNow() override;

protected:
    virtual const char* EffectName() const = 0;
};

// An invisible talk target under a floating exclamation mark (drawn at depth 20).
class NPCDummy final : public EffectCharacter {
public:
    static constexpr const char* kEffect = "eff_exclam_point_00";
    static void LoadResources();
    static void ReleaseResources() {}
    void Draw() override;

protected:
    const char* EffectName() const override { return kEffect; }
};

// A barrier shown as an effect.
class NPCBarrier final : public EffectCharacter {
public:
    static constexpr const char* kEffect = "eff_bg_barrier_00";
    static void LoadResources();
    static void ReleaseResources() {}

protected:
    const char* EffectName() const override { return kEffect; }
};

}  // namespace palvo::action
