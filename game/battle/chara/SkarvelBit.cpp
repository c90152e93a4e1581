/*
 * Moves a bit around its owner and runs its bursts. Skarvel places it with SetUp and starts a
 * burst, which Update then steps once a frame through state_ until age_ reaches kBurstFrames and
 * the bit is idle again. The owner is held by handle and looked up each frame, so a bit notices
 * when it has gone. Shots are launched in the owner's name, not the bit's.
 */
#include "game/battle/chara/SkarvelBit.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/enemy/EnemyGeneralBullet.h"

namespace palvo::battle {
namespace {

kovolib::TEX_ID gImages[4] = {};
kovolib::MDL_ID gQuad = 0;
constexpr float kTurn = 0.034906585f;  // 2 degrees
constexpr float kFullTurn = 6.2831855f;
// Where the party burst aims for bits 0..2: the fixed points of party slots 0..2.
const kovolib::Vec3 kSlotPoints[3] = {{80.0f, 0.0f, 0.0f}, {150.0f, 0.0f, 80.0f}, {150.0f, 0.0f, -80.0f}};

// The centre of the unit's current frame (the point itself without a unit).
kovolib::Vec3 CentreOf(const kovolib::Object* object, const kovolib::Vec3& otherwise) {
    const auto* unit = dynamic_cast<const BattleUnit*>(object);
    kovolib::Vec3 c = otherwise;
    if (unit) unit->GetCenter(c);
    return c;
}

}  // namespace

void SkarvelBit::LoadResources() {
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    const char* files[4] = {"data/character/skarvel/option_blue.bmp", "data/character/skarvel/option_green.bmp",
                            "data/character/skarvel/option_purple.bmp", "data/character/skarvel/option_red.bmp"};
    for (int32_t i = 0; i < 4; ++i) gImages[i] = textures.Load(files[i]);
    gQuad = kovolib::RenderManager::Instance().CreateModel2D(16.0f, 16.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void SkarvelBit::Init() {
    InitBit(gImages[0], gQuad);
    owner_ = GetOwner();
    target_.Reset();
    index_ = 0;
    angle_ = 0.0f;
    state_.Set(&SkarvelBit::Idle);
}

void SkarvelBit::SetUp(int32_t index, float angle) {
    index_ = std::clamp(index, 0, 3);
    image_ = gImages[index_];
    angle_ = angle;
}

bool SkarvelBit::Start(BattleUnit* target, void (SkarvelBit::*burst)()) {
    if (!IsIdle()) return false;
    target_ = target;
    state_.Set(burst);
    // Update raises the age before it runs the state, so a burst's first step sees age 1 and the
    // first radial shot comes at age 3.
    age_ = 0;
    return true;
}

bool SkarvelBit::StartRadialBurst(BattleUnit* target) { return Start(target, &SkarvelBit::RadialBurst); }
bool SkarvelBit::StartPartyBurst(BattleUnit* target) { return Start(target, &SkarvelBit::PartyBurst); }

void SkarvelBit::Update() {
    const kovolib::Object* owner = owner_.Get();
    if (!owner) {
        Kill();  // Skarvel has left the battle
        return;
    }
    ++age_;
    // The state runs before the move, so a shot leaves from the place the bit took in the previous
    // frame.
    state_.Invoke(this);
    angle_ += kTurn;
    if (angle_ >= kFullTurn) angle_ = 0.0f;
    position_ = CentreOf(owner, owner->GetPosition()) +
                kovolib::Vec3(kOrbitRadius * std::cos(angle_), kOrbitRadius * std::sin(angle_), -10.0f);
}

void SkarvelBit::RadialBurst() {
    if (age_ >= kBurstFrames) {
        state_.Set(&SkarvelBit::Idle);
        age_ = 0;
        return;
    }
    if (age_ % 3 != 0) return;
    // Not null here, because Update returns before running the state when the owner is gone.
    kovolib::Object* owner = owner_.Get();
    const kovolib::Vec3 out = position_ - CentreOf(owner, owner->GetPosition());
    EnemyGeneralBullet::Launch(owner, 0, position_, out.Normalized() * 10.0f);
}

void SkarvelBit::PartyBurst() {
    if (age_ >= kBurstFrames) {
        state_.Set(&SkarvelBit::Idle);
        age_ = 0;
        return;
    }
    // Firing stops at 90 but the bit stays busy until 120, which also holds back the end of
    // Skarvel's attack when this is bit 0.
    if (age_ >= 90 || age_ % 6 != 0) return;
    // Stays the aim when bit 3 has no target; only the random height then gives the shot a
    // direction, straight along y.
    kovolib::Vec3 aim = position_;
    if (index_ < 3) {
        aim = kSlotPoints[index_];
    } else if (const BattleUnit* target = target_.Get()) {
        aim = target->GetPosition();
    }
    kovolib::Vec3 v = aim - position_;
    // Added before normalizing, so it tilts the shot while the speed stays 6.
    v.y += kovolib::RandomFloatScaled(100.0f);
    EnemyGeneralBullet::Launch(owner_.Get(), 0, position_, v.Normalized() * 6.0f);
}

}  // namespace palvo::battle
