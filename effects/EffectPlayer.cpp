#include "effects/EffectPlayer.h"

#include <algorithm>
#include <string>

#include "effects/BMEffect.h"
#include "effects/BMManager.h"
#include "effects/BMResources.h"
#include "engine/base/SystemLog.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/scene/ObjectManager.h"

namespace kovolib {

EffectPlayer& EffectPlayer::Instance() {
    static EffectPlayer player;
    return player;
}

void EffectPlayer::Install() { ObjectManager::Instance().SetEffectPlayer(&Instance()); }

void EffectPlayer::Initialize(GraphicsDevice* device) {
    // A second start-up (a renderer initialised again) must not leave the first manager behind.
    if (manager_) Shutdown();
    device_ = device ? device->GetDevice() : nullptr;
    manager_ = new BMManager(device_, BMManager::kVertexBytes);
    if (!manager_) SystemLog::Instance().Printf("%s", "EffectPlayer::Initialize Error::no memory for the manager");
    lost_ = false;
}

void EffectPlayer::Shutdown() {
    DestroyAll();
    if (manager_) {
        manager_->Release();
        manager_ = nullptr;
    }
    device_ = nullptr;
    lost_ = false;
}

BMEffect* EffectPlayer::Make(const char* who, std::string_view name) {
    if (!manager_) {
        const std::string text(name);
        SystemLog::Instance().Printf("EffectPlayer::%s Error::no effect manager for %s", who, text.c_str());
        return nullptr;
    }
    return manager_->CreateEffect(EffectNameFromNarrow(name));
}

BMEffectHandle EffectPlayer::Create(std::string_view name, uint32_t group) {
    BMEffect* effect = Make("Create", name);
    if (!effect) return {};
    effect->SetGroup(group);
    // Assigned, not added: an effect made during a pause of its group runs until the pause reaches it.
    effect->SetFlagWord(kFlagNew);
    effects_.push_back(effect);
    return effect;
}

BMEffect* EffectPlayer::CreateUnmanaged(std::string_view name) { return Make("CreateUnmanaged", name); }

void EffectPlayer::Preload(std::string_view name) {
    if (BMEffect* effect = Make("Preload", name)) preloaded_.push_back(effect);
}

void EffectPlayer::Destroy(const BMEffectHandle& handle) {
    // The handle answers null for an effect that is gone, so a newer effect at the same address is safe.
    BMEffect* effect = handle.Get();
    if (!effect) return;
    const auto it = std::find(effects_.begin(), effects_.end(), effect);
    if (it == effects_.end()) return;
    effects_.erase(it);
    manager_->DestroyEffect(effect);
}

void EffectPlayer::DestroyGroup(uint32_t group) {
    // Unlisted before destroyed, in list order; what is left keeps its order.
    std::vector<BMEffect*> doomed;
    std::erase_if(effects_, [&](BMEffect* e) {
        if (e->GetGroup() != group) return false;
        doomed.push_back(e);
        return true;
    });
    for (BMEffect* e : doomed) manager_->DestroyEffect(e);
}

void EffectPlayer::DestroyAll() {
    std::vector<BMEffect*> listed;
    listed.swap(effects_);
    for (BMEffect* e : listed) manager_->DestroyEffect(e);
    std::vector<BMEffect*> preloaded;
    preloaded.swap(preloaded_);
    for (BMEffect* e : preloaded) manager_->DestroyEffect(e);
}

void EffectPlayer::SetFlagsByGroup(uint32_t low, uint32_t high, uint32_t bits) {
    for (BMEffect* e : effects_)
        if (low <= e->GetGroup() && e->GetGroup() <= high) e->SetFlags(bits);
}

void EffectPlayer::ClearFlagsByGroup(uint32_t low, uint32_t high, uint32_t bits) {
    for (BMEffect* e : effects_)
        if (low <= e->GetGroup() && e->GetGroup() <= high) e->ClearFlags(bits);
}

void EffectPlayer::UpdateAll() {
    for (BMEffect* e : effects_) {
        if ((e->GetFlags() & updateMask_) != 0) continue;  // a masked effect keeps its new bit
        e->Update(1.0f);
        e->ClearFlags(kFlagNew);
    }
    // Paused effects are tested too: one that has run out goes even while its group is frozen. Removal keeps
    // the order of the rest, as restarting the walk after each removal would.
    std::vector<BMEffect*> finished;
    std::erase_if(effects_, [&](BMEffect* e) {
        if (!e->IsFinished()) return false;
        finished.push_back(e);
        return true;
    });
    for (BMEffect* e : finished) manager_->DestroyEffect(e);
}

void EffectPlayer::DrawBatch(uint32_t skipped, uint32_t required) {
    if (effects_.empty() || !manager_) return;
    manager_->BeginDraw();
    for (BMEffect* e : effects_) {
        const uint32_t flags = e->GetFlags();
        if ((flags & skipped) == 0 && (flags & required) == required) manager_->DrawEffect(e);
    }
    manager_->EndDraw();
}

void EffectPlayer::DrawAll() { DrawBatch(drawMask_ | kFlagPostPass, 0); }

void EffectPlayer::DrawPost() { DrawBatch(drawMask_, kFlagPostPass); }

bool EffectPlayer::IsMainPassStill() const {
    const uint32_t skipped = drawMask_ | kFlagPostPass;
    for (const BMEffect* e : effects_) {
        const uint32_t flags = e->GetFlags();
        if ((flags & skipped) == 0 && (flags & updateMask_) == 0) return false;
    }
    return true;
}

uint64_t EffectPlayer::MainPassSignature() const {
    const uint32_t skipped = drawMask_ | kFlagPostPass;
    uint64_t h = effects_.size();
    for (const BMEffect* e : effects_) {
        const uint32_t flags = e->GetFlags();
        if ((flags & skipped) != 0) continue;
        h = h * 1099511628211ull ^ reinterpret_cast<uintptr_t>(e);
        h = h * 1099511628211ull ^ flags;
    }
    return h;
}

void EffectPlayer::ResetFrameFlag() {
    if (manager_) manager_->ResetFrameFlag();
}

void EffectPlayer::OnLostDevice() {
    lost_ = true;
    if (manager_) manager_->OnLostDevice();
    for (BMEffect* e : effects_) e->OnLostDevice();
}

void EffectPlayer::OnResetDevice() {
    if (!lost_) return;
    if (manager_) manager_->OnResetDevice(device_, BMManager::kVertexBytes);
    for (BMEffect* e : effects_) e->OnResetDevice(device_);
    lost_ = false;
}

}  // namespace kovolib
