#pragma once
// What the object manager asks of the particle-effect player each frame. The effect player implements this
// and is handed to ObjectManager::SetEffectPlayer at start-up; until then a player that does nothing stands in.
namespace kovolib {

class IEffectPlayer {
public:
    virtual ~IEffectPlayer() = default;
    // Advances every live effect by one frame (end of the object update pass).
    virtual void UpdateAll() = 0;
    // Draws the live effects of the main pass (between the depth band and the upper band).
    virtual void DrawAll() = 0;
    // Clears the effect manager's once-per-frame flag (end of the post pass).
    virtual void ResetFrameFlag() = 0;
};

class NullEffectPlayer final : public IEffectPlayer {
public:
    void UpdateAll() override {}
    void DrawAll() override {}
    void ResetFrameFlag() override {}
};

}  // namespace kovolib
