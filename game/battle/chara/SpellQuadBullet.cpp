/*
 * Gives spell shots their shared set-up, drawing and end test. Draw stores the screen point as the
 * hit centre, and EndIfGone judges the edges by it, so that test uses the last drawn place rather
 * than the position just moved to.
 */
#include "game/battle/chara/SpellQuadBullet.h"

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

SpellQuadBullet::SpellQuadBullet() : BulletBase(kKindEnemyBullet, kUpdateKeyEnemyBullet, kDrawKeyEnemyBullet) {}

void SpellQuadBullet::LoadResources() {
    gImage = kovolib::TextureManager::Instance().Load("data/game/effect/spell_bullet.bmp");
    gQuad = kovolib::RenderManager::Instance().CreateModel2D(8.0f, 8.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void SpellQuadBullet::InitQuad(float hitRadius) {
    BulletBase::Init();
    hitRadius_ = hitRadius;
    targetKinds_ = kKindPlayerUnit;
    hitEffect_ = 4;
    hitSound_ = 7;
    // A point inside the 800 x 600 area, so a shot not yet drawn does not count as off the screen.
    hitCentre_ = kovolib::Vec2(100.0f, 100.0f);
    AddFlags(kovolib::kFlagPostPass);
    image_ = gImage;
    model_ = gQuad;
    clearRadius_ = 0;
}

bool SpellQuadBullet::EndIfGone(float margin) {
    const bool off = hitCentre_.x > 800.0f + margin || hitCentre_.x < -margin || hitCentre_.y > 600.0f + margin ||
                     hitCentre_.y < -margin;
    // A shot already off the screen skips the clearing step. The cast gives null when the live
    // owner is missing or is not an Enemy.
    if (off || StepBossShotClearing(clearRadius_, position_, dynamic_cast<const Enemy*>(GetLiveOwner()))) {
        Kill();
        return true;
    }
    return false;
}

void SpellQuadBullet::Draw() { hitCentre_ = DrawFlatShot(image_, model_, ScaleTurnMove(scale_, rotation_, position_)); }

}  // namespace palvo::battle
