/*
 * Throws the heroine's talisman in the field and flies it. While her action motion plays,
 * StateAction reads the timed events of the current motion frame: one kind creates an
 * OrlenActionBullet beside her sprite, another plays a sound. The bullet then runs on its own
 * through Fly and Vanish, with HitTest and OnHit deciding when it changes over or is removed. Its
 * picture and quad sit in one shared static, so OrlenActionBullet::LoadResources has to run before
 * Init copies the ids.
 */
#include <algorithm>
#include <cmath>

#include "effects/EffectPlayer.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/ObjectManager.h"
#include "game/SystemHub.h"
#include "game/action/OrlenActionBullet.h"
#include "game/action/PlayerUnit.h"
#include "game/data/PartyData.h"
#include "game/object/EffectLauncher.h"
#include "platform/RenderDevice.h"

namespace palvo::action {
namespace {

constexpr float kPi = 3.14159265f;
constexpr int32_t kEventSound = 2;
constexpr int32_t kEventTalisman = 3;

struct TalismanResources {
    kovolib::TEX_ID image = kovolib::kFailedTexture;
    kovolib::MDL_ID quad = kovolib::kNoModel;
};

TalismanResources& Talisman() {
    static TalismanResources resources;
    return resources;
}

}  // namespace

// ---- Orlen ----

void Orlen::LoadResources() {
    PartyData::Instance().LoadFieldGraphics(kCharaId);
    kovolib::ObjectManager::Instance().Reserve<OrlenActionBullet>(kBulletPool);
    kovolib::EffectPlayer::Instance().Preload("eff_fd_attack_00");
    kovolib::EffectPlayer::Instance().Preload("eff_fd_attack_01");
}

void Orlen::Init() {
    MotionRecord* motions = nullptr;
    MotionFrame* frames = nullptr;
    PartyData& party = PartyData::Instance();
    // The graphics go with the field scene's party graphics; a later scene loads them again.
    party.LoadFieldGraphics(kCharaId);
    if (party.HasFieldGraphics(kCharaId) && party.FindUnitGraphics(kCharaId, motions, frames))
        SetMotionTable(motions, kFieldMotionCount, frames);
    else
        SetMotionTable(nullptr, 0, nullptr);
    // PlayerUnit::Init selects the idle motion straight away, so the motion table has to be in
    // place by now.
    PlayerUnit::Init();
}

void Orlen::LoadStatus() { SetStatusRecord(PartyData::Instance().GetStatusRecord(kCharaId)); }

void Orlen::StateAction() {
    if (StepMotionSimple()) FinishAction();
    UpdateDrawPosition();
    const FrameEvent* events = GetFrameEvents();
    for (int32_t i = 0; i < GetFrameEventCount(); ++i) {
        const FrameEvent& e = events[i];
        // A frame can last several ticks; an event fires on the tick whose number is in its sixth
        // word.
        if (e.words[5] != GetFrameTimer()) continue;
        if (e.GetType() == kEventTalisman) {
            auto* shot = kovolib::ObjectManager::Instance().Create<OrlenActionBullet>(this);
            if (!shot) continue;
            shot->SetFacingLeft(IsFacingLeft());
            const kovolib::Vec3& d = GetDrawPosition();
            const float offsetX = GetFrameOffset().x;
            const float offsetY = GetMotionRecord().halfHeight;
            // The offsets change sign with her facing but her speed does not. With d.x 100,
            // offsetX 10, e.x -30 and speed 2, facing left gives 62 and facing right 142.
            const float x = IsFacingLeft() ? d.x - offsetX + e.x + velocity_.x : d.x + offsetX - e.x + velocity_.x;
            shot->SetPosition(x, 2.0f * offsetY + d.y - e.y, d.z);
        } else if (e.GetType() == kEventSound) {
            SystemHub::Instance().PlaySe(e.words[1]);
        }
    }
    Move();
    if (GetMotion() == kMotionJumpAction) ++airFrames_;
}

// ---- the talisman ----

void OrlenActionBullet::LoadResources() {
    TalismanResources& r = Talisman();
    r.image = kovolib::TextureManager::Instance().Load("data/character/orlen/charm_a.bmp");
    r.quad = kovolib::RenderManager::Instance().CreateModel2D(8.0f, 8.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void OrlenActionBullet::Init() {
    BulletBase::Init();
    const TalismanResources& r = Talisman();
    model_ = r.quad;
    image_ = r.image;
    if (const kovolib::Object* owner = GetOwner()) position_.y += owner->GetHitRadius();
    hitRadius_ = 16.0f;
    speed_ = kSpeed;
    fade_ = kFadeFrames;
    for (kovolib::Vec3& t : trail_) t = position_;
    SetState(&OrlenActionBullet::Fly);
    SetCollisionParams(kKindField, kCollisionKeyBullet);
}

void OrlenActionBullet::Fly() {
    velocity_.x = IsFacingLeft() ? -speed_ : speed_;
    position_ += velocity_;
}

// Flies on while it fades: fade_ starts at 5, so the fifth call brings it to 0 and removes the
// talisman.
void OrlenActionBullet::Vanish() {
    Fly();
    if (--fade_ <= 0) Kill();
}

// Answers true for a talisman out of range or without a live owner, as if it had hit the field, so
// OnHit starts the fade just as it does for a wall.
bool OrlenActionBullet::HitTest(kovolib::Object* other) {
    if (!other || other->GetKind() != kKindField) return false;
    const kovolib::Object* owner = GetLiveOwner();
    if (owner) {
        const float d = position_.x - owner->GetPosition().x;
        if (d <= -kRange || d >= kRange) return true;
    } else {
        // Her field visit is over: nothing holds the talisman in range any more.
        return true;
    }
    return other->HitTest(this);
}

void OrlenActionBullet::OnHit(kovolib::Object* other) {
    if (other && other->GetKind() == kKindEnemy) {
        EffectLauncher::Instance().PlayEffect(0, position_);
        Kill();
        return;
    }
    // fade_ is left as it is, so another field hit during the fade does not prolong it.
    SetState(&OrlenActionBullet::Vanish);
    AddCollisionState(0x1);
}

void OrlenActionBullet::Draw() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    const bool vanishing = IsVanishing();
    // SetPosition may have moved the talisman since Init filled the trail, so the trail is
    // gathered on it again at the start.
    if (age_ <= 1)
        for (kovolib::Vec3& t : trail_) t = position_;
    if (device && model_ != kovolib::kNoModel) {
        kovolib::TextureManager::Instance().SetTex(image_);
        // The moving trail adds its light; the fading one blends as usual.
        if (!vanishing) {
            device->SetRenderState(platform::RS::SrcBlend, platform::Blend::One);
            device->SetRenderState(platform::RS::DestBlend, platform::Blend::One);
        }
        for (int32_t i = 0; i < kTrailCount; ++i) {
            // In flight the three quads get 0.7, 0.5 and 0.3; in the fade they share one value, so
            // fade_ 4 gives 0.8, or 204 as a byte.
            const float alpha = vanishing ? static_cast<float>(fade_) * 0.2f : 0.7f - 0.2f * static_cast<float>(i);
            const uint32_t a = static_cast<uint32_t>(std::lround(std::max(alpha, 0.0f) * 255.0f)) & 0xFF;
            renderer.SetWorld3D(kovolib::MatrixMultiply(
                kovolib::MatrixScaling(2.0f + 0.2f * static_cast<float>(i), 1.0f, 1.0f),
                kovolib::MatrixTranslation(trail_[i].x, trail_[i].y, trail_[i].z)));
            renderer.DrawModelColor(model_, (a << 24) | 0x804040u);
        }
        if (!vanishing) {
            // The usual blend has to be back before the talisman itself and later objects are
            // drawn.
            device->SetRenderState(platform::RS::SrcBlend, platform::Blend::SrcAlpha);
            device->SetRenderState(platform::RS::DestBlend, platform::Blend::InvSrcAlpha);
        }
        kovolib::Matrix world = kovolib::MatrixTranslation(position_.x, position_.y, position_.z);
        // The half turn is applied before the translation, so it flips the picture in place.
        if (!IsFacingLeft()) world = kovolib::MatrixMultiply(kovolib::MatrixRotationY(kPi), world);
        renderer.SetWorld3D(world);
        const uint32_t a = static_cast<uint32_t>(std::lround(static_cast<float>(fade_) * 0.2f * 255.0f)) & 0xFF;
        renderer.DrawModelColor(model_, (a << 24) | 0xFFFFFFu);
    }
    hitCentre_ = renderer.ProjectPerspective(kovolib::MatrixTranslation(position_.x, position_.y, position_.z),
                                             kovolib::Vec3());
    // Copied from the oldest entry back to the newest so none is overwritten early; at 10 a frame
    // the entries lie 20 apart.
    if (age_ % 2 == 0) {
        trail_[2] = trail_[1];
        trail_[1] = trail_[0];
        trail_[0] = position_;
    }
}

}  // namespace palvo::action
