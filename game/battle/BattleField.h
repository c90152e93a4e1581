#pragma once
// The base of the battle stages: the place's battle scenery, the lights, fog, bloom values and camera clip
// planes of the battle from the background environment file the field named (BattleState), and the darkening of
// the background while a spell card runs (black for a member's card, a picture for an enemy's). Three stages
// also have a front layer drawn over the units, hidden while the background is fully dark. Listed in the
// collision pass (key 10000, testing nothing) so that the units can use it as floor and walls.
#include <cstdint>

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/Object.h"
#include "game/data/BgEnvFile.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

class BattleField : public kovolib::Object {
public:
    enum Darkening : uint8_t { kPartySpell = 0, kEnemySpell = 1 };
    static constexpr float kDarkStep = 0.0333f;

    BattleField() : Object(kKindField, kUpdateKeyField, kDrawKeyField) {}

    // The enemy-card picture and the full-screen quad the darkening draws (every stage's load hook).
    static void LoadResources();
    static void ReleaseResources() {}

    // No front, darkening off, at the origin; listed for collisions (mask 0, key 10000); the environment file
    // read (the defaults when the archives do not hold it); CreateFront; the camera's clip planes, the render
    // and bloom values and the particle effects' lighting set from it.
    void Init() override;
    // The render and bloom values again (they win over any change made since), then the darkening level:
    // fading in (the front hidden at full dark) or fading out.
    void Update() override;
    // The scenery while the background is not fully dark, then the darkening overlay.
    void PreDraw() override;

    // Fading in from 0.0001: kind 0 (a member's card) or 1 (an enemy's).
    void BeginDarken();
    void BeginEnemySpellDarken();
    // Fading out from 2.0 (also while still fading in); the front is shown again at once.
    void EndDarken();
    // The stage's front layer, created with the stage as owner; nothing for stages without one.
    virtual void CreateFront() = 0;

    int32_t GetDarkeningKind() const { return darkeningKind_; }
    // 0 off; between 0 and 1 fading in; 1 fully dark; between 1 and 2 fading out.
    float GetDarkeningLevel() const { return darkeningLevel_; }
    // Null when the stage has none or it has gone.
    kovolib::Object* GetFront() const { return front_.Get(); }
    // The environment as read (the light direction with the length the file gave it).
    const BgEnvRecord& GetEnvironment() const { return env_; }

protected:
    void SetFront(kovolib::Object* front) { front_ = kovolib::ObjectHandle<kovolib::Object>(front); }
    // The stage's meshes under the camera's view (PreDraw, while the background shows).
    virtual void DrawScenery() = 0;
    // Nothing at level 0; the black (a member's card) or the enemy-card picture over the whole screen, opaque
    // at full dark and thinning as the level fades in and out.
    void DrawDarkening();

private:
    void ReadEnvironment();
    void ApplyEnvironment();

    BgEnvRecord env_;
    kovolib::ObjectHandle<kovolib::Object> front_;
    uint8_t darkeningKind_ = kPartySpell;
    float darkeningLevel_ = 0.0f;
};

// The stage of a map number (0, 1 and 3 to 8), its pool of one reserved just before; null for the maps
// without a stage, and when the pool refuses.
BattleField* CreateBattleField(int32_t mapNo);

}  // namespace palvo::battle
