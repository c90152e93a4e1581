/*
 * Moves the battle camera by running one mode function per frame. A follow request stores its goal
 * and divisor and switches the mode; the mode then turns the distance to the goal into a velocity,
 * adds it to the eye and rebuilds the view. Focus and framing aim only at intervals and coast in
 * between, while the home, spell view and follow modes aim afresh every frame. A shake displaces a
 * separate viewpoint and leaves the eye alone, so the interrupted mode can continue from where the
 * eye stood.
 */
#include "game/battle/BattleCamera.h"

#include "effects/BMManager.h"
#include "effects/EffectPlayer.h"
#include "engine/base/Random.h"
#include "engine/base/SystemLog.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderManager.h"

namespace palvo::battle {
namespace {

using kovolib::Vec3;

const Vec3 kUp(0.0f, 1.0f, 0.0f);
const Vec3 kSpellViewEye(0.0f, 100.0f, -1000.0f);
constexpr float kFieldOfView = 0.61086524f;  // 35 degrees
// Measured from the 2D eye at z -500, so the far plane lies at z 1000.
constexpr float kOrthoFar = 1500.0f;
constexpr float kHomeStep = 5.0f;
// Larger than kHomeStep, so a step that passes the goal still lands inside the reach and snaps,
// and the eye cannot swing back and forth around it.
constexpr float kArrivalReach = 6.0f;
constexpr float kMaxLookDrop = 280.0f;

// Callers test this and the effect manager for null and skip the hand-over when there is none.
kovolib::GraphicsDevice* Device() { return kovolib::RenderManager::Instance().GetGraphicsDevice(); }
kovolib::BMManager* Effects() { return kovolib::EffectPlayer::Instance().GetManager(); }

// The part of d that moves: d once its square exceeds the dead zone, else 0.
float Beyond(float d, float deadZoneSquared) { return d * d > deadZoneSquared ? d : 0.0f; }

}  // namespace

void BattleCamera::Init() {
    const Vec3 eye(kHomeEyeX, kHomeEyeY, kHomeEyeZ);
    const Vec3 target(0.0f, 50.0f, 0.0f);
    view_ = kovolib::MatrixLookAtLH(eye, target, kUp);
    lookAt_ = target;
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetEyeDirection(eye - target);

    homeEye_ = eye;
    unitA_.Reset();
    unitB_.Reset();
    lastA_.Clear();
    lastB_.Clear();
    eye_ = homeEye_;
    velocity_.Clear();
    frame_ = 0;
    divisor_ = 1;  // every follow request sets its own
    renderer.SetEyePosition(eye_);

    // Multiplies view_ into the view projection, so the view must have been built before this
    // call.
    SetClipPlanes(10.0f, 10000.0f);

    const Vec3 eye2D(kScreenWidth / 2.0f, kScreenHeight / 2.0f, -500.0f);
    const Vec3 target2D(kScreenWidth / 2.0f, kScreenHeight / 2.0f, 0.0f);
    const kovolib::Matrix view2D = kovolib::MatrixLookAtLH(eye2D, target2D, kUp);
    ortho_ = kovolib::MatrixOrthoLH(kScreenWidth, kScreenHeight, 1.0f, kOrthoFar);
    screenViewProjection_ = kovolib::MatrixMultiply(view2D, ortho_);
    PushMatrices();

    arrived_ = 1;
    shakeFrames_ = 0;
    savedMode_.Clear();
    SetMode(&BattleCamera::ModeIdle);
}

void BattleCamera::Update() { mode_.Invoke(this); }

void BattleCamera::SetClipPlanes(float nearZ, float farZ) {
    projection_ = kovolib::MatrixPerspectiveFovLH(kFieldOfView, kScreenWidth / kScreenHeight, nearZ, farZ);
    if (kovolib::GraphicsDevice* device = Device()) {
        device->SetProjectionMatrix(projection_);
        device->SetViewProjection(kovolib::MatrixMultiply(view_, projection_));
    }
    if (kovolib::BMManager* effects = Effects()) {
        effects->SetProjection(projection_);
        effects->SetOrthoProjection(ortho_);
    }
}

// ---- requests ----

void BattleCamera::SetDivisor(int32_t divisor, const char* method) {
    if (divisor <= 0) {
        kovolib::SystemLog::Instance().Printf("###Error::BattleCamera::%s divisor %d taken as 1", method,
                                              static_cast<int>(divisor));
        divisor = 1;
    }
    divisor_ = divisor;
}

void BattleCamera::Focus(kovolib::Object* unit, int32_t divisor) {
    unitA_ = kovolib::ObjectHandle<kovolib::Object>(unit);
    // A null unit leaves lastA_ alone, and the camera then heads for the position last recorded
    // there.
    if (unit) lastA_ = unit->GetPosition();
    SetDivisor(divisor, "Focus");
    SetMode(&BattleCamera::ModeFocus);
    // The mode increments the counter before testing it, so starting from 0 makes it aim in its
    // very first frame.
    frame_ = 0;
}

void BattleCamera::Follow(int32_t divisor) {
    SetDivisor(divisor, "Follow");
    SetMode(&BattleCamera::ModeFollow);
    // Cleared here so that HasArrived does not report an earlier result before the mode has run
    // once.
    arrived_ = 0;
    frame_ = 0;
}

void BattleCamera::FrameBoth(kovolib::Object* target, kovolib::Object* attacker, int32_t divisor) {
    unitA_ = kovolib::ObjectHandle<kovolib::Object>(target);
    unitB_ = kovolib::ObjectHandle<kovolib::Object>(attacker);
    if (target) lastA_ = target->GetPosition();
    if (attacker) lastB_ = attacker->GetPosition();
    SetDivisor(divisor, "FrameBoth");
    SetMode(&BattleCamera::ModeFraming);
    frame_ = 0;
}

void BattleCamera::FollowPoint(const Vec3& point, int32_t divisor, bool ownDepth, float depth) {
    goal_ = point;
    goal_.z = ownDepth ? depth : homeEye_.z;
    SetDivisor(divisor, "FollowPoint");
    SetMode(&BattleCamera::ModePointFollow);
}

void BattleCamera::EnemySpellView() {
    SetMode(&BattleCamera::ModeSpellView);
    frame_ = 0;
}

void BattleCamera::ReturnView() {
    // Only the handles are dropped. lastA_ and lastB_ keep their values, so a Follow without a new
    // Focus heads for the old position.
    unitA_.Reset();
    unitB_.Reset();
    SetMode(&BattleCamera::ModeReturn);
}

void BattleCamera::ResetView() {
    unitA_.Reset();
    unitB_.Reset();
    SetMode(&BattleCamera::ModeHome);
}

void BattleCamera::Shake(float amplitude, float decay, int32_t frames) {
    shakeAmplitude_ = amplitude;
    shakeDecay_ = decay;
    // An even count, so that every jolt is undone; a negative count would never run out.
    shakeFrames_ = frames > 0 ? frames - frames % 2 : 0;
    // Matters when the count is not a multiple of four: with 6 frames the first one adds the
    // velocity as it stands, and a leftover from another mode would shift the view.
    velocity_.Clear();
    // Saving the mode again during a shake would store ModeShake as the mode to resume, and the
    // shake could never end.
    if (isShaking()) return;
    position_ = eye_;
    savedMode_ = mode_;
    SetMode(&BattleCamera::ModeShake);
}

// ---- modes ----

float BattleCamera::LookHeight() const { return eye_.y * 0.5f - 50.0f; }

// The cap takes effect above an eye height of 460. At 200 the look height stays 50; at 500 the
// plain value of 200 would be 300 below the eye, so 220 is returned.
float BattleCamera::CappedLookHeight() const {
    const float t = LookHeight();
    return eye_.y - t > kMaxLookDrop ? eye_.y - kMaxLookDrop : t;
}

const Vec3& BattleCamera::PositionOfA() {
    if (kovolib::Object* a = unitA_.Get()) lastA_ = a->GetPosition();
    return lastA_;
}

const Vec3& BattleCamera::PositionOfB() {
    if (kovolib::Object* b = unitB_.Get()) lastB_ = b->GetPosition();
    return lastB_;
}

void BattleCamera::BuildView(float height, bool handEyePosition) {
    // The look point shares the eye's x and lies at z 0, so the camera pitches but never turns
    // sideways.
    lookAt_ = Vec3(eye_.x, height, 0.0f);
    view_ = kovolib::MatrixLookAtLH(eye_, lookAt_, kUp);
    if (kovolib::GraphicsDevice* device = Device()) device->SetViewMatrix(view_);
    if (kovolib::BMManager* effects = Effects()) effects->SetView(view_);
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetEyeDirection(eye_ - lookAt_);
    if (handEyePosition) renderer.SetEyePosition(eye_);
}

bool BattleCamera::StepHome() {
    // The step is taken only while the eye is more than 6 away on some axis; then it snaps home.
    if (eye_.IsInCube(homeEye_, kArrivalReach)) {
        eye_ = homeEye_;
        SetMode(&BattleCamera::ModeIdle);
        frame_ = 0;
        velocity_.Clear();
        return true;
    }
    velocity_ = (homeEye_ - eye_).Normalized() * kHomeStep;
    eye_ += velocity_;
    return false;
}

void BattleCamera::ModeHome() {
    if (StepHome()) {
        // At the overview's eye height of 200, LookHeight also gives 50, as does the 150 drop in
        // ModeReturn, so the view does not jump on arrival.
        BuildView(50.0f);
    } else {
        BuildView(LookHeight());
    }
}

void BattleCamera::ModeReturn() {
    if (StepHome()) {
        BuildView(eye_.y - 150.0f, false);
    } else {
        BuildView(LookHeight());
    }
}

void BattleCamera::ModeSpellView() {
    velocity_ = (kSpellViewEye - eye_).Normalized() * kHomeStep;
    eye_ += velocity_;
    // Tested after the step, so the view built below already uses the snapped eye: height 100,
    // look height 0.
    if (eye_.IsInCube(kSpellViewEye, kArrivalReach)) {
        eye_ = kSpellViewEye;
        velocity_.Clear();
        SetMode(&BattleCamera::ModeIdle);
    }
    BuildView(LookHeight());
}

void BattleCamera::ModePointFollow() {
    const float dx = goal_.x - eye_.x;
    // The point's height counts one and a half times on top of the overview's: a goal at y 40
    // draws the eye to 260.
    const float dy = goal_.y * 1.5f + homeEye_.y - eye_.y;
    const float dz = goal_.z - eye_.z;
    // The dead zones are squared distances, so x and y rest within 5 units of the goal; depth has
    // none and keeps closing in.
    velocity_ = Vec3(Beyond(dx, 25.0f), Beyond(dy, 25.0f), dz);
    velocity_.Divide(static_cast<float>(divisor_));
    eye_ += velocity_;
    BuildView(eye_.y - 100.0f);
}

void BattleCamera::ModeFollow() {
    // Decided anew every frame, so the flag drops again when the unit moves out of the dead zone.
    // Depth does not count towards it.
    arrived_ = 1;
    const Vec3& a = PositionOfA();
    // Sideways and upward the eye rests within 50 units. With divisor 10, a unit 120 to the side
    // gives a first step of 12.
    velocity_ = Vec3(Beyond(a.x - eye_.x, 2500.0f), Beyond(a.y + homeEye_.y - eye_.y, 2500.0f),
                     homeEye_.z - eye_.z);
    velocity_.Divide(static_cast<float>(divisor_));
    if (velocity_.x != 0.0f || velocity_.y != 0.0f) arrived_ = 0;
    eye_ += velocity_;
    BuildView(LookHeight());
}

void BattleCamera::Coast() {
    // Slowed before the move, so even the first frame after an aim covers only 0.95 of the aimed
    // velocity. Ten frames add up to about 7.6 times that velocity; with divisor 10, focus thus
    // covers about three quarters of the distance between two aims.
    velocity_.Scale(0.95f);
    position_ = eye_ + velocity_;
    eye_ += velocity_;
    BuildView(CappedLookHeight());
}

void BattleCamera::ModeFocus() {
    ++frame_;
    if (frame_ % 10 == 1) {
        const Vec3& a = PositionOfA();
        // Aims at a depth of -600, 50 nearer than the overview, with dead zones of 10 sideways and
        // upward and 5 in depth.
        velocity_ = Vec3(Beyond(a.x - eye_.x, 100.0f), Beyond(a.y + homeEye_.y - eye_.y, 100.0f),
                         Beyond(homeEye_.z + 50.0f - eye_.z, 25.0f));
        velocity_.Divide(static_cast<float>(divisor_));
    }
    Coast();
}

void BattleCamera::ModeFraming() {
    ++frame_;
    if (frame_ % 30 == 1) {
        const Vec3 a = PositionOfA();
        const Vec3& b = PositionOfB();
        // The point framed lies 40 percent of the way from the attacker to the target.
        const Vec3 c = b + (a - b) * 0.4f;
        const float d = c.Distance(b);
        const float depth = eye_.z + d;
        // Backs off when the units are far apart. With the eye at z -650 and the units 300 apart,
        // d is 120 and depth -530, outside the band, so dz is -120 and the eye heads for -770;
        // there depth is -650 and the eye holds.
        const float dz = depth < -700.0f || depth > -550.0f ? -650.0f - depth : 0.0f;
        velocity_ = Vec3(Beyond(c.x - eye_.x, 10000.0f), Beyond(c.y + homeEye_.y - eye_.y, 2500.0f), dz);
        velocity_.Divide(static_cast<float>(divisor_));
    }
    Coast();
}

void BattleCamera::ModeShake() {
    if (shakeFrames_ == 0) {
        // The resumed mode runs from the next frame on. Focus and framing then stand still until
        // their next aim, because the velocity is cleared and their frame counter did not advance
        // during the shake.
        mode_ = savedMode_;
        velocity_.Clear();
        position_ = eye_;
        return;
    }
    // Counting down, the remainders run 0, 3, 2, 1 and the offset goes to v, back to 0, to -v and
    // back to 0. The even count therefore ends with the viewpoint on the eye.
    switch (shakeFrames_ % 4) {
        case 0: {
            // x is drawn before y.
            const float x = kovolib::RandomFloatRange(-1.0f, 1.0f);
            const float y = kovolib::RandomFloatRange(-1.0f, 1.0f);
            // Normalizing gives the jolt the full amplitude whatever its random direction. The
            // decay applies afterwards, so amplitude 8 with decay 0.5 gives jolts of 8, 4 and 2.
            velocity_ = Vec3(x, y, 0.0f).Normalized() * shakeAmplitude_;
            shakeAmplitude_ *= shakeDecay_;
            break;
        }
        case 1:
        case 3:
            velocity_ = -velocity_;
            break;
        default:
            break;
    }
    --shakeFrames_;
    position_ += velocity_;

    // The look point moves with the shaken viewpoint sideways and in height, so the picture shifts
    // rather than swinging around a fixed point.
    lookAt_ = Vec3(position_.x, position_.y - 100.0f, 0.0f);
    view_ = kovolib::MatrixLookAtLH(position_, lookAt_, kUp);
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    renderer.SetEyeDirection(position_ - lookAt_);
    renderer.SetEyePosition(position_);
    if (kovolib::GraphicsDevice* device = Device()) {
        device->SetViewMatrix(view_);
        device->SetScreenViewProjection(kovolib::MatrixMultiply(view_, ortho_));
        device->SetViewProjection(kovolib::MatrixMultiply(view_, projection_));
    }
    if (kovolib::BMManager* effects = Effects()) effects->SetView(view_);
}

}  // namespace palvo::battle
