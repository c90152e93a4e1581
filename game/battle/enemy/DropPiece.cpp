/*
 * Moves a piece in one of two ways, chosen afresh at each update: damped bouncing inside the
 * attack window, homing outside it. Init clears the collector, so SetTarget has to come after it.
 * The subclasses supply the picture and the reward, and their looks are shared by all pieces of
 * the class.
 */
#include "game/battle/enemy/DropPiece.h"

#include "engine/base/Random.h"
#include "engine/scene/ObjectConstants.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleState.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/enemy/DropFlight.h"

namespace palvo::battle {
namespace {

constexpr float kThrowSpeed = 2.0f;
constexpr float kHomingSpeed = 8.0f;
constexpr float kCollectReach = 5.0f;
constexpr float kPowerPiece = 0.2f;
constexpr float kPowerCap = 5.0f;
constexpr int32_t kPointBonusExp = 10;

DropLook& PowerLook() {
    static DropLook look;
    return look;
}

DropLook& PointLook() {
    static DropLook look;
    return look;
}

// The frame centre of a battle unit; the position of anything else.
kovolib::Vec3 CentreOf(const kovolib::Object& object) {
    kovolib::Vec3 centre = object.GetPosition();
    // The kind bits alone justify the cast, so only a BattleUnit may carry them.
    if (object.GetKind() & (kKindPlayerUnit | kKindEnemy)) static_cast<const BattleUnit&>(object).GetCenter(centre);
    return centre;
}

}  // namespace

void DropPiece::Init() {
    collector_.Reset();
    if (const kovolib::Object* enemy = GetOwner()) {
        position_ = CentreOf(*enemy);
    } else {
        position_.Clear();
    }
    // The draws in this order: x, y, z, then the side.
    const float x = kovolib::RandomFloatRange(0.3f, 0.7f);
    const float y = kovolib::RandomFloatRange(0.3f, 0.5f);
    const float z = kovolib::RandomFloatRange(-0.5f, 0.5f);
    velocity_.Set(x, y, z);
    // Draws of 51 to 99 mirror x, which is 49 chances in 100.
    if (kovolib::RandomInt(100) > 50) velocity_.x = -velocity_.x;
    // The draws fix only the direction; x is at least 0.3 in size, so the length is never zero.
    velocity_ = velocity_.Normalized() * kThrowSpeed;
    AddFlags(kovolib::kFlagPostPass);
}

void DropPiece::SetTarget(BattleUnit* collector) { collector_ = collector; }

BattleUnit* DropPiece::GetTarget() const { return collector_.Get(); }

void DropPiece::Update() {
    if (!current::IsOutsideAttackWindow()) {
        velocity_.x *= kDropDrag;
        // Gravity acts before the move and y has no drag: a rise of 1.0 moves the piece up by 0.6.
        velocity_.y -= kDropGravity;
        velocity_.z *= kDropDrag;
        position_ += velocity_;
        Bounce(position_, velocity_);
        return;
    }
    BattleUnit* collector = collector_.Get();
    // A piece that was never given a collector also ends here.
    if (!collector) {
        Kill();
        return;
    }
    const kovolib::Vec3 centre = CentreOf(*collector);
    if (position_.IsInCube(centre, kCollectReach)) {
        Reward(*collector);
        Kill();
        return;
    }
    // Outside the reach the difference cannot be zero, so it has a direction. A step of 8 cannot
    // jump the reach of a still collector: from 12 away it lands 4 away, and the next update
    // collects it.
    velocity_ = (centre - position_).Normalized() * kHomingSpeed;
    position_ += velocity_;
}

void DropPiece::Draw() {
    DrawDrop(GetLook(), kovolib::MatrixTranslation(position_.x, position_.y, position_.z));
}

void PowerPiece::LoadResources() { PowerLook() = LoadDropLook("data/game/object/power.bmp", 8.0f); }

void PointPiece::LoadResources() { PointLook() = LoadDropLook("data/game/object/point.bmp", 8.0f); }

const DropLook& PowerPiece::GetLook() const { return PowerLook(); }

const DropLook& PointPiece::GetLook() const { return PointLook(); }

void PowerPiece::Reward(BattleUnit& collector) {
    float& power = collector.GetStatusRecord().powerGauge;
    power += kPowerPiece;  // the record's float sum: five pieces from 4.0 give 4.999999, not the cap
    if (power >= kPowerCap) power = kPowerCap;
    BattleState::Instance().AddPowerPickup();
}

// The collector is ignored because the bonus goes to the battle as a whole.
void PointPiece::Reward(BattleUnit&) {
    BattleState& state = BattleState::Instance();
    state.AddBonusExp(kPointBonusExp);
    state.AddPointPickup();
}

}  // namespace palvo::battle
