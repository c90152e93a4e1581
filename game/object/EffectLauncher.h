#pragma once
// The shared way to play the game's common effects: the 27 particle effects of EFFECT_ID, the three heal meshes
// and two attack meshes played as Anim3DEffect objects, and the hit sprites of HitEffect. The battle and the
// field prepare it when their scene starts (LoadMeshes) and release it when it ends (ReleaseMeshes); units,
// bullets, items and field objects call it when something is hit, destroyed, healed or changed.
//
// A single instance (Instance). Main thread only. The program's shutdown calls ReleaseMeshes after the scene's
// end, while the textures still exist.
#include <cstdint>
#include <memory>

#include "effects/BMEffect.h"
#include "engine/base/Math.h"
#include "engine/render/SxMesh.h"
#include "engine/scene/Object.h"
#include "game/data/EffectId.h"

namespace palvo {

class Anim3DEffect;
class HitEffect;

// Meshes 0 to 2 are the heal's three layers, played together; 3 and 4 a battle character's attack.
constexpr int32_t kHealMeshCount = 3;
// The effect group of every effect the launcher plays.
constexpr uint32_t kLauncherEffectGroup = 5000;

class EffectLauncher {
public:
    static EffectLauncher& Instance();

    // Reserves 255 hit sprites and 255 mesh effects, loads the five meshes (each with its companion), preloads
    // the 27 common effects and becomes ready. Meshes of an earlier call are let go first.
    void LoadMeshes();
    // Not ready; the launcher lets its meshes go (a mesh still played by a live effect stays until that effect
    // is removed). A second call finds nothing and changes nothing.
    void ReleaseMeshes();
    bool IsReady() const { return ready_; }

    // The common effect of the id listed in group 5000 at the position. An empty handle when the id lies
    // outside 0..26 (ids also come from data) or the effect cannot be made.
    kovolib::BMEffectHandle PlayEffect(EFFECT_ID id, const kovolib::Vec3& position);
    // A mesh effect of mesh 0..4 on the owner, drawn without the depth test. Null, logged, before LoadMeshes,
    // for an index outside 0..4, or when its pool is full. The pointer is for this frame (to set the mirror).
    Anim3DEffect* PlayHealMesh(int32_t mesh, kovolib::Object* owner);
    // A hit sprite of kind 0..7 with the owner at the position; hidden (group bit 8) when the launcher is not
    // ready. Null for another kind or when the pool is full. The pointer is for this frame.
    HitEffect* CreateOriginalEffect(int32_t kind, kovolib::Object* owner, const kovolib::Vec3& position);

    // Inspection (tests).
    const kovolib::SxMesh* GetMesh(int32_t index) const;

private:
    EffectLauncher() = default;
    EffectLauncher(const EffectLauncher&) = delete;
    EffectLauncher& operator=(const EffectLauncher&) = delete;

    bool ready_ = false;
    std::shared_ptr<kovolib::SxMesh> meshes_[kEffectMeshCount];
};

}  // namespace palvo
