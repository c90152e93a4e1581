#pragma once
// What the object manager and the renderer ask of the particle-effect player. The effect player implements
// this and is handed to ObjectManager::SetEffectPlayer at start-up; until then a player that does nothing
// stands in. The renderer reaches the same player through ObjectManager::GetEffectPlayer.
#include <cstdint>

namespace kovolib {

class GraphicsDevice;

class IEffectPlayer {
public:
    virtual ~IEffectPlayer() = default;
    // Advances every live effect by one frame (end of the object update pass).
    virtual void UpdateAll() = 0;
    // Draws the live effects of the main pass (between the depth band and the upper band).
    virtual void DrawAll() = 0;
    // Clears the effect manager's once-per-frame flag (end of the post pass).
    virtual void ResetFrameFlag() = 0;

    // The renderer's calls; a player without device objects may keep these empty.
    // Makes the effect manager's device objects (renderer start-up).
    virtual void Initialize(GraphicsDevice*) {}
    virtual void OnLostDevice() {}
    virtual void OnResetDevice() {}
    // Destroys every live effect (every scene end, with the models).
    virtual void DestroyAll() {}
    // Draws the live effects flagged for the post pass (the renderer's end of frame).
    virtual void DrawPost() {}
    // Whether every effect the main pass draws is frozen by the update mask, and a value that changes when
    // one of them comes or goes (the renderer's held frame).
    virtual bool IsMainPassStill() const { return true; }
    virtual uint64_t MainPassSignature() const { return 0; }

    // The scenes' effect masks, set at every scene start and cleared at its end: an effect whose group bits
    // share a bit with the update mask is not advanced, one that shares a bit with the draw mask (or carries
    // the post-pass flag) is not drawn in the main pass. SetMask and SetMask2 add bits; ClearMask makes the
    // update mask 0 and ResetDrawMask makes the draw mask 0x80000000.
    virtual void SetMask(uint32_t bits) { (void)bits; }
    virtual void SetMask2(uint32_t bits) { (void)bits; }
    virtual void ClearMask() {}
    virtual void ResetDrawMask() {}
};

class NullEffectPlayer final : public IEffectPlayer {
public:
    void UpdateAll() override {}
    void DrawAll() override {}
    void ResetFrameFlag() override {}
};

}  // namespace kovolib
