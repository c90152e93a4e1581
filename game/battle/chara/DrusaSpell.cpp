// Drusa's card: two mirrored snake chains after the dodging member with aimed sprays between them, and its end.
#include <cmath>

#include "engine/base/Random.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/Drusa.h"
#include "game/battle/chara/DrusaShot02Bullet.h"
#include "game/battle/chara/DrusaShot04Bullet.h"

namespace palvo::battle {
namespace {

// These three are frame counts loaded into chainTimer_. SpellStep3 lowers the timer before testing
// it, so a value of 6 set in one step launches the next segment six steps later.
constexpr int32_t kFirstChain = 60;
constexpr int32_t kChainStep = 6;
constexpr int32_t kChainRest = 30;
constexpr float kHeadSpeed = 3.4f;
const kovolib::Vec3 kChainScale(3.0f, 3.0f, 3.0f);
constexpr float kChainRadius = 13.0f;

// The screen-plane angle (degrees) from a to b.
float AngleTo(const kovolib::Vec3& a, const kovolib::Vec3& b) {
    return kovolib::Vec2(b.x - a.x, b.y - a.y).Angle() * kRadToDeg;
}

}  // namespace

// Puts the chain state back to its start: with both tails forgotten, the first StepChains call
// takes the new-pair branch, and the timer holds it back for 60 steps. Without a target the aim
// stays at her own centre.
void Drusa::OnSpellPhase(int32_t phase) {
    (void)phase;  // every phase plays the same card
    kovolib::Vec3 c;
    GetCenter(c);
    kovolib::Vec3 aim = c;
    if (const BattleUnit* target = GetTarget()) target->GetCenter(aim);
    aimAngle_ = AngleTo(c, aim);
    headVelocity_ = (aim - c).Normalized();
    chainA_.Reset();
    chainB_.Reset();
    volleyCounter_ = 0;
    chainTimer_ = kFirstChain;
}

// Makes one chain segment. With a leader it copies the leader's velocity and follows it, and
// heading is ignored; without one it becomes a head flying along heading, in degrees. The result
// may be null, and callers store it as the new tail.
DrusaShot04Bullet* Drusa::ChainShot(const kovolib::Vec3& at, DrusaShot04Bullet* leader, float heading) {
    auto* shot = kovolib::ObjectManager::Instance().Create<DrusaShot04Bullet>(this);
    if (!shot) return nullptr;  // the pool of 300 is full: this segment is skipped
    shot->SetPosition(at);
    shot->SetScale(kChainScale);
    shot->SetHitRadius(kChainRadius);
    if (leader) {
        shot->SetVelocity(leader->GetVelocity());
        shot->SetUpFollower(leader, GetTarget());
    } else {
        const float a = heading * kDegToRad;
        shot->SetVelocity(kHeadSpeed * std::cos(a), kHeadSpeed * std::sin(a), 0.0f);
        shot->SetUpHead(heading, GetTarget());
    }
    return shot;
}

// Launches one segment per chain. chainA_ and chainB_ hold the latest segment of each chain, which
// leads the next one. Chain A decides the rhythm: while its tail is alive both chains grow, and
// once it is gone a new pair starts.
void Drusa::StepChains(const kovolib::Vec3& at, const kovolib::Vec3& centre) {
    if (!chainA_.IsAlive()) {
        kovolib::Vec3 aim = centre;
        if (const BattleUnit* target = GetTarget()) target->GetCenter(aim);
        // The second head takes the negated angle, so the pair mirrors across the horizontal axis
        // and not across the line to the target: with the target at 10 degrees and a random 50,
        // the heads leave at 60 and -60.
        const float f = AngleTo(centre, aim) + kovolib::RandomFloatRange(-120.0f, 120.0f);
        chainA_ = ChainShot(at, nullptr, f);
        chainB_ = ChainShot(at, nullptr, -f);
        ++volleyCounter_;
        chainTimer_ = kChainStep;
        return;
    }
    // SpellStep3 raises this same counter for each spray, so sprays fired while a chain grows also
    // count toward its length.
    ++volleyCounter_;
    DrusaShot04Bullet* segmentA = ChainShot(at, chainA_.Get(), 0.0f);
    if (volleyCounter_ > kChainLength) {
        // The segment just made still flies as the last of its chain. Forgetting the tail is what
        // makes the next call, 30 steps on, begin a new pair.
        chainA_.Reset();
        chainTimer_ = kChainRest;
        volleyCounter_ = 0;
    } else {
        chainA_ = segmentA;
        chainTimer_ = kChainStep;
    }
    // A second chain whose tail has gone (it hit the member) grows no more until the next pair.
    if (chainB_.IsAlive()) chainB_ = ChainShot(at, chainB_.Get(), 0.0f);
}

void Drusa::SpellStep3() {
    StepMotion(true);
    launch_ = 0;
    --chainTimer_;
    kovolib::Vec3 c;
    GetCenter(c);
    kovolib::Vec3 p = c;
    // The launch depth rises with time, from -100 at frame 0 to -70 at frame 300. Aiming is
    // measured from c, so this shift does not tilt the shots.
    p.z = static_cast<float>(stateFrames_) * 0.1f - 100.0f;
    if (chainTimer_ <= 0) StepChains(p, c);
    // Sprays come in the second half of every 60 frames, at remainders 32, 36, 40, 44, 48, 52 and
    // 56: seven sprays of three shots.
    if (stateFrames_ % 60 > 30 && stateFrames_ % 4 == 0) {
        ++volleyCounter_;
        kovolib::Vec3 aim = c;
        if (const BattleUnit* target = GetTarget()) target->GetCenter(aim);
        const kovolib::Vec3 v = (aim - c).Normalized() * 3.0f;
        // One shot flies straight at the target, one has up to 0.5 added to its y speed and one up
        // to 0.5 taken off. The changed ones are not rescaled, so their speeds differ slightly
        // from 3.
        const kovolib::Vec3 velocities[3] = {v, {v.x, v.y + kovolib::RandomFloatRange(0.0f, 0.5f), v.z},
                                             {v.x, v.y + kovolib::RandomFloatRange(-0.5f, 0.0f), v.z}};
        for (const kovolib::Vec3& velocity : velocities) {
            auto* shot = kovolib::ObjectManager::Instance().Create<DrusaShot02Bullet>(this);
            if (!shot) continue;
            shot->SetPosition(p);
            shot->SetVelocity(velocity);
        }
    }
    // Tested after the launches, so the closing frame can still fire. The card also ends early
    // when the targeted member is missing or its slot is empty.
    const BattleUnit* dodging = current::GetPartyUnit(current::GetTargetedMember());
    if (stateFrames_ >= kSpellFrames || !dodging || dodging->IsEmptySlot()) {
        SetState(&BattleUnit::StateIdle);
        caught_ = kCardEndPause;
    }
}

}  // namespace palvo::battle
