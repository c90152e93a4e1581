/*
 * Runs the field's talkable characters as a small state machine: idle, fading out or fading in,
 * with one alpha that drawing follows. Init has to run before SetupCharacter, which swaps the
 * placeholder motion for the character's own when it has one. Hiding and showing change collision,
 * visibility flag and alpha at different moments of a fade. The effect characters reuse all of
 * this but draw an effect instead of a sprite.
 */
#include "game/action/NonPlayerUnit.h"

#include "effects/EffectPlayer.h"
#include "engine/base/SystemLog.h"
#include "engine/scene/CollisionList.h"
#include "game/action/FieldSprite.h"
#include "game/data/PartyData.h"

namespace palvo::action {
namespace {

constexpr uint32_t kOutOfCollisions = 0x1;
constexpr uint32_t kEffectGroup = 5000;
constexpr CHARA_ID kRaisedChara = 8;
constexpr float kRaisedDepth = 230.0f;
constexpr float kDummyDepth = 20.0f;
// Fades count in steps of 0.02 and 0.1: the last step lands a rounding error short of the end.
constexpr float kFadeSlack = 1e-4f;

// The box a character without sprites (a talk target, a barrier) is touched by.
const MotionRecord kTalkBox[1] = {{kovolib::kNoModel, 0, 0, 24.0f, 48.0f}};

}  // namespace

void NonPlayerUnit::LoadResources() { kovolib::EffectPlayer::Instance().Preload("eff_save_point_00"); }

void NonPlayerUnit::Init() {
    // Gives the unit a valid motion from the start; SetupCharacter replaces the table only when it
    // finds graphics. Without a model, the sprite drawing skips it.
    SetMotionTable(kTalkBox, 1, nullptr);
    SetMotion(0);
    Unit::SetFacingLeft(true);
    stateFrames_ = 0;
    loop_ = true;
    alpha_ = 1.0f;
    position_.Clear();
    hitCentre_.Set(1000.0f, 1000.0f);
    state_.Set(&NonPlayerUnit::StateIdle);
    effect_.Reset();
    SetCollisionParams(kKindPlayerUnit, kCollisionKeyNonPlayer);
    kovolib::CollisionList::Instance().Add(this);
}

bool NonPlayerUnit::SetupCharacter(const StatusRecord& record) {
    SetStatusRecord(record);
    const CHARA_ID id = record.charaId;
    PartyData& party = PartyData::Instance();
    MotionRecord* motions = nullptr;
    MotionFrame* frames = nullptr;
    // The tests run left to right, so the party is asked only about a valid id, and the two
    // pointers are used only when all of them succeed.
    const bool found = IsCharaId(id) && party.HasFieldGraphics(id) && party.FindUnitGraphics(id, motions, frames);
    if (found) SetMotionTable(motions, kFieldMotionCount, frames);
    SetMotion(0);
    stateFrames_ = 0;
    if (id == kSavePointChara) {
        const kovolib::BMEffectHandle sparkle =
            kovolib::EffectPlayer::Instance().Create("eff_save_point_00", kEffectGroup);
        sparkle.Translate(position_);
        sparkle.ApplyTransform();
    }
    if (id == kRaisedChara) position_.z = kRaisedDepth;
    RefreshScreenPosition();
    return found;
}

void NonPlayerUnit::SetMotionLoop(int32_t motion, bool loop) {
    SetMotion(motion);
    loop_ = loop;
}

void NonPlayerUnit::Update() {
    state_.Invoke(this);
    // The draw position is brought up to date first, because the screen point is projected from
    // it.
    UpdateDrawPosition();
    RefreshScreenPosition();
}

void NonPlayerUnit::RefreshScreenPosition() { hitCentre_ = FieldSpriteScreenPoint(*this); }

void NonPlayerUnit::StateIdle() {
    // A motion played once falls back to motion 0 at its end and loops from then on.
    if (StepMotion(loop_) == kStepMotionEnd && !loop_) {
        SetMotion(0);
        loop_ = true;
    }
}

void NonPlayerUnit::StateFadeOut() {
    StepMotionSimple();
    alpha_ -= kFadeOutStep;
    if (alpha_ <= kFadeSlack) {
        // A virtual call, so an effect character also blanks its effect here. Only now is the hide
        // flag set, which keeps the unit drawn during the fade.
        HideNow();
        state_.Set(&NonPlayerUnit::StateIdle);
    }
}

void NonPlayerUnit::StateFadeIn() {
    StepMotionSimple();
    alpha_ += kFadeInStep;
    if (alpha_ >= 1.0f - kFadeSlack) {
        ShowNow();
        state_.Set(&NonPlayerUnit::StateIdle);
    }
}

void NonPlayerUnit::HideNow() {
    alpha_ = 0.0f;
    AddCollisionState(kOutOfCollisions);
    AddFlags(kGroupHide);
}

void NonPlayerUnit::ShowNow() { alpha_ = 1.0f; }

// The fade starts from the present alpha: hiding at 0.5, halfway through a fade in, takes about 25
// frames instead of 50.
void NonPlayerUnit::Hide() {
    state_.Set(&NonPlayerUnit::StateFadeOut);
    AddCollisionState(kOutOfCollisions);
}

void NonPlayerUnit::Show() {
    state_.Set(&NonPlayerUnit::StateFadeIn);
    RemoveCollisionState(kOutOfCollisions);
    // Cleared at the start of the fade, since ShowNow at its end restores only the alpha.
    RemoveFlags(kGroupHide);
}

void NonPlayerUnit::Draw() {
    DrawFieldSprite(*this, alpha_);
    RefreshScreenPosition();
}

void NonPlayerUnit::DrawShadow() {
    // The shadow does not fade; it goes or comes at half alpha.
    if (alpha_ > 0.5f) DrawFieldSpriteShadow(*this, GetDrawPosition().z);
}

// ---- characters shown as an effect ----

void EffectCharacter::Init() {
    // The base Init resets effect_, so the effect is created after it.
    NonPlayerUnit::Init();
    effect_ = kovolib::EffectPlayer::Instance().Create(EffectName(), kEffectGroup);
}

void EffectCharacter::OnRemove() {
    kovolib::EffectPlayer::Instance().Destroy(effect_);
    effect_.Reset();
}

void EffectCharacter::Draw() {
    effect_.SetColor(1.0f, 1.0f, 1.0f, alpha_);
    effect_.Translate(position_);
    effect_.ApplyTransform();
    RefreshScreenPosition();
}

void EffectCharacter::HideNow() {
    effect_.SetColor(1.0f, 1.0f, 1.0f, 0.0f);
    NonPlayerUnit::HideNow();
}

void EffectCharacter::ShowNow() {
    effect_.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    NonPlayerUnit::ShowNow();
}

void NPCDummy::LoadResources() { kovolib::EffectPlayer::Instance().Preload(kEffect); }

void NPCDummy::Draw() {
    // Set on each draw, before the effect is moved to position_, so the depth given at spawning
    // does not count.
    position_.z = kDummyDepth;
    EffectCharacter::Draw();
}

void NPCBarrier::LoadResources() { kovolib::EffectPlayer::Instance().Preload(kEffect); }

}  // namespace palvo::action
