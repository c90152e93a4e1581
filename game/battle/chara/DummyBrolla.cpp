/*
 * Shows a second figure of Brolla that fires fans on its behalf. Show starts the fade, Draw
 * advances it, and Update reads it to decide when to fire, so the firing depends on the figure
 * being drawn. FadeOut sets the fade to the value where firing stops, and Draw removes the object
 * once the fade has run down. Both Update and Draw reach Brolla through the handle taken in Init.
 */
#include "game/battle/chara/DummyBrolla.h"

#include <cmath>

#include "engine/base/Constants.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/ObjectConstants.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/chara/Brolla.h"
#include "game/battle/chara/BrollaSpell01Bullet.h"
#include "game/battle/chara/CharaMath.h"
#include "game/battle/enemy/FigureFade.h"
#include "game/object/GameObjectKeys.h"
#include "platform/RenderDevice.h"

namespace palvo::battle {

DummyBrolla::DummyBrolla() : Object(kKindEnemy, kUpdateKeyEnemy, kDrawKeyEnemy) {}

void DummyBrolla::Init() {
    age_ = 0;
    hitRadius_ = 32.0f;
    position_.Clear();
    hitCentre_ = kovolib::Vec2(1000.0f, 1000.0f);
    offset_.Clear();
    velocity_.Clear();
    fade_ = 0.0f;
    AddFlags(kGroupHide | kovolib::kFlagPostPass);
    // A creator of another type gives null here, and the first Update then removes the object.
    owner_ = dynamic_cast<Brolla*>(GetOwner());
}

void DummyBrolla::Show() {
    RemoveFlags(kGroupHide);
    fade_ = 2.0f;
}

void DummyBrolla::Update() {
    Brolla* owner = owner_.Get();
    if (!owner) {
        Kill();
        return;
    }
    // Both bounds are excluded, so neither the 2.0 set by Show nor the 1.0 set by FadeOut fires.
    // The age stands still outside this range.
    if (!(fade_ > 1.0f && fade_ < 2.0f)) return;
    ++age_;
    // The age is raised before the test, so the fans leave at ages 5, 10, 45, 50, 55, 90 and so
    // on.
    const int32_t t = age_ % 45;
    if (t != 0 && t != 5 && t != 10) return;
    const kovolib::Vec3 p = owner->GetSpellOrigin() + offset_;
    kovolib::Vec3 centre;
    if (const BattleUnit* target = owner->GetTarget()) target->GetCenter(centre);
    const float aim = kovolib::Vec2(centre.x - p.x, centre.y - p.y).Angle() * kRadToDeg;
    for (int32_t i = 0; i < 7; ++i) {
        auto* shot = kovolib::ObjectManager::Instance().Create<BrollaSpell01Bullet>(owner);
        if (!shot) continue;
        // The seven shots spread from -45 to +45 degrees around the aim in steps of 15, with i = 3
        // dead on it: an aim of 90 gives 45 to 135.
        const float b = (static_cast<float>(15 * i - 45) + aim) * kDegToRad;
        shot->SetVelocity(kovolib::Vec3(std::cos(b), std::sin(b), 0.0f).Normalized() * 3.0f);
        shot->SetPosition(p);
    }
}

void DummyBrolla::Draw() {
    const Brolla* owner = owner_.Get();
    if (!owner) return;
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    platform::RenderDevice* device = renderer.GetDevice();
    kovolib::TextureManager::Instance().SetTex(owner->GetFrameTexId());
    const float s = owner->GetDrawScale().x;
    kovolib::Matrix world = kovolib::MatrixScaling(s, s, s);
    // The unturned model serves for facing left; facing right takes a half turn about y, applied
    // before the move so that the figure turns in place.
    if (!owner->IsFacingLeft()) world = kovolib::MatrixMultiply(world, kovolib::MatrixRotationY(kovolib::PI));
    const kovolib::Vec3 at = owner->GetDrawPosition() + offset_;
    world = kovolib::MatrixMultiply(world, kovolib::MatrixTranslation(at.x, at.y, at.z));
    renderer.SetWorld3D(world);
    if (device) device->SetRenderState(platform::RS::ZEnable, 1);
    const float alpha = StepFigureFade(fade_, false);
    if (fade_ <= 0.0f) Kill();  // faded out
    renderer.DrawModelAlpha(owner->GetMotionModelId(), alpha);
    if (device) device->SetRenderState(platform::RS::ZEnable, 0);
}

}  // namespace palvo::battle
