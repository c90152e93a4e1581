#pragma once
// The base of the familiars that float beside some party members. A familiar follows its owner with a soft lag
// and a bob, shows itself only while the owner's POWER is at least 1, and fires a burst of shots whenever its
// owner starts an attack step, more shots with more POWER. The character supplies its pictures (SetUp) and its
// shot (FireShot). The owner word holds the owning Player; the familiar keeps it by handle. Main thread only.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/StateFunction.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

class BattleUnit;
class Player;

// The picture of a familiar drawn from one image: the image and its square quad (half size given), loaded by the
// character's LoadResources once per battle.
struct FamiliarPicture {
    kovolib::TEX_ID image = 0;
    kovolib::MDL_ID quad = 0;
    void Load(const char* path, float halfSize);
};

class OptionUnitBase : public kovolib::Object {
public:
    // Object (128, 101, 5000); vectors cleared; no state.
    OptionUnitBase();

    // Counters, POWER and vectors cleared, shown factor 0, offset (30, 50, -5), the owner's handle taken, then
    // SetUp. The state stays none until the owner places the familiar.
    void Init() override;
    // Follows the owner, bobs, cycles its images and runs its state; vanishes once its owner is dead.
    void Update() override;
    // The current picture, opaque unless the character set a draw alpha below 1; nothing while absent.
    void Draw() override;

    // The character's pictures: images, frames per image and image count (both above 0; 0 is refused at set-up
    // with a log line and 1 is used), model.
    virtual void SetUp() = 0;
    // One shot at the target.
    virtual void FireShot() = 0;

    // At the owner; shown (POWER at least 1) or absent.
    void PlaceAtOwner(float power);
    // With POWER at least 1, a burst of trunc(POWER) / 2 + 1 shots at the target, one every 15 updates, the
    // first 15 updates from now.
    void Attack(float power, BattleUnit* target);
    // Vanishes and stays hidden until Show.
    void Hide();
    // Back at the owner, shown or absent by POWER.
    void Show();
    // The target of the current burst; null when none or gone.
    BattleUnit* GetTarget() const;
    // The owning member; null once it has gone.
    Player* GetOwnerPlayer() const;

    // The states, one of which Update runs: Idle does nothing; Appear and Vanish grow and shrink the shown
    // factor by 0.2 a frame into Idle and Absent; Absent stands still, undrawn; Fire shoots every 15th frame of
    // the bob's count until the burst is out, then Idle.
    void Idle();
    void Appear();
    void Vanish();
    void Absent();
    void Fire();
    bool IsInState(void (OptionUnitBase::*state)()) const { return state_.Is(state); }

protected:
    // The SetUp of a familiar of one picture: its quad and image, 4 frames per image.
    void UseSinglePicture(const FamiliarPicture& picture);

    int32_t frameCounter_ = 0;   // the bob's phase, 0..89
    int32_t hidden_ = 0;         // told to vanish
    float power_ = 0.0f;         // the owner's POWER as last seen
    int32_t shotsFired_ = 0;
    int32_t shotsToFire_ = 0;
    kovolib::Vec3 offset_;       // from the owner
    kovolib::ObjectHandle<BattleUnit> target_;
    uint32_t animTimer_ = 0;
    uint32_t framesPerImage_ = 1;
    const kovolib::TEX_ID* images_ = nullptr;  // the character's class data
    uint32_t imageIndex_ = 0;
    uint32_t imageCount_ = 1;
    kovolib::MDL_ID model_ = 0;
    float drawAlpha_ = 1.0f;     // below 1 the picture is drawn see-through
    kovolib::Vec3 scale_;        // x: shown factor (0 hidden .. 1 shown); y and z 1
    kovolib::StateFunction<OptionUnitBase> state_;  // Idle, Appear, Fire, Absent, Vanish
    kovolib::ObjectHandle<Player> ownerHandle_;
};

}  // namespace palvo::battle
