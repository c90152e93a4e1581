#include "game/action/NonPlayerUnit.h"

#include "effects/EffectPlayer.h"
#include "engine/base/SystemLog.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/CollisionList.h"
#include "game/data/PartyData.h"
#include "platform/RenderDevice.h"

namespace palvo::action {
namespace {

constexpr float kPi = 3.14159265f;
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
    UpdateDrawPosition();
    RefreshScreenPosition();
}

void NonPlayerUnit::RefreshScreenPosition() {
    const kovolib::Vec3& d = GetDrawPosition();
    kovolib::Matrix world = kovolib::MatrixTranslation(d.x, d.y, d.z);
    if (!IsFacingLeft()) world = kovolib::MatrixMultiply(kovolib::MatrixRotationY(kPi), world);
    hitCentre_ = kovolib::RenderManager::Instance().ProjectPerspective(
        world, kovolib::Vec3(0.0f, GetMotionRecord().halfHeight, 0.0f));
}

void NonPlayerUnit::StateIdle() {
    if (StepMotion(loop_) == kStepMotionEnd && !loop_) {
        SetMotion(0);
        loop_ = true;
    }
}

void NonPlayerUnit::StateFadeOut() {
    StepMotionSimple();
    alpha_ -= kFadeOutStep;
    if (alpha_ <= kFadeSlack) {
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

void NonPlayerUnit::Hide() {
    state_.Set(&NonPlayerUnit::StateFadeOut);
    AddCollisionState(kOutOfCollisions);
}

void NonPlayerUnit::Show() {
    state_.Set(&NonPlayerUnit::StateFadeIn);
    RemoveCollisionState(kOutOfCollisions);
    RemoveFlags(kGroupHide);
}

void NonPlayerUnit::Draw() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    const MotionRecord& motion = GetMotionRecord();
    if (device && motion.model != kovolib::kNoModel && motion.model != 0) {
        kovolib::TextureManager::Instance().SetTex(GetFrameTexId());
        const kovolib::Vec3& d = GetDrawPosition();
        kovolib::Matrix world = kovolib::MatrixTranslation(d.x, d.y, d.z);
        if (!IsFacingLeft()) world = kovolib::MatrixMultiply(kovolib::MatrixRotationY(kPi), world);
        renderer.SetWorld3D(world);
        device->SetRenderState(platform::RS::ZEnable, 1);
        DrawTinted(alpha_);
        device->SetRenderState(platform::RS::ZEnable, 0);
        DrawTinted(alpha_);
    }
    RefreshScreenPosition();
}

void NonPlayerUnit::DrawShadow() {
    const MotionRecord& motion = GetMotionRecord();
    if (alpha_ <= 0.5f || motion.model == kovolib::kNoModel || motion.model == 0) return;
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    const kovolib::Vec3& d = GetDrawPosition();
    kovolib::Matrix world = kovolib::MatrixTranslation(d.x, d.y, d.z);
    if (!IsFacingLeft()) world = kovolib::MatrixMultiply(kovolib::MatrixRotationY(kPi), world);
    renderer.SetWorld3D(world);
    renderer.DrawModelById(motion.model);
}

// ---- the talk target ----

void NPCDummy::LoadResources() { kovolib::EffectPlayer::Instance().Preload("eff_exclam_point_00"); }

void NPCDummy::Init() {
    NonPlayerUnit::Init();
    effect_ = kovolib::EffectPlayer::Instance().Create("eff_exclam_point_00", kEffectGroup);
}

void NPCDummy::OnRemove() {
    kovolib::EffectPlayer::Instance().Destroy(effect_);
    effect_.Reset();
}

void NPCDummy::Draw() {
    position_.z = kDummyDepth;
    effect_.SetColor(1.0f, 1.0f, 1.0f, alpha_);
    effect_.Translate(position_);
    effect_.ApplyTransform();
    RefreshScreenPosition();
}

void NPCDummy::HideNow() {
    effect_.SetColor(1.0f, 1.0f, 1.0f, 0.0f);
    NonPlayerUnit::HideNow();
}

void NPCDummy::ShowNow() {
    effect_.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    NonPlayerUnit::ShowNow();
}

// ---- the barrier ----

void NPCBarrier::LoadResources() { kovolib::EffectPlayer::Instance().Preload("eff_bg_barrier_00"); }

void NPCBarrier::Init() {
    NonPlayerUnit::Init();
    effect_ = kovolib::EffectPlayer::Instance().Create("eff_bg_barrier_00", kEffectGroup);
}

void NPCBarrier::OnRemove() {
    kovolib::EffectPlayer::Instance().Destroy(effect_);
    effect_.Reset();
}

void NPCBarrier::Draw() {
    effect_.SetColor(1.0f, 1.0f, 1.0f, alpha_);
    effect_.Translate(position_);
    effect_.ApplyTransform();
    RefreshScreenPosition();
}

void NPCBarrier::HideNow() {
    effect_.SetColor(1.0f, 1.0f, 1.0f, 0.0f);
    NonPlayerUnit::HideNow();
}

void NPCBarrier::ShowNow() {
    effect_.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    NonPlayerUnit::ShowNow();
}

}  // namespace palvo::action
