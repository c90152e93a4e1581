// Mirel's dolls: their pictures, the launch flight and the three modes, the charge's hits, and the fade.
#include "game/battle/chara/MirelDoll.h"

#include <cstdio>
#include <memory>

#include "effects/EffectPlayer.h"
#include "engine/base/SystemLog.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/ObjectConstants.h"
#include "engine/scene/ObjectManager.h"
#include "game/SystemHub.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/chara/MirelShot1Bullet.h"
#include "game/battle/chara/MirelShot2Laser.h"
#include "game/data/EffectId.h"
#include "game/object/AnimTextureStrip.h"
#include "game/object/EffectLauncher.h"
#include "game/object/GameObjectKeys.h"
#include "game/object/OriginalEffect.h"
#include "platform/RenderDevice.h"

namespace palvo::battle {
namespace {

constexpr uint32_t kEffectGroup = 5000;
constexpr const char* kLaserEffect = "eff_mirel_laser";
constexpr float kPi = 3.14159265f;
constexpr int32_t kWalkImages = 3;
constexpr int32_t kShotImages = 2;
constexpr int32_t kAttackImages = 6;
constexpr float kFrontOffset = 36.0f;  // the doll's business end, in front of its picture
constexpr float kHitRadius = 24.0f;
constexpr int32_t kBrakeFrames = 5;
constexpr int32_t kShootEnd = 60;
constexpr int32_t kLaserFire = 20;
constexpr int32_t kLaserEnd = 80;
constexpr int32_t kChargeLimit = 120;
constexpr int32_t kAttackEnd = 60;
constexpr int32_t kHitEffectGuarded = 12;
constexpr int32_t kHitEffectPlain = 0;

// The order follows the image indices, Pinnet 0 and Hessel 1, because LoadResources uses one
// counter for both this table and the picture tables.
const char* const kNames[2] = {"pinnet", "hessel"};

// One set of pictures and quads serves all the dolls. In the picture tables the first index is the
// doll's image index, and the second, where there is one, is the animation frame.
struct DollImages {
    kovolib::TEX_ID still[2] = {};
    kovolib::TEX_ID walk[2][kWalkImages] = {};
    kovolib::TEX_ID dash[2] = {};
    kovolib::TEX_ID shot[2][kShotImages] = {};
    kovolib::TEX_ID attack[2][kAttackImages] = {};
    kovolib::MDL_ID flightQuad = 0;
    kovolib::MDL_ID shotQuad = 0;
    kovolib::MDL_ID chargeQuad = 0;
    kovolib::MDL_ID attackQuad = 0;
};
DollImages gImages;
std::unique_ptr<AnimTextureStrip> gCutStrip;

// A negative n asks for a picture without a number: ("hessel", "dash", -1) gives hessel_dash.bmp,
// while ("pinnet", "walk", 2) gives pinnet_walk_002.bmp.
kovolib::TEX_ID LoadImage(const char* doll, const char* pose, int32_t n) {
    char path[96];
    if (n < 0) {
        std::snprintf(path, sizeof(path), "data/character/mirel/%s_%s.bmp", doll, pose);
    } else {
        std::snprintf(path, sizeof(path), "data/character/mirel/%s_%s_%03d.bmp", doll, pose, static_cast<int>(n));
    }
    return kovolib::TextureManager::Instance().Load(path);
}

}  // namespace

MirelDoll::MirelDoll() : BulletBase(kKindPlayerBullet, kUpdateKeyPlayerBullet, kDrawKeyPlayerUnit) {}

void MirelDoll::LoadResources() {
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    // The two stills have names outside LoadImage's pattern, so they are loaded one by one.
    // Pinnet's is the same picture that the familiar uses.
    gImages.still[kImagePinnet] = textures.Load("data/character/mirel/option_unit.bmp");
    gImages.still[kImageHessel] = textures.Load("data/character/mirel/hessel_idle.bmp");
    for (int32_t d = 0; d < 2; ++d) {
        for (int32_t i = 0; i < kWalkImages; ++i) gImages.walk[d][i] = LoadImage(kNames[d], "walk", i);
        gImages.dash[d] = LoadImage(kNames[d], "dash", -1);
        for (int32_t i = 0; i < kShotImages; ++i) gImages.shot[d][i] = LoadImage(kNames[d], "shot01", i);
        for (int32_t i = 0; i < kAttackImages; ++i) gImages.attack[d][i] = LoadImage(kNames[d], "attack", i);
    }
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    gImages.flightQuad = renderer.CreateModel2D(18.0f, 18.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    gImages.shotQuad = renderer.CreateModel2D(18.0f, 18.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    gImages.chargeQuad = renderer.CreateModel2D(36.0f, 36.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    gImages.attackQuad = renderer.CreateModel2D(72.0f, 72.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    gCutStrip = std::make_unique<AnimTextureStrip>();
    gCutStrip->Load(GetCutStripImagePaths(), kCutStripFrames, 32.0f, 32.0f);
    kovolib::ObjectManager::Instance().Reserve<MirelShot2Laser>(MirelShot2Laser::kPoolSize);
    kovolib::EffectPlayer::Instance().Preload(kLaserEffect);
}

// The cut effects made in StateCharge hold a bare pointer to this strip, so none of them may still
// be in use when it is freed.
void MirelDoll::ReleaseResources() { gCutStrip.reset(); }

void MirelDoll::Init() {
    BulletBase::Init();
    RemoveFlags(kovolib::kFlagPostPass);
    rehitTimer_ = 0;
    laser_.Reset();
    // Called here to drop a laser effect handle left over from an earlier use of the same doll.
    OnRemove();
    if (const kovolib::Object* owner = GetOwner()) position_.y += owner->GetHitRadius();
    hitRadius_ = kHitRadius;
    speed_ = 2.0f;
    targetKinds_ = kKindEnemy;
    hitEffect_ = 1;
    hitSound_ = 12;
    done_ = false;
    animationFrame_ = 0;
    imageIndex_ = 0;
    mode_ = 0;
    launchDelay_ = 0;
    spareFlag_ = 1;  // the enemy leaves the hit test to the doll
    dollState_.Clear();
}

void MirelDoll::OnRemove() {
    // Listed with the effect player, the effect may already be gone: the handle then does nothing.
    laserEffect_.Reset();
}

// Both numbers are checked before they are used, since the image index goes straight into
// two-entry tables. A refused doll is marked done at once, so it ends like one that has faded. The
// launch delay is not touched here: it may be set before or after this call, but only after Init,
// which zeroes it.
bool MirelDoll::Launch(int32_t imageIndex, int32_t mode) {
    if (mode < kModeShoot || mode > kModeCharge || imageIndex < kImagePinnet || imageIndex > kImageHessel) {
        kovolib::SystemLog::Instance().Printf("###Error::MirelDoll::Launch image %d mode %d refused",
                                              static_cast<int>(imageIndex), static_cast<int>(mode));
        done_ = true;
        dollState_.Set(&MirelDoll::StateDone);
        return false;
    }
    imageIndex_ = imageIndex;
    mode_ = mode;
    model_ = gImages.flightQuad;
    image_ = gImages.still[imageIndex_];
    dollState_.Set(&MirelDoll::StateLaunch);
    age_ = 0;
    return true;
}

void MirelDoll::Update() {
    // The count goes up before the state runs, so a state entered with age 0 sees age 1 on its
    // first frame. The frame limits in the states below count from there.
    ++age_;
    dollState_.Invoke(this);
}

void MirelDoll::EnterState(void (MirelDoll::*state)()) {
    dollState_.Set(state);
    age_ = 0;
}

MirelShot2Laser* MirelDoll::GetLaser() const { return laser_.Get(); }

// The kind is checked before the cast, because only a player unit can be read as a BattleUnit
// here. On false, out is left as it was, so callers must test the answer first.
bool MirelDoll::MirelTargetCentre(kovolib::Vec3& out) const {
    kovolib::Object* owner = GetLiveOwner();
    if (!owner || (owner->GetKind() & kKindPlayerUnit) == 0) return false;
    const BattleUnit* target = static_cast<BattleUnit*>(owner)->GetTarget();
    if (!target) return false;
    target->GetCenter(out);
    return true;
}

// Here a is the slope in the x-y plane and b the heading in the x-z plane. For a target straight
// to the left, c - position_ = (-100, 0, 0), both are half turns, and the added kPi makes them
// whole turns, so the effect's own direction is toward -x.
void MirelDoll::AimLaserEffect(const kovolib::Vec3& c) {
    const kovolib::Vec3 p = c - position_;
    const float a = kovolib::Vec2(p.x, p.y).Normalized().Angle();
    const kovolib::Vec3 flat = kovolib::Vec3(p.x, 0.0f, p.z).Normalized();
    const float b = kovolib::Vec2(flat.x, -flat.z).Angle();
    laserEffect_.RotateY(b + kPi);
    laserEffect_.RotateZ(a + kPi);
    laserEffect_.Translate(position_);
    laserEffect_.ApplyTransform();
}

// ---- the states ----

void MirelDoll::StateLaunch() {
    velocity_.y -= 0.5f;
    velocity_.x *= 0.9f;
    position_ += velocity_;
    // With a launch delay of 10 the doll flies freely at ages 1 to 9, brakes at 10 to 14 and takes
    // up its mode at 15. The fall and the move above run on the braking frames too.
    if (age_ < launchDelay_) return;
    if (age_ < launchDelay_ + kBrakeFrames) {
        velocity_ = velocity_ * 0.8f;
        return;
    }
    switch (mode_) {
        case kModeShoot:
            EnterState(&MirelDoll::StateShoot);
            model_ = gImages.shotQuad;
            image_ = gImages.shot[imageIndex_][0];
            break;
        case kModeLaser: {
            EnterState(&MirelDoll::StateLaser);
            laserEffect_ = kovolib::EffectPlayer::Instance().Create(kLaserEffect, kEffectGroup);
            kovolib::Vec3 c;
            // This first turn is about z only; from the next frame StateLaser aims the effect
            // about y as well. Without a target the effect is placed unturned.
            if (MirelTargetCentre(c)) {
                const kovolib::Vec3 d = kovolib::Vec3(c.x - position_.x, c.y - position_.y, 0.0f).Normalized();
                laserEffect_.RotateZ(kovolib::Vec2(d.x, d.y).Angle() + kPi);
            }
            laserEffect_.Translate(position_);
            laserEffect_.ApplyTransform();
            model_ = gImages.shotQuad;
            image_ = gImages.shot[imageIndex_][0];
            break;
        }
        // Launch lets only three modes through, so this is the charge. The velocity starts with
        // length 1, and StateCharge makes it grow.
        default:
            model_ = gImages.chargeQuad;
            image_ = gImages.dash[imageIndex_];
            EnterState(&MirelDoll::StateCharge);
            target_.y += 20.0f;
            velocity_ = (target_ - position_).Normalized();
            break;
    }
}

void MirelDoll::StateShoot() {
    if (age_ > kShootEnd) {
        EnterState(&MirelDoll::StateFade);
        return;
    }
    // Three shots, five frames apart, from a little in front of the doll.
    if (age_ > 15 && age_ <= 30 && age_ % 5 == 1) {
        // This runs at ages 16, 21 and 26. The shots go to target_, which is not refreshed here,
        // whereas the laser asks for the target's present centre. Without a live owner no shot is
        // made, but the picture still changes.
        if (kovolib::Object* owner = GetLiveOwner()) FireMirelShot(owner, position_ - kovolib::Vec3(10.0f, 0.0f, 0.0f), target_);
        image_ = gImages.shot[imageIndex_][1];
    }
}

void MirelDoll::StateLaser() {
    kovolib::Vec3 c;
    const bool aimed = MirelTargetCentre(c);
    // Up to age 19 the effect follows the target. It is aimed once more on the firing frame and
    // then stays put, in line with the beam's fixed direction.
    if (age_ < kLaserFire) {
        if (aimed) AimLaserEffect(c);
        return;
    }
    // The beam has this one frame to start. Without a target at age 20, or when no laser can be
    // made, the doll still waits until age 80 and then fades. A true aimed also means that the
    // owner is alive, so it can be passed on as the beam's owner.
    if (age_ == kLaserFire && aimed) {
        auto* laser = kovolib::ObjectManager::Instance().Create<MirelShot2Laser>(GetLiveOwner());
        if (laser) {
            laser->SetPosition(position_);
            laser->SetVelocity((c - position_).Normalized());
            laser->AddSegment();
            laser_ = laser;
        }
        AimLaserEffect(c);
        image_ = gImages.shot[imageIndex_][1];
    }
    if (age_ >= kLaserEnd) {
        EnterState(&MirelDoll::StateFade);
        // The beam may have ended by itself before this, so it is asked for through the handle and
        // closed only if it is still there.
        if (MirelShot2Laser* laser = laser_.Get()) laser->Close();
        laser_.Reset();
    }
}

void MirelDoll::StateCharge() {
    // The speed grows by 5% a frame, from 1 to about 11.5 after 50 frames.
    velocity_ = velocity_ * 1.05f;
    position_ += velocity_;
    // The charge runs toward -x and stops 20 short of the target: for a target at x = 100 the cut
    // begins once the doll is at 120 or less. The age limit ends a charge that never gets there,
    // at age 121.
    if (target_.x < position_.x - 20.0f && age_ <= kChargeLimit) return;
    EnterState(&MirelDoll::StateAttack);
    image_ = gImages.attack[imageIndex_][0];
    model_ = gImages.attackQuad;
    animationFrame_ = 0;
    if (imageIndex_ != kImageHessel) return;
    // Hessel's cut, shown for as long as the doll lives.
    auto* cut = kovolib::ObjectManager::Instance().Create<OriginalEffect>(this);
    if (!cut) return;
    cut->SetStrip(gCutStrip.get());
    cut->SetLifetime(EffectBase::kLiveWithOwner);
    cut->SetPosition(position_ - kovolib::Vec3(0.0f, 72.0f, 0.0f));
}

void MirelDoll::StateAttack() {
    // OnHit starts the timer at 1 and each frame adds one, so it passes 8 on the eighth frame
    // after the hit and the doll can hit again. The count runs only in this state, and HitTest
    // refuses hits in the others.
    if (rehitTimer_ > 0 && ++rehitTimer_ > kRehitFrames) {
        rehitTimer_ = 0;
        RemoveCollisionState(kCollisionPaused);
    }
    if (age_ < kAttackEnd) {
        // The picture changes on even ages, so the six pictures take 12 frames to go round.
        if (age_ % 2 == 0) {
            animationFrame_ = (animationFrame_ + 1) % kAttackImages;
            image_ = gImages.attack[imageIndex_][animationFrame_];
        }
        return;
    }
    EnterState(&MirelDoll::StateFade);
    image_ = gImages.still[imageIndex_];
    model_ = gImages.flightQuad;
}

void MirelDoll::StateFade() {
    // From a width scale of 1 this takes about ten frames, while the height grows by about a
    // quarter. The width is then set to exactly zero, so it can't go negative and mirror the
    // picture.
    scale_.x -= 0.1f;
    scale_.y += 0.025f;
    if (scale_.x > 0.0f) return;
    scale_.x = 0.0f;
    done_ = true;
    dollState_.Set(&MirelDoll::StateDone);
}

// ---- drawing and hits ----

void MirelDoll::Draw() {
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    // Depth testing is on for this picture alone and is switched off again for whatever is drawn
    // next.
    if (device) device->SetRenderState(platform::RS::ZEnable, 1);
    BulletBase::Draw();
    if (device) device->SetRenderState(platform::RS::ZEnable, 0);
    // The hit centre is worked out when drawing, so HitTest uses the point where the doll was last
    // drawn.
    hitCentre_ = renderer.ProjectOrtho(GetWorld(), kovolib::Vec3(-kFrontOffset, 0.0f, 0.0f));
}

bool MirelDoll::HitTest(kovolib::Object* other) {
    if (!dollState_.Is(&MirelDoll::StateAttack) || (other->GetKind() & kKindEnemy) == 0) return false;
    auto* enemy = static_cast<BattleUnit*>(other);
    if (!enemy->GetAttacker()) return false;
    const float r = hitRadius_;
    const kovolib::Vec2& c = hitCentre_;
    // With a radius of 24 the box is 48 wide and 96 high. Its edges are given as left, top, right
    // and bottom, with y pointing up.
    return enemy->BodyHitsRect(kovolib::Rect(c.x - r, c.y + 2.0f * r, c.x + r, c.y - 2.0f * r), nullptr);
}

void MirelDoll::OnHit(kovolib::Object* other) {
    if ((other->GetKind() & targetKinds_) == 0) return;
    AddCollisionState(kCollisionPaused);
    // It starts at one because StateAttack counts only while the timer is above zero.
    rehitTimer_ = 1;
}

void MirelDoll::PlayHitEffect(bool guarded) {
    // Taken from position_ and not from hitCentre_, which is a projected point.
    const kovolib::Vec3 at = position_ - kovolib::Vec3(kFrontOffset, 0.0f, 0.0f);
    if (guarded) {
        EffectLauncher::Instance().PlayEffect(kHitEffectGuarded, at);
        return;
    }
    EffectLauncher::Instance().PlayEffect(kHitEffectPlain, at);
    SystemHub::Instance().PlaySe(hitSound_);
}

}  // namespace palvo::battle
