/*
 * Starts three sorts of effect: named particle effects through the effect player, hit sprites, and
 * meshes played at an owner. LoadMeshes reserves the object pools, loads the meshes and preloads
 * the particle effects, and must run before PlayHealMesh can succeed. ReleaseMeshes drops the
 * launcher's share of the meshes and clears the ready flag that CreateOriginalEffect checks.
 */
#include "game/object/EffectLauncher.h"

#include "effects/EffectPlayer.h"
#include "engine/base/SystemLog.h"
#include "engine/scene/ObjectManager.h"
#include "game/object/Anim3DEffect.h"
#include "game/object/GameObjectKeys.h"
#include "game/object/HitEffect.h"

namespace palvo {
namespace {

constexpr uint32_t kSpritePool = 255;
constexpr uint32_t kMeshPool = 255;

}  // namespace

EffectLauncher& EffectLauncher::Instance() {
    static EffectLauncher launcher;
    return launcher;
}

void EffectLauncher::LoadMeshes() {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<HitEffect>(kSpritePool);
    objects.Reserve<Anim3DEffect>(kMeshPool);
    for (int32_t i = 0; i < kEffectMeshCount; ++i) meshes_[i].reset(new kovolib::SxMesh(GetEffectMeshPath(i)));
    kovolib::EffectPlayer& player = kovolib::EffectPlayer::Instance();
    for (EFFECT_ID id = 0; id < kEffectIdCount; ++id) player.Preload(GetEffectName(id));
    // Set last, so the flag is true only once the pools, meshes and particle effects have all been
    // handled.
    ready_ = true;
}

void EffectLauncher::ReleaseMeshes() {
    ready_ = false;
    // Shared with the mesh effects that play them: a live effect keeps its mesh until it is removed.
    for (auto& mesh : meshes_) mesh.reset();
}

const kovolib::SxMesh* EffectLauncher::GetMesh(int32_t index) const {
    return index >= 0 && index < kEffectMeshCount ? meshes_[index].get() : nullptr;
}

// An id without a name is logged and gives an empty handle, so the caller gets a handle object
// either way.
kovolib::BMEffectHandle EffectLauncher::PlayEffect(EFFECT_ID id, const kovolib::Vec3& position) {
    const char* name = GetEffectName(id);
    if (!name) {
        kovolib::SystemLog::Instance().Printf("EffectLauncher::PlayEffect Error::EFFECT_ID %d", id);
        return {};
    }
    const kovolib::BMEffectHandle effect = kovolib::EffectPlayer::Instance().Create(name, kLauncherEffectGroup);
    effect.Translate(position);
    effect.ApplyTransform();
    return effect;
}

Anim3DEffect* EffectLauncher::PlayHealMesh(int32_t mesh, kovolib::Object* owner) {
    if (mesh < 0 || mesh >= kEffectMeshCount || !meshes_[mesh]) {
        kovolib::SystemLog::Instance().Printf("EffectLauncher::PlayHealMesh Error::mesh %d is not loaded", mesh);
        return nullptr;
    }
    Anim3DEffect* effect = kovolib::ObjectManager::Instance().Create<Anim3DEffect>(owner);
    if (!effect) return nullptr;
    // Passes a shared reference, so the effect can outlive ReleaseMeshes. This must come before
    // GetModel, because SetMesh is what creates the model whose depth setting is changed next.
    effect->SetMesh(meshes_[mesh]);
    if (kovolib::Model3D* model = effect->GetModel()) model->SetZEnable(0);
    return effect;
}

HitEffect* EffectLauncher::CreateOriginalEffect(int32_t kind, kovolib::Object* owner, const kovolib::Vec3& position) {
    // Checked before creating anything, so a bad kind takes no object from the pool.
    if (kind < 0 || kind >= HitEffect::kKindCount) return nullptr;
    HitEffect* effect = kovolib::ObjectManager::Instance().Create<HitEffect>(owner);
    if (!effect) return nullptr;
    effect->SetKind(kind);
    // Replaces the owner's position, which EffectBase's Init uses as the starting point; the owner
    // still matters for an effect that lives with it.
    effect->SetPosition(position);
    // Made before the scene prepared the launcher, its images are not loaded: kept out of sight.
    if (!ready_) effect->AddFlags(kGroupHide);
    return effect;
}

}  // namespace palvo
