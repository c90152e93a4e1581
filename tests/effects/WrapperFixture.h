#pragma once
// The effect wrapper under test: effect files written with the format's own writer into an archive in memory,
// a fake runtime factory whose instances record what the wrapper asks of them, and the effect player installed
// in the object manager. Without a device (player logic) or on the offscreen device (textures, drawing).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effects/BMEffect.h"
#include "effects/BMManager.h"
#include "effects/EffectPlayer.h"
#include "effects/kit/BmbFormat.h"
#include "effects/kit/Handles.h"
#include "effects/kit/Instance.h"
#include "effects/kit/Runtime.h"
#include "effects/kit/VertexRing.h"
#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/assets/TgaFile.h"
#include "engine/base/SystemLog.h"
#include "engine/scene/ObjectManager.h"

namespace wrappertest {

using Bytes = std::vector<uint8_t>;
using Files = std::vector<std::pair<std::string, Bytes>>;
using effects::kit::Name;
using effects::kit::NameFromAscii;

// What one fake instance was asked to do.
class FakeInstance final : public effects::kit::Instance {
public:
    explicit FakeInstance(const effects::kit::EffectFileHandle* file, int life) : file(file), life(life) {}

    void SetRootMatrix(const kovolib::Matrix& m) override { root = m; }
    void SetRootColor(const effects::kit::Color& c) override { colors.push_back(c); }
    void SetEndFlag(bool end) override {
        if (end) ++endCalls;
        ended = end;
    }
    void Update(const effects::kit::UpdateInfo& info) override {
        ++updates;
        deltas.push_back(info.delta);
    }
    // Runs out at once when ended, or by itself after `life` updates (never when negative).
    bool IsFinished() const override { return ended || (life >= 0 && updates >= life); }
    void VertexPass(const effects::kit::DrawInfo&) override {
        ++vertexPasses;
        uint32_t granted = 0;
        effects::kit::VertexRing* ring = effects::kit::Runtime::Instance().vertexRing();
        if (ring && ring->Allocate(6, 6, &granted)) ++verticesWritten;
    }
    void RenderPass(const effects::kit::DrawInfo&) override { ++renderPasses; }
    void OnLostDevice() override { ++lostCalls; }
    void OnResetDevice() override { ++resetCalls; }

    const effects::kit::EffectFileHandle* file;
    int life;
    kovolib::Matrix root = kovolib::Matrix::Identity();
    std::vector<effects::kit::Color> colors;
    std::vector<float> deltas;
    bool ended = false;
    int endCalls = 0, updates = 0, vertexPasses = 0, verticesWritten = 0, renderPasses = 0, lostCalls = 0,
        resetCalls = 0;
    bool destroyed = false;
};

// Keeps every instance it made until it goes, so tests can look at destroyed ones too.
class FakeFactory final : public effects::kit::InstanceFactory {
public:
    effects::kit::Instance* Create(const effects::kit::EffectFileHandle& file) override {
        if (refuse) return nullptr;
        made.push_back(std::make_unique<FakeInstance>(&file, life));
        return made.back().get();
    }
    void Destroy(effects::kit::Instance* instance) override {
        if (instance) static_cast<FakeInstance*>(instance)->destroyed = true;
    }
    int Live() const {
        int live = 0;
        for (const auto& i : made) live += i->destroyed ? 0 : 1;
        return live;
    }

    bool refuse = false;
    int life = -1;  // given to the instances made from now on
    std::vector<std::unique_ptr<FakeInstance>> made;
};

inline FakeInstance* Fake(const kovolib::BMEffect* effect) {
    return effect ? static_cast<FakeInstance*>(effect->instance()) : nullptr;
}

// An effect file listing the names (ASCII) with no emitters: the fake runtime needs none.
struct Lists {
    std::vector<std::string> textures = {}, models = {}, modelTextures = {}, children = {};
};
inline Bytes EffectFile(const Lists& lists = {}) {
    effects::kit::EffectData data;
    for (const auto& n : lists.textures) data.textures.push_back(NameFromAscii(n));
    for (const auto& n : lists.models) data.models.push_back(NameFromAscii(n));
    for (const auto& n : lists.modelTextures) data.modelTextures.push_back(NameFromAscii(n));
    for (const auto& n : lists.children) data.children.push_back(NameFromAscii(n));
    return effects::kit::WriteBmb(data);
}

// Archive entry of an effect file (entries are relative to "data/").
inline std::string EffectEntry(const std::string& name) { return "game/effect/bmsln/" + name + ".bmb"; }

// A width x height TGA of one colour (0xAARRGGBB).
inline Bytes SolidTga(uint32_t argb, int side = 4) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < side * side; ++i)
        rgba.insert(rgba.end(), {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)});
    return kovolib::WriteTga(rgba.data(), side, side, true);
}

inline std::vector<uint8_t> BuildArchive(Files files) {
    kovolib::ArchiveWriter writer;
    writer.Add("version.txt", Bytes{'1'});  // an archive holds at least one entry
    for (auto& [name, bytes] : files) writer.Add(name, std::move(bytes));
    return writer.Build();
}

inline kovolib::EffectPlayer& player() { return kovolib::EffectPlayer::Instance(); }
inline kovolib::BMManager& manager() { return *kovolib::EffectPlayer::Instance().GetManager(); }
inline std::string Log() { return kovolib::SystemLog::Instance().Text(); }

// Puts the player back as a fresh program has it: no manager, empty lists, masks at their start values.
inline void ResetPlayer() {
    player().Shutdown();
    player().ClearMask();
    player().ResetDrawMask();
}

// The player on a manager without a device, the fake runtime factory, and the files mounted as data/game.dat.
class PlayerTest : public ::testing::Test {
protected:
    void Mount(Files files) {
        auto& archives = kovolib::ArchiveManager::Instance();
        archives.ReleaseAll();
        archive_ = BuildArchive(std::move(files));
        ASSERT_TRUE(archives.LoadFromMemory("data/game.dat", 0, archive_.data(), archive_.size()));
    }
    void Start(Files files) {
        kovolib::SystemLog::Release();
        Mount(std::move(files));
        kovolib::ObjectManager::Instance().Reset();
        ResetPlayer();
        kovolib::EffectPlayer::Install();
        player().Initialize(nullptr);
        ASSERT_NE(player().GetManager(), nullptr);
        effects::kit::Runtime::Instance().SetFactory(&factory);
    }
    void TearDown() override {
        ResetPlayer();
        kovolib::ObjectManager::Instance().ClearScene();
        kovolib::ObjectManager::Instance().Reset();
        kovolib::ObjectManager::Instance().SetEffectPlayer(nullptr);
        kovolib::ArchiveManager::Instance().ReleaseAll();
    }

    FakeFactory factory;
    Bytes archive_;
};

}  // namespace wrappertest
