#pragma once
// A clean runtime for each test: registries, a vertex ring and a renderer that records every batch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effects/kit/BmbFormat.h"
#include "effects/kit/Handles.h"
#include "effects/kit/M3rFormat.h"
#include "effects/kit/NameRegistry.h"
#include "effects/kit/ParticleInstance.h"
#include "effects/kit/Runtime.h"
#include "effects/kit/VertexRing.h"

namespace kittest {

using namespace effects::kit;

struct RecordedBatch {
    std::vector<Vertex> vertices;
    BlendMode blend;
    TextureHandle* texture;
    std::u16string textureName;
};

class RecordingRenderer : public BatchRenderer {
public:
    void DrawBatch(const Batch& batch, const DrawInfo&) override {
        batches.push_back({std::vector<Vertex>(batch.vertices, batch.vertices + batch.vertexCount), batch.blend,
                           batch.texture, std::u16string(batch.textureName)});
    }
    std::vector<RecordedBatch> batches;
};

class FakeTexture : public TextureHandle {
public:
    void Bind(uint32_t, uint32_t) override {}
};

// A billboard emitter that bursts `count` particles of exactly `life` frames at the start.
inline EmitterDesc Burst(uint32_t count, float life) {
    EmitterDesc e;
    e.kind = EmitterKind::Billboard;
    e.maxParticles = count;
    e.burst = count;
    e.duration = 1;
    e.lifeMin = e.lifeMax = life;
    e.sizeStart = e.sizeEnd = 2;
    return e;
}

// An emitter that emits `rate` particles per frame until the effect is told to end.
inline EmitterDesc Stream(float rate, float life, uint32_t max = 64) {
    EmitterDesc e = Burst(0, life);
    e.maxParticles = max;
    e.duration = 0;
    e.rate = rate;
    return e;
}

// A unit cube with outward normals, 36 indices.
inline ModelData Cube() {
    ModelData m;
    const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& f : n) {
        const kovolib::Vec3 normal(f[0], f[1], f[2]);
        const kovolib::Vec3 a = std::abs(f[0]) > 0 ? kovolib::Vec3(0, 1, 0) : kovolib::Vec3(1, 0, 0);
        const kovolib::Vec3 b = kovolib::Vec3Cross(normal, a);
        const uint16_t base = static_cast<uint16_t>(m.vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners)
            m.vertices.push_back({normal * 0.5f + a * (0.5f * c[0]) + b * (0.5f * c[1]), normal,
                                  kovolib::Vec2((c[0] + 1) / 2, (c[1] + 1) / 2)});
        for (uint16_t i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(static_cast<uint16_t>(base + i));
    }
    return m;
}

// A prepared effect file, kept alive by the test.
struct LoadedFile : EffectFileHandle {
    explicit LoadedFile(const EffectData& effect) {
        const auto bytes = WriteBmb(effect);
        EXPECT_TRUE(Prepare(bytes.data(), bytes.size(), "test.bmb"));
    }
};

struct LoadedModel : ModelHandle {
    explicit LoadedModel(const ModelData& model) {
        const auto bytes = WriteM3r(model);
        EXPECT_TRUE(Build(bytes.data(), bytes.size(), "test.m3r"));
    }
};

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& rt = Runtime::Instance();
        rt.StaticFinalize();
        rt.StaticInitialize();
        ring.CreateBuffers(0x400000, 2);
        rt.SetRegistries(&registries);
        rt.SetVertexRing(&ring);
        rt.SetRenderer(&renderer);
    }
    void TearDown() override { Runtime::Instance().StaticFinalize(); }

    // An instance of the effect; the file stays alive as long as the test.
    ParticleInstance* Make(const EffectData& effect) {
        files.push_back(std::make_unique<LoadedFile>(effect));
        instances.emplace_back(ParticleInstance::Create(*files.back()->effect(), Runtime::Instance().NextSeed()),
                               &ParticleInstance::Destroy);
        return instances.back().get();
    }

    // One draw of the instance as the game does it: lock, vertex pass, unlock, render pass.
    std::vector<RecordedBatch> Draw(Instance* instance, const DrawInfo& info = DrawInfo()) {
        renderer.batches.clear();
        ring.Lock();
        instance->VertexPass(info);
        ring.Unlock();
        instance->RenderPass(info);
        return renderer.batches;
    }

    static void Run(Instance* instance, int updates, float delta = 1.0f) {
        UpdateInfo info;
        info.SetDelta(delta);
        for (int i = 0; i < updates; ++i) instance->Update(info);
    }

    Registries registries;
    VertexRing ring;
    RecordingRenderer renderer;
    std::vector<std::unique_ptr<LoadedFile>> files;
    std::vector<std::unique_ptr<ParticleInstance, void (*)(ParticleInstance*)>> instances;
};

}  // namespace kittest
