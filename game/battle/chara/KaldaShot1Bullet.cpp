/*
 * Flies a straight, steadily accelerating enemy shot and draws it as a flat quad. LoadResources
 * fills the two ids shared by the whole class and Init copies them into the shot, so loading has
 * to come before the first Init. Fly runs Move once a frame, and Draw refreshes the hit centre
 * from where the quad lands.
 */
#include "game/battle/chara/KaldaShot1Bullet.h"

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/ObjectConstants.h"
#include "game/battle/chara/BossShotClearing.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/chara/FlatShotDraw.h"
#include "game/battle/enemy/Enemy.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {
namespace {

kovolib::TEX_ID gImage = 0;
kovolib::MDL_ID gQuad = 0;

}  // namespace

KaldaShot1Bullet::KaldaShot1Bullet() : BulletBase(kKindEnemyBullet, kUpdateKeyEnemyBullet, kDrawKeyEnemyBullet) {}

void KaldaShot1Bullet::LoadResources() {
    gImage = kovolib::TextureManager::Instance().Load("data/game/effect/sword1.bmp");
    gQuad = kovolib::RenderManager::Instance().CreateModel2D(20.0f, 10.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void KaldaShot1Bullet::Init() {
    BulletBase::Init();
    hitRadius_ = 5.0f;
    targetKinds_ = kKindPlayerUnit;
    hitEffect_ = 1;
    hitSound_ = 21;
    AddFlags(kovolib::kFlagPostPass);
    image_ = gImage;
    model_ = gQuad;
    clearRadius_ = 0;
}

void KaldaShot1Bullet::Move() {
    // Scaling comes before the move, so a sword launched at 7 covers 7.07 on its first frame.
    velocity_.Scale(1.01f);
    position_ += velocity_;
    const auto* boss = dynamic_cast<const Enemy*>(GetLiveOwner());
    // The clearing step stands first in the test, so it runs on each frame of flight, even the one
    // on which the distance removes the sword.
    if (StepBossShotClearing(clearRadius_, position_, boss) ||
        position_.LengthSquared() > kRemovalRadius * kRemovalRadius)
        Kill();
}

void KaldaShot1Bullet::Draw() {
    hitCentre_ = DrawFlatShot(image_, model_, ScaleTurnMove(scale_, rotation_, position_));
}

}  // namespace palvo::battle
