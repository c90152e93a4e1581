/*
 * Drives one field enemy: a state chosen by its AI kind moves it each frame, a player's bullet
 * stuns it and the player's touch requests a battle. SetAI puts the kind's own behaviour in base_
 * and state_; chase, return and stun replace only state_, and return and stun copy base_ back when
 * they end. Setup goes Init, SetAI, SetHome, because SetHome reads the AI kind to interpret its
 * numbers. Update counts stateFrames_, runs the state, then refreshes the draw position and the
 * hit centre.
 */
#include "game/action/EnemyUnit.h"

#include <cmath>

#include "effects/EffectPlayer.h"
#include "engine/base/Random.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "game/SystemHub.h"
#include "game/action/FieldSprite.h"
#include "game/data/ActionFieldState.h"
#include "game/data/EnemyArrangement.h"
#include "game/data/PartyData.h"

namespace palvo::action {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDegrees = kPi / 180.0f;
constexpr float kFloorFriction = 0.2f;
// A factor on maxSpeed_, not a speed: with Init's 1.6 a chase runs at 2.4 units a frame.
constexpr float kChaseFactor = 1.5f;
constexpr float kRushStart = 1.5f;
constexpr float kRushLimit = 3.5f;
constexpr float kRushGrowth = 1.05f;
constexpr float kRushGiveUpDistance = 800.0f;
constexpr int32_t kRushGiveUpFrames = 120;
constexpr float kDropSpeed = -0.8f;
constexpr int32_t kSeStun = 10;
constexpr uint32_t kEffectGroup = 5000;

constexpr int32_t kMotionIdle = 0;
constexpr int32_t kMotionMove = 1;
constexpr int32_t kMotionStunned = 2;
constexpr int32_t kMotionWaitHome = 3;

// The appearances with tables of their own, in load order.
constexpr int32_t kAppearanceIds[EnemyUnit::kAppearanceCount] = {20, 22, 24, 25, 19, 32, 33};

// Decision rows by move state (0 idle, 1 positive, 2 negative): below the first value stop (or stay), below
// the second go positive, else negative.
constexpr int32_t kDecisionRows[3][2] = {{10, 55}, {30, 100}, {30, 0}};

struct Appearance {
    const MotionRecord* motions = nullptr;
    const MotionFrame* frames = nullptr;
};

// The appearance's motions as the party's field graphics hold them now (looked up each time: the field
// scene lets the graphics go when it ends, so nothing is kept across scenes). None when they are missing.
Appearance AppearanceOf(int32_t index) {
    PartyData& party = PartyData::Instance();
    const CHARA_ID id = kAppearanceIds[index];
    MotionRecord* motions = nullptr;
    MotionFrame* frames = nullptr;
    // Both lookups have to succeed. Otherwise the pair stays null, and the callers turn that into
    // a motion table of length 0.
    if (!party.HasFieldGraphics(id) || !party.FindUnitGraphics(id, motions, frames)) return {};
    return {motions, frames};
}

int32_t AppearanceIndex(int32_t kind) {
    for (int32_t i = 0; i < EnemyUnit::kAppearanceCount; ++i)
        if (kAppearanceIds[i] == kind) return i;
    return -1;
}

// A box test, axis by axis: with d = 3 an offset of (3, 3, 0) still counts as near, though it is
// about 4.2 away.
bool Near(const kovolib::Vec3& a, const kovolib::Vec3& b, float d) {
    return std::fabs(a.x - b.x) <= d && std::fabs(a.y - b.y) <= d && std::fabs(a.z - b.z) <= d;
}

}  // namespace

// Has to run before Init and SetKind, which look the motions up in PartyData and set an empty
// table when the graphics are missing.
void EnemyUnit::LoadResources() {
    kovolib::EffectPlayer::Instance().Preload("eff_rocks_00");
    for (int32_t id : kAppearanceIds) PartyData::Instance().LoadFieldGraphics(id);
}

void EnemyUnit::Init() {
    const Appearance fairy = AppearanceOf(0);
    SetMotionTable(fairy.motions, fairy.motions ? kEnemyMotionCount : 0, fairy.frames);
    SetMotion(kMotionIdle);
    kind_ = kDefaultKind;
    stateFrames_ = 0;
    bobPhase_ = 0;
    period_ = 30;
    stunEffectShown_ = false;
    hitRadius_ = 32.0f;
    position_.Clear();
    hitCentre_.Set(1000.0f, 1000.0f);
    velocity_.Clear();
    ai_ = kAiXMove;
    base_.Set(&EnemyUnit::StateWander);
    state_ = base_;
    Unit::SetFacingLeft(false);
    moveState_ = kMoveIdle;
    maxSpeed_ = 1.6f;
    acceleration_ = 0.6f;
    homeX_ = homeY_ = limitLow_ = limitHigh_ = 0.0f;
    serial_ = 0;
    for (int32_t i = 0; i < kEnemySlotCount; ++i) ids_[i] = levels_[i] = 0;
    SetCollisionParams(kKindField | kKindPlayerBullet, kCollisionKeyEnemy);
    kovolib::CollisionList::Instance().Add(this);
}

void EnemyUnit::SetKind(int32_t kind) {
    kind_ = kind;
    const int32_t index = AppearanceIndex(kind);
    // Index 0 is the appearance Init sets up and -1 an unlisted kind. Both keep the table in
    // place, although kind_ has already changed.
    if (index <= 0) return;
    const Appearance a = AppearanceOf(index);
    SetMotionTable(a.motions, a.motions ? kEnemyMotionCount : 0, a.frames);
}

void EnemyUnit::SetAI(int32_t ai) {
    // A kind the script got wrong stands still.
    ai_ = ai >= kAiNone && ai <= kAiStraight ? ai : kAiNone;
    switch (ai_) {
    case kAiXMove: base_.Set(&EnemyUnit::StateWander); break;
    case kAiYMove: base_.Set(&EnemyUnit::StateWanderY); break;
    case kAiXHoming: base_.Set(&EnemyUnit::StateHomingX); break;
    case kAiYHoming: base_.Set(&EnemyUnit::StateHomingY); break;
    case kAiFloat: base_.Set(&EnemyUnit::StateFloat); break;
    case kAiFloatHoming: base_.Set(&EnemyUnit::StateHomingFloat); break;
    case kAiStraight:
        base_.Set(&EnemyUnit::StateRush);
        // For a rush, period_ is the wait at home before the first look for the player, not the
        // time between wander decisions.
        period_ = 60 + static_cast<int32_t>(kovolib::RandomInt(30));
        break;
    // kAiJump has no case above, so it stands still like kAiNone.
    default: base_.Set(&EnemyUnit::StateIdle); break;
    }
    state_ = base_;
}

// Turns p and q into limits according to the AI kind, so SetAI comes first. It stores home without
// moving the enemy there.
void EnemyUnit::SetHome(float x, float y, float p, float q) {
    homeX_ = x;
    homeY_ = y;
    switch (ai_) {
    case kAiNone:
        limitLow_ = x;
        limitHigh_ = y;
        break;
    case kAiYMove:
    case kAiYHoming:
        // On the y axis p reaches up and q down, the reverse of the x case below. With p = 30 and
        // q = 50, y = 100 gives 50 to 130, while x = 100 gives 70 to 150.
        limitHigh_ = y + p;
        limitLow_ = y - q;
        break;
    case kAiJump:
    case kAiStraight:
        // These are no limits: StateRush reads the first as its trigger range and the second as
        // the height it drops from.
        limitLow_ = p;
        limitHigh_ = q;
        break;
    default:
        limitLow_ = x - p;
        limitHigh_ = x + q;
        break;
    }
}

void EnemyUnit::SetGroup(const int32_t ids[kEnemySlotCount], const int32_t levels[kEnemySlotCount]) {
    for (int32_t i = 0; i < kEnemySlotCount; ++i) {
        ids_[i] = ids[i];
        levels_[i] = levels[i];
    }
}

void EnemyUnit::LeaveCollisions() { AddCollisionState(0x1); }

void EnemyUnit::Update() {
    // Depends on the order of the AI constants: kinds from kAiFloatHoming up keep their x speed,
    // the others lose a fifth of it before the state runs.
    if (ai_ < kAiFloatHoming) velocity_.x -= velocity_.x * kFloorFriction;
    // Counted before the state runs, so a state entered with 0 sees 1 on its first frame.
    ++stateFrames_;
    state_.Invoke(this);
    UpdateDrawPosition();
    hitCentre_ = FieldSpriteScreenPoint(*this);
}

kovolib::Object* EnemyUnit::FindPlayer() const { return kovolib::ObjectManager::Instance().FindByKind(kKindPlayerUnit); }

// ---- wandering ----

void EnemyUnit::Decide() {
    period_ = 60 + static_cast<int32_t>(kovolib::RandomInt(60));
    const int32_t r = static_cast<int32_t>(kovolib::RandomInt(100));
    // A decision that comes while the enemy is stopping has no row of its own: it decides as an idle one.
    const int32_t row = moveState_ == kMovePositive || moveState_ == kMoveNegative ? moveState_ : kMoveIdle;
    const bool moving = moveState_ == kMovePositive || moveState_ == kMoveNegative;
    // From idle, a roll of 9 stays, 54 goes positive and 55 negative. A moving enemy stops below
    // 30 and otherwise keeps its direction, so it turns round only after a stop or at a limit.
    if (r < kDecisionRows[row][0]) {
        if (moving) moveState_ = kMoveStopping;
        return;
    }
    if (!moving) SetMotion(kMotionMove);
    moveState_ = r < kDecisionRows[row][1] ? kMovePositive : kMoveNegative;
}

// Moves one frame along the axis (0 for x, otherwise y) and keeps that coordinate within the
// limits. Returns true only on the frame the stopping motion ends, which StateFloat uses to decide
// at once.
bool EnemyUnit::WanderStep(int axis) {
    float& speed = axis == 0 ? velocity_.x : velocity_.y;
    float& at = axis == 0 ? position_.x : position_.y;
    bool stopped = false;
    switch (moveState_) {
    case kMovePositive:
        StepMotion(true);
        // Where the friction in Update applies, x speed from rest goes 0.6, 1.08, 1.464 and is
        // then held at 1.6.
        speed = std::fmin(speed + acceleration_, maxSpeed_);
        if (axis == 0) Unit::SetFacingLeft(false);
        break;
    case kMoveNegative:
        StepMotion(true);
        speed = std::fmax(speed - acceleration_, -maxSpeed_);
        if (axis == 0) Unit::SetFacingLeft(true);
        break;
    case kMoveStopping:
        if (StepMotion(false) == kStepMotionEnd) {
            moveState_ = kMoveIdle;
            SetMotion(kMotionIdle);
            // Starting from 1 instead of 0 keeps the caller's modulo from deciding on this very
            // frame, so the enemy rests first.
            stateFrames_ = 1;
            stopped = true;
        }
        break;
    default:
        StepMotion(true);
        break;
    }
    if (ai_ == kAiFloat || ai_ == kAiFloatHoming) {
        // The bob set by StateFloat on the frame before is dropped during a move, so a floater
        // travels level and bobs only while idle or stopping.
        if (moveState_ == kMovePositive || moveState_ == kMoveNegative) velocity_.y = 0.0f;
    }
    position_ += velocity_;
    if (at < limitLow_ || at > limitHigh_) {
        at = at < limitLow_ ? limitLow_ : limitHigh_;
        speed = 0.0f;
        SetMotion(kMotionIdle);
        moveState_ = kMoveIdle;
        // Twenty frames short of the period: the next decision comes 20 updates after reaching the
        // limit.
        stateFrames_ = period_ - 20;
    }
    return stopped;
}

void EnemyUnit::StateIdle() { StepMotion(true); }

void EnemyUnit::StateWander() {
    WanderStep(0);
    if (period_ < 1) period_ = 1;
    stateFrames_ %= period_;
    if (stateFrames_ == 0) Decide();
}

void EnemyUnit::StateWanderY() {
    velocity_.x = 0.0f;
    WanderStep(1);
    if (period_ < 1) period_ = 1;
    stateFrames_ %= period_;
    if (stateFrames_ == 0) {
        Decide();
        Unit::SetFacingLeft(kovolib::RandomInt(100) % 2 == 1);
    }
}

void EnemyUnit::StateFloat() {
    // The float's stopping motion ends straight into a new decision.
    if (WanderStep(0)) stateFrames_ = 0;
    if (period_ < 1) period_ = 1;
    stateFrames_ %= period_;
    if (stateFrames_ == 0) Decide();
    bobPhase_ = (bobPhase_ + 1) % 360;
    // Set after WanderStep, so it moves the enemy on the next frame. The speed peaks at 1 unit a
    // frame, at phase 90.
    velocity_.y = std::sin(static_cast<float>(bobPhase_) * kDegrees);
}

// Decides whether to leave the base behaviour. True means state_ has changed and the caller skips
// its wandering for this frame; the new state first runs on the next Update. Without a player
// neither a chase nor a return begins here.
bool EnemyUnit::Homing() {
    const kovolib::Object* player = FindPlayer();
    if (!player) return false;
    const float dx = player->GetPosition().x - position_.x;
    // Only the x distance counts, so a player far above or below can still set off a chase.
    if (dx * dx < kChaseRangeSquared) {
        state_.Set(&EnemyUnit::StateChase);
        SetMotion(kMotionMove);
        stateFrames_ = 0;
        return true;
    }
    // For kAiYHoming the limits are y values, so the x check uses home itself, with 10 units of
    // slack on each side.
    const float low = ai_ == kAiYHoming ? homeX_ : limitLow_;
    const float high = ai_ == kAiYHoming ? homeX_ : limitHigh_;
    // A return that ran out of time can leave the enemy outside its range; this sends it off
    // again.
    if (position_.x <= low - 10.0f || position_.x >= high + 10.0f) {
        state_.Set(&EnemyUnit::StateReturn);
        SetMotion(kMotionMove);
        stateFrames_ = 0;
        return true;
    }
    return false;
}

void EnemyUnit::StateHomingX() {
    if (!Homing()) StateWander();
}

void EnemyUnit::StateHomingY() {
    if (!Homing()) StateWanderY();
}

void EnemyUnit::StateHomingFloat() {
    if (!Homing()) StateFloat();
}

void EnemyUnit::StateChase() {
    StepMotion(true);
    const kovolib::Object* player = FindPlayer();
    if (!player) {
        state_.Set(&EnemyUnit::StateReturn);
        stateFrames_ = 0;
        return;
    }
    // Normalized gives zero for a zero vector: an enemy right on the player stays put.
    velocity_ = (player->GetPosition() - position_).Normalized() * (kChaseFactor * maxSpeed_);
    position_ += velocity_;
    Unit::SetFacingLeft(player->GetPosition().x < position_.x);
    // The box of 3 is wider than a chase step of 2.4, so the enemy cannot step over a player who
    // stands still.
    if (stateFrames_ >= kChaseFrames || Near(player->GetPosition(), position_, 3.0f)) {
        state_.Set(&EnemyUnit::StateReturn);
        stateFrames_ = 0;
    }
}

void EnemyUnit::StateReturn() {
    StepMotion(true);
    const kovolib::Vec3 home(homeX_, homeY_, 0.0f);
    velocity_ = (home - position_).Normalized() * maxSpeed_;
    position_ += velocity_;
    Unit::SetFacingLeft(velocity_.x < 0.0f);
    if (Near(home, position_, 2.0f) || stateFrames_ >= kChaseFrames) {
        state_ = base_;
        // Drops the return speed, so the base behaviour starts from rest.
        velocity_.Clear();
        stateFrames_ = 0;
    }
}

// ---- rushing ----

void EnemyUnit::StateRush() {
    // No state change is involved here, so period_ and stateFrames_ carry the timing of the whole
    // cycle.
    const kovolib::Object* player = FindPlayer();
    const float playerX = player ? player->GetPosition().x : position_.x;
    // Home takes the enemy's own z, so only x and y decide whether it has arrived.
    const kovolib::Vec3 home(homeX_, homeY_, position_.z);
    const float range = limitLow_;
    const float drop = limitHigh_;
    if (Near(home, position_, 1.0f)) {
        position_ = home;
        velocity_.Clear();
        if (--period_ < 1) {
            if (!player || playerX >= position_.x + range || playerX <= position_.x - range) {
                // Nobody within range: look again in 30 frames.
                period_ = 30;
            } else {
                // At 1.5 the first step already leaves the box of 1 round home. A much smaller
                // start would be snapped back and cleared on the next frame.
                velocity_.Set(playerX > position_.x ? kRushStart : -kRushStart, 0.0f, 0.0f);
                period_ = 0;
                stateFrames_ = 0;
            }
        }
        Unit::SetFacingLeft(playerX <= position_.x);
        if (GetMotion() != kMotionWaitHome) SetMotion(kMotionWaitHome);
    } else if (velocity_.x == 0.0f) {
        // Reached after a rush was given up: the enemy sinks until it is near home. The drop
        // height has to be positive, since this only moves down.
        velocity_.y = kDropSpeed;
        if (GetMotion() != kMotionIdle) SetMotion(kMotionIdle);
        Unit::SetFacingLeft(playerX <= position_.x);
    } else {
        if (GetMotion() == kMotionMove) {
            const int32_t kind = GetCurrentFrame().kind;
            // Only frames of kind 3 to 5 carry the enemy forward; on the others the motion plays
            // on the spot and the speed is kept.
            if (kind < 3 || kind > 5) {
                StepMotion(true);
                return;
            }
            // The limit is tested before the growth, so the speed ends a little above it: 1.5
            // grows 18 times, from 3.44 in the last step to about 3.61.
            if (velocity_.Length() <= kRushLimit) velocity_ = velocity_ * kRushGrowth;
            // Without a player playerX is the enemy's own x, so the distance is 0 and the rush is
            // not given up.
            if (stateFrames_ >= kRushGiveUpFrames && std::fabs(playerX - position_.x) > kRushGiveUpDistance) {
                position_.x = homeX_;
                position_.y = homeY_ + drop;
                velocity_.Clear();
                period_ = 60 + static_cast<int32_t>(kovolib::RandomInt(30));
            }
        } else {
            SetMotion(kMotionMove);
        }
        Unit::SetFacingLeft(velocity_.x <= 0.0f);
    }
    position_ += velocity_;
    StepMotion(true);
    position_ += velocity_;
}

// ---- stun ----

void EnemyUnit::StateStun() {
    // The motion loops until the stun's time is over, then plays out once; its end releases the
    // enemy below.
    const int32_t r = StepMotion(stateFrames_ <= kStunFrames);
    if (r == kStepBandMiddle && !stunEffectShown_) {
        kovolib::Vec3 centre;
        GetCenter(centre);
        const kovolib::BMEffectHandle effect = kovolib::EffectPlayer::Instance().Create("eff_rocks_00", kEffectGroup);
        effect.Translate(position_ + centre);
        effect.ApplyTransform();
        stunEffectShown_ = true;
    }
    if (stateFrames_ >= kStunShakeFrom) {
        velocity_.y = 0.0f;
        // Steps of 120 degrees give about 0, 2.6 and -2.6, which add up to zero, so the shake does
        // not shift the enemy over three frames.
        velocity_.x = 3.0f * std::sin(static_cast<float>(stateFrames_ - kStunShakeFrom) * 120.0f * kDegrees);
        position_ += velocity_;
    }
    // A looping motion reports its end at every wrap: only the last pass after the stun's time counts.
    if (r == kStepMotionEnd && stateFrames_ > kStunFrames) {
        state_ = base_;
        stateFrames_ = 0;
        SetMotion(kMotionIdle);
        stunEffectShown_ = false;
    }
}

kovolib::Rect EnemyUnit::GetTopRect() const {
    const float x = position_.x, y = position_.y;
    const bool ghost = kind_ == 24 || kind_ == 25;
    const float bottom = y + (ghost ? 20.0f : 15.0f);
    const float top = y + (ghost ? 105.0f : 90.0f);
    // The box is lopsided and mirrored by the facing. y grows upward: kind 20 at (100, 50) facing
    // right gives 80 to 105 across and 65 to 140 in height.
    if (IsFacingLeft()) return {x - 5.0f, top, x + 20.0f, bottom};
    return {x - 20.0f, top, x + 5.0f, bottom};
}

kovolib::Rect EnemyUnit::GetBodyBox() const {
    const MotionRecord& m = GetMotionRecord();
    // The position is the middle of the bottom edge, so the box rises by the full height from
    // there.
    return {position_.x - m.halfWidth, position_.y + 2.0f * m.halfHeight, position_.x + m.halfWidth, position_.y};
}

// ---- touches ----

bool EnemyUnit::HitTest(kovolib::Object* other) {
    if (!other) return false;
    if (other->GetKind() == kKindPlayerBullet) {
        if (IsStunned()) return false;
        const kovolib::Vec2& c = other->GetHitCentre();
        const float r = other->GetHitRadius();
        // The bullet's circle is tested as its bounding square: centre (50, 60) with radius 8
        // gives x 42 to 58 and y 52 to 68.
        return BodyHitsRect(kovolib::Rect(c.x - r, c.y + r, c.x + r, c.y - r), nullptr);
    }
    // The field runs its own test on this enemy and its answer is dropped, so the result here
    // stays false. Other AI kinds, kAiFloatHoming included, skip it.
    if (other->GetKind() == kKindField && (ai_ == kAiXHoming || ai_ == kAiYHoming)) other->HitTest(this);
    return false;
}

void EnemyUnit::OnHit(kovolib::Object* other) {
    if (!other) return;
    if (other->GetKind() == kKindPlayerUnit) {
        ActionFieldState& field = ActionFieldState::Instance();
        // The first enemy touched wins. Without this a second touch would overwrite the battle
        // group already handed over.
        if (field.GetEncounterFlag()) return;
        state_.Set(&EnemyUnit::StateCaught);
        stateFrames_ = 0;
        PlayerState& player = PlayerState::Instance();
        for (int32_t slot = 0; slot < kEnemySlotCount; ++slot) player.SetEnemy(ids_[slot], levels_[slot], slot);
        // Marked at the touch, before the battle is fought.
        EnemyArrangement::Instance().MarkDefeated(serial_);
        // Raised last, once the group is in PlayerState.
        field.SetEncounterFlag(true);
        return;
    }
    if (other->GetKind() == kKindPlayerBullet) {
        if (IsStunned()) {
            // Only the time starts over; the motion, the rock effect and the sound are not
            // repeated.
            stateFrames_ = 0;
            return;
        }
        state_.Set(&EnemyUnit::StateStun);
        stateFrames_ = 0;
        SetMotion(kMotionStunned);
        SystemHub::Instance().PlaySe(kSeStun);
    }
}

// ---- drawing ----

void EnemyUnit::Draw() {
    DrawFieldSprite(*this, 1.0f);
    hitCentre_ = FieldSpriteScreenPoint(*this);
}

void EnemyUnit::DrawShadow() { DrawFieldSpriteShadow(*this, GetDrawPosition().z); }

}  // namespace palvo::action
