#pragma once
// The effect wrapper as the game runs it, without a device: one manager for the whole run (made by
// StartEffects, from the target's StartTarget), and for each input the files mounted as an archive in memory, an
// effect of the named file made by the manager, a few frames of it updated and drawn into the vertex ring (a
// moving, scaled, turned effect that is told to stop half way), then destroyed, which unloads every file.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "effects/BMEffect.h"
#include "effects/BMManager.h"
#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"

namespace fuzz {

using ArchiveFiles = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

inline kovolib::BMManager*& EffectManager() {
    static kovolib::BMManager* manager = nullptr;
    return manager;
}

// The manager lives on the object heap, which the leak checker does not search for pointers: it is deleted at
// the run's end so that its vertex buffers are not taken for leaks.
inline void StartEffects() {
    EffectManager() = new kovolib::BMManager(nullptr, kovolib::BMManager::kVertexBytes);
    std::atexit([] { EffectManager()->Release(); });
}

inline void PlayEffect(ArchiveFiles files, const char16_t* name, int frames) {
    kovolib::ArchiveWriter writer;
    for (auto& [path, bytes] : files) writer.Add(path, std::move(bytes));
    const std::vector<uint8_t> archive = writer.Build();
    auto& archives = kovolib::ArchiveManager::Instance();
    if (!archives.LoadFromMemory("data/game.dat", 0, archive.data(), archive.size())) __builtin_trap();
    {
        kovolib::BMManager& manager = *EffectManager();
        kovolib::BMEffect* effect = manager.CreateEffect(name);
        kovolib::BMEffect* twin = manager.CreateEffect(name);  // a second effect shares the loaded file
        if (effect) {
            effect->Scale({2.0f, 2.0f, 2.0f});
            effect->RotateY(0.5f);
            for (int f = 0; f < frames && !effect->IsFinished(); ++f) {
                if (f == frames / 2) effect->Stop();
                effect->Translate({0.25f, 0.0f, 0.1f});
                effect->ApplyTransform();
                effect->Update(1.0f);
                manager.ResetFrameFlag();
                manager.BeginDraw();
                manager.DrawEffect(effect);
                manager.EndDraw();
            }
        }
        manager.DestroyEffect(effect);
        manager.DestroyEffect(twin);
        if (manager.BinaryCount() || manager.TextureCount() || manager.ModelCount()) __builtin_trap();
    }
    archives.Unload(0);
}

}  // namespace fuzz
