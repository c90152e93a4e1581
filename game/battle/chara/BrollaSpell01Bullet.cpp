#include "game/battle/chara/BrollaSpell01Bullet.h"

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/ObjectConstants.h"
#include "game/battle/Enemy.h"
#include "game/battle/chara/BossShotClearing.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/FlatShotDraw.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {
namespace {

kovolib::TEX_ID gImage = 0;
kovolib::MDL_ID gQuad = 0;

}  // namespace

BrollaSpell01Bullet::BrollaSpell01Bullet() : BulletBase(kKindEnemyBullet, kUpdateKeyEnemyBullet, kDrawKeyEnemyBullet) {}

void BrollaSpell01Bullet::LoadResources() {
    gImage = kovolib::TextureManager::Instance().Load("data/game/effect/spell_bullet.bmp");
    gQuad = kovolib::RenderManager::Instance().CreateModel2D(8.0f, 8.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void BrollaSpell01Bullet::Init() {
    BulletBase::Init();
    hitRadius_ = 4.0f;
    speed_ = 0.0f;
    targetKinds_ = kKindPlayerUnit;
    hitEffect_ = 4;
    hitSound_ = 7;
    hitCentre_ = kovolib::Vec2(100.0f, 100.0f);
    AddFlags(kovolib::kFlagPostPass);
    image_ = gImage;
    model_ = gQuad;
    clearRadius_ = 0;
}

void BrollaSpell01Bullet::Fly() {
    const float speed = velocity_.Length() + speed_;
    velocity_ = velocity_.Normalized() * speed;
    position_ += velocity_;
    if (hitCentre_.x > 850.0f || hitCentre_.x < -50.0f || hitCentre_.y > 650.0f || hitCentre_.y < -50.0f) {
        Kill();
        return;
    }
    const auto* boss = dynamic_cast<const Enemy*>(GetLiveOwner());
    if (StepBossShotClearing(clearRadius_, position_, boss)) Kill();
}

void BrollaSpell01Bullet::Draw() {
    hitCentre_ = DrawFlatShot(image_, model_, ScaleTurnMove(scale_, rotation_, position_));
}

}  // namespace palvo::battle
