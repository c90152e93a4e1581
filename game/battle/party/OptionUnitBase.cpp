/*
 * Moves, animates and draws a small companion of a Player and times its bursts of shots. Init
 * takes the owner and calls the character's SetUp; requests such as PlaceAtOwner and Attack then
 * pick a state. Update reads the owner's POWER, moves the familiar, steps its image and runs the
 * state last, so a state sees the frame counter already advanced. The bob and the burst share that
 * counter.
 */
#include "game/battle/party/OptionUnitBase.h"

#include <cmath>

#include "engine/base/Constants.h"
#include "engine/base/SystemLog.h"
#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/party/Player.h"
#include "platform/RenderDevice.h"

namespace palvo::battle {
namespace {

constexpr float kShowStep = 0.2f;
constexpr int32_t kBobPeriod = 90;
constexpr int32_t kShotInterval = 15;
constexpr float kFollow = 0.1f;

float OwnerPower(const Player& owner) { return owner.GetStatusRecord().powerGauge; }

}  // namespace

void FamiliarPicture::Load(const char* path, float halfSize) {
    image = kovolib::TextureManager::Instance().Load(path);
    quad = kovolib::RenderManager::Instance().CreateModel2D(halfSize, halfSize, 0.0f, 1.0f, 0.0f, 1.0f);
}

void OptionUnitBase::UseSinglePicture(const FamiliarPicture& picture) {
    model_ = picture.quad;
    // Keeps the address of the picture's image, not a copy, so the picture must outlive the
    // familiar.
    images_ = &picture.image;
    imageCount_ = 1;
    framesPerImage_ = 4;
}

OptionUnitBase::OptionUnitBase() : Object(kKindOptionUnit, kUpdateKeyOptionUnit, kDrawKeyEffect) {}

void OptionUnitBase::Init() {
    shotsFired_ = 0;
    shotsToFire_ = 0;
    power_ = 0.0f;
    hidden_ = 0;
    frameCounter_ = 0;
    position_.Clear();
    velocity_.Clear();
    animTimer_ = 0;
    imageIndex_ = 0;
    scale_.Set(0.0f, 1.0f, 1.0f);
    offset_.Set(30.0f, 50.0f, -5.0f);
    target_.Reset();
    state_.Clear();
    // The owner word names the member; a familiar of anything else follows nothing.
    ownerHandle_ = dynamic_cast<Player*>(GetOwner());
    // Runs after the resets and the owner lookup, so a character can replace the default offset
    // here and already ask for its owner.
    SetUp();
    // Both are divisors of the image cycle.
    if (framesPerImage_ == 0) {
        kovolib::SystemLog::Instance().Printf("###Error::OptionUnitBase::SetUp frames per image 0, 1 used");
        framesPerImage_ = 1;
    }
    if (imageCount_ == 0) {
        kovolib::SystemLog::Instance().Printf("###Error::OptionUnitBase::SetUp image count 0, 1 used");
        imageCount_ = 1;
    }
}

void OptionUnitBase::Update() {
    Player* owner = ownerHandle_.Get();
    // Repeats on every update without an owner. Once the factor is 0, Vanish falls back to Absent
    // within the same update, so nothing is drawn.
    if (!owner || (owner->GetFlags() & kovolib::kFlagDead)) Hide();
    if (owner) {
        // Shows itself while the owner's POWER is at least 1, unless the owner has hidden it.
        const float p = OwnerPower(*owner);
        if (!hidden_) {
            // Only a crossing of 1 since the last seen POWER changes the state, so a running Fire
            // or Idle is not restarted each frame. A drop below 1 during a burst ends it.
            if (p < 1.0f && power_ >= 1.0f) state_.Set(&OptionUnitBase::Vanish);
            if (p >= 1.0f && power_ < 1.0f) state_.Set(&OptionUnitBase::Appear);
        }
        // Kept current even while hidden, because Show places the familiar by this value.
        power_ = p;
    }
    frameCounter_ %= kBobPeriod;
    if (owner) {
        // Covers a tenth of the remaining distance: 50 units away, it moves 5 this update.
        velocity_ = (owner->GetPosition() + offset_ - position_) * kFollow;
        // Four degrees per count makes 90 counts one full turn, so the wrap causes no jump in the
        // bob.
        velocity_.y += static_cast<float>(std::sin(4.0 * frameCounter_ * kovolib::PI / 180.0));
        position_ += velocity_;
    }
    animTimer_ = (animTimer_ + 1) % framesPerImage_;
    if (animTimer_ == 0) imageIndex_ = (imageIndex_ + 1) % imageCount_;
    ++frameCounter_;
    state_.Invoke(this);
}

void OptionUnitBase::Draw() {
    if (state_.Is(&OptionUnitBase::Absent)) return;
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    if (device) device->SetRenderState(platform::RS::ZEnable, 1);
    if (images_) kovolib::TextureManager::Instance().SetTex(images_[imageIndex_]);
    // Scaled before it is moved, so the picture widens about its own centre.
    renderer.SetWorld3D(kovolib::MatrixMultiply(kovolib::MatrixScaling(scale_.x, scale_.y, scale_.z),
                                                kovolib::MatrixTranslation(position_.x, position_.y, position_.z)));
    if (drawAlpha_ < 1.0f) {
        renderer.DrawModelAlpha(model_, drawAlpha_);
    } else {
        renderer.DrawModelById(model_);
    }
    if (device) device->SetRenderState(platform::RS::ZEnable, 0);
    hitCentre_ = renderer.ProjectOrtho(kovolib::Matrix::Identity(), position_);
}

// ---- the owner's requests ----

void OptionUnitBase::PlaceAtOwner(float power) {
    if (const Player* owner = ownerHandle_.Get()) position_ = owner->GetPosition() + offset_;
    power_ = power;
    if (power_ < 1.0f) {
        state_.Set(&OptionUnitBase::Absent);
    } else {
        state_.Set(&OptionUnitBase::Appear);
    }
}

void OptionUnitBase::Attack(float power, BattleUnit* target) {
    power_ = power;
    target_ = target;
    if (power < 1.0f) return;
    shotsFired_ = 0;
    // POWER 3.7 gives 3 / 2 + 1 = 2 shots.
    shotsToFire_ = static_cast<int32_t>(power) / 2 + 1;
    // Restarting the count delays the first shot: two shots leave at counts 15 and 30, and at 45
    // Fire goes to Idle.
    frameCounter_ = 0;
    state_.Set(&OptionUnitBase::Fire);
}

void OptionUnitBase::Hide() {
    state_.Set(&OptionUnitBase::Vanish);
    hidden_ = 1;
}

void OptionUnitBase::Show() {
    hidden_ = 0;
    PlaceAtOwner(power_);
}

BattleUnit* OptionUnitBase::GetTarget() const { return target_.Get(); }

Player* OptionUnitBase::GetOwnerPlayer() const { return ownerHandle_.Get(); }

// ---- states ----

void OptionUnitBase::Idle() {}

void OptionUnitBase::Appear() {
    scale_.x += kShowStep;
    // The clamp absorbs rounding and any step past full width.
    if (scale_.x >= 1.0f) {
        scale_.x = 1.0f;
        state_.Set(&OptionUnitBase::Idle);
    }
}

void OptionUnitBase::Vanish() {
    scale_.x -= kShowStep;
    if (scale_.x <= 0.0f) {
        scale_.x = 0.0f;
        state_.Set(&OptionUnitBase::Absent);
    }
}

void OptionUnitBase::Absent() { velocity_.Clear(); }

void OptionUnitBase::Fire() {
    // The count reaches 90 here before Update wraps it, and 90 is a multiple of 15, so longer
    // bursts keep their spacing.
    if (frameCounter_ % kShotInterval != 0) return;
    if (shotsFired_ >= shotsToFire_) {
        state_.Set(&OptionUnitBase::Idle);
        return;
    }
    FireShot();
    ++shotsFired_;
}

}  // namespace palvo::battle
