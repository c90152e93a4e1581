#pragma once
// The game's front door to particle effects. It owns the effect manager, makes effects by file name, keeps the
// running effects it updates and draws itself (in creation order, which is also their draw order) and the
// preloaded ones that only keep their files loaded, and removes effects when they finish, by group, one by one
// or all at once. Scenes pause and hide effects with flag bits set on ranges of groups and with masks saying
// which bits stop updating and which stop drawing.
//
// Start-up: EffectPlayer::Install() before RenderManager::Initialize, which then initialises the player (and
// so makes the manager) through the object manager's effect-player hook. Shutdown: Shutdown() on the player
// after the scene's end and before RenderManager::Shutdown, while the textures still exist.
#include <cstdint>
#include <string_view>
#include <vector>

#include "effects/BMEffect.h"
#include "engine/scene/EffectPlayerHooks.h"

namespace platform {
class RenderDevice;
}

namespace kovolib {

class BMManager;
class GraphicsDevice;

class EffectPlayer final : public IEffectPlayer {
public:
    // Set by Create and cleared by the first update: the default draw mask holds it, so an effect is not drawn
    // before it has been updated once.
    static constexpr uint32_t kFlagNew = 0x80000000u;
    // Drawn by DrawPost at the frame's end instead of by DrawAll.
    static constexpr uint32_t kFlagPostPass = 0x20000000u;
    static constexpr uint32_t kDefaultDrawMask = kFlagNew;

    static EffectPlayer& Instance();
    // Hands the player to the object manager, whose passes and the renderer then call it.
    static void Install();

    // Makes the manager on the device wrapper's device (null: a manager without a device, for tests) with
    // BMManager::kVertexBytes. A player initialised before is shut down first.
    void Initialize(GraphicsDevice* device) override;
    // Destroys both lists, then releases the manager. Unlisted effects must have been destroyed by their owners.
    void Shutdown();
    // Null before Initialize and after Shutdown.
    BMManager* GetManager() const { return manager_; }

    // Names are narrow, without folder or extension: "eff_zako_shot" plays "data/game/effect/bmsln/eff_zako_shot.bmb".
    // The effect of the file with the group and the flag word exactly kFlagNew, listed; an empty handle
    // (nothing listed) when it cannot be made. The player owns the effect: the handle reads finished and does
    // nothing once it is gone (finished, destroyed with its group or at the scene's end).
    BMEffectHandle Create(std::string_view name, uint32_t group);
    // The effect, not listed (group 0, flags 0), owned by the caller: it updates it, draws it through the
    // manager's bracket and destroys it with BMManager::DestroyEffect. Null when it cannot be made.
    BMEffect* CreateUnmanaged(std::string_view name);
    // An effect made only to keep its file (with what the file lists) loaded until the next DestroyAll.
    void Preload(std::string_view name);
    // Destroys and unlists the handle's listed effect; anything else (unlisted, already removed, empty or
    // stale handle) is left alone.
    void Destroy(const BMEffectHandle& effect);
    // Destroys and unlists every listed effect of exactly that group.
    void DestroyGroup(uint32_t group);
    // Destroys every listed effect, then every preloaded one. Every scene end, with the models.
    void DestroyAll() override;

    // flags |= bits (or &= ~bits) on every listed effect whose group lies in low..high, inclusive, unsigned.
    void SetFlagsByGroup(uint32_t low, uint32_t high, uint32_t bits);
    void ClearFlagsByGroup(uint32_t low, uint32_t high, uint32_t bits);
    // Update mask |= bits; := 0. Draw mask |= bits; := kDefaultDrawMask.
    void SetMask(uint32_t bits) override { updateMask_ |= bits; }
    void ClearMask() override { updateMask_ = 0; }
    void SetMask2(uint32_t bits) override { drawMask_ |= bits; }
    void ResetDrawMask() override { drawMask_ = kDefaultDrawMask; }

    // One frame of every unmasked listed effect, then the removal of every finished one, masked or not.
    void UpdateAll() override;
    // One batch (none for an empty list) of the listed effects that are neither masked nor post-pass.
    void DrawAll() override;
    // One batch (none for an empty list) of the unmasked listed effects with the post-pass bit.
    void DrawPost() override;
    bool IsMainPassStill() const override;
    uint64_t MainPassSignature() const override;
    void ResetFrameFlag() override;
    void OnLostDevice() override;
    // Only after a loss: the manager's buffers and the listed effects come back.
    void OnResetDevice() override;

    // Inspection (tests, diagnostics).
    const std::vector<BMEffect*>& effects() const { return effects_; }
    const std::vector<BMEffect*>& preloaded() const { return preloaded_; }
    uint32_t updateMask() const { return updateMask_; }
    uint32_t drawMask() const { return drawMask_; }
    bool isLost() const { return lost_; }

private:
    EffectPlayer() = default;
    ~EffectPlayer() override { Shutdown(); }
    EffectPlayer(const EffectPlayer&) = delete;
    EffectPlayer& operator=(const EffectPlayer&) = delete;

    BMEffect* Make(const char* who, std::string_view name);
    void DrawBatch(uint32_t skipped, uint32_t required);

    BMManager* manager_ = nullptr;
    std::vector<BMEffect*> effects_;
    std::vector<BMEffect*> preloaded_;
    bool lost_ = false;
    uint32_t updateMask_ = 0;
    uint32_t drawMask_ = kDefaultDrawMask;
    platform::RenderDevice* device_ = nullptr;
};

}  // namespace kovolib
