#include "game/battle/chara/DrusaBit.h"

#include "engine/base/Random.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/enemy/EnemyGeneralBullet.h"

namespace palvo::battle {
namespace {

kovolib::TEX_ID gImages[2] = {};
kovolib::MDL_ID gQuad = 0;

}  // namespace

void DrusaBit::LoadResources() {
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    gImages[0] = textures.Load("data/character/drusa/littlefairy_green_000.bmp");
    gImages[1] = textures.Load("data/character/drusa/littlefairy_red_000.bmp");
    gQuad = kovolib::RenderManager::Instance().CreateModel2D(64.0f, 64.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void DrusaBit::Init() {
    InitBit(gImages[0], gQuad);
    owner_ = GetOwner();
    target_.Reset();
    index_ = 0;
    state_.Set(&DrusaBit::Fly);
}

void DrusaBit::SetUp(BattleUnit* target, int32_t index) {
    target_ = target;
    // The fire event's sub picks the look; any sub but 0 is the red one, so no sub reads past the two images.
    index_ = index != 0 ? 1 : 0;
    image_ = gImages[index_];
}

void DrusaBit::Update() {
    ++age_;
    state_.Invoke(this);
}

void DrusaBit::Fly() {
    position_ += velocity_;
    if (age_ < kFlyFrames) return;
    state_.Set(&DrusaBit::Fire);
    age_ = 0;
}

void DrusaBit::Fire() {
    if (age_ >= kFireFrames) {
        Kill();
        return;
    }
    if (age_ >= 60 || age_ % 3 != 0) return;
    kovolib::Object* owner = owner_.Get();
    if (!owner) return;  // Drusa has left: its shots would have no shooter
    kovolib::Vec3 aim = position_;
    if (const BattleUnit* target = target_.Get()) target->GetCenter(aim);
    kovolib::Vec3 v = aim - position_;
    v.y += kovolib::RandomFloatRange(-50.0f, 50.0f);
    EnemyGeneralBullet::Launch(owner, 0, position_, v.Normalized() * 8.0f);
}

}  // namespace palvo::battle
