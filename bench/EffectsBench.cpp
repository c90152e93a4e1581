/*
 * Times the effects kit without opening a window, device or archive. An effect file is built in
 * memory, 200 instances are made from it through the runtime's factory, and each frame updates
 * them all before writing their vertices to the ring. The batches end in a renderer that only
 * counts, so the figure leaves out the graphics driver.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "effects/kit/BmbFormat.h"
#include "effects/kit/Handles.h"
#include "effects/kit/ParticleInstance.h"
#include "effects/kit/Runtime.h"
#include "effects/kit/VertexRing.h"
#include "engine/base/Math.h"

namespace {

using namespace effects::kit;

// Stands in for a drawing renderer: it adds up the vertices over all iterations, which the counter
// below divides by the frame count.
class NullRenderer : public BatchRenderer {
public:
    void DrawBatch(const Batch& batch, const DrawInfo&) override { vertices += batch.vertexCount; }
    uint64_t vertices = 0;
};

// 200 live effects of 50 particles each: one frame is an update of every effect, then one draw batch
// writing all their vertices into the ring and handing the batches to the renderer.
void BM_EffectsUpdateAndDraw(benchmark::State& state) {
    EmitterDesc sparks;
    sparks.kind = EmitterKind::Billboard;
    sparks.flags = kRadial;
    sparks.maxParticles = sparks.burst = 50;
    sparks.duration = 0;  // never ends, so the count stays at 50
    sparks.lifeMin = sparks.lifeMax = 1.0e5f;
    sparks.speedMin = 0.5f;
    sparks.speedMax = 2.0f;
    sparks.drag = 0.01f;
    sparks.gravity = {0, -0.01f, 0};
    sparks.sizeStart = 8;
    sparks.sizeEnd = 2;
    sparks.spinMin = -0.1f;
    sparks.spinMax = 0.1f;
    sparks.colors[1] = {1, 0.5f, 0.2f, 0.8f};
    EffectData effect;
    effect.emitters = {sparks};
    const auto bytes = WriteBmb(effect);
    EffectFileHandle file;
    file.Prepare(bytes.data(), bytes.size(), "bench.bmb");

    auto& runtime = Runtime::Instance();
    // The runtime is a singleton, so it is finalized first to start from a fresh state whatever
    // ran before.
    runtime.StaticFinalize();
    runtime.StaticInitialize();
    VertexRing ring;
    ring.CreateBuffers(0x400000, 2);
    NullRenderer renderer;
    // The runtime is handed the addresses of two locals, so it is finalized again before they go
    // out of scope.
    runtime.SetVertexRing(&ring);
    runtime.SetRenderer(&renderer);

    std::vector<Instance*> live;
    for (int i = 0; i < 200; ++i) {
        live.push_back(runtime.factory().Create(file));
        live.back()->SetRootMatrix(kovolib::MatrixTranslation(static_cast<float>(i % 20) * 30 - 300,
                                                              static_cast<float>(i / 20) * 30 - 150, 0));
    }
    DrawInfo camera;
    camera.view = kovolib::MatrixLookAtLH({0, 0, -1000}, {0, 0, 0}, {0, 1, 0});
    // Derived from the view set just above; a changed view needs its inverse computed again.
    kovolib::MatrixInverse(&camera.inverseView, camera.view);
    camera.projection = kovolib::MatrixPerspectiveFovLH(0.7f, 4.0f / 3.0f, 1, 5000);
    const UpdateInfo step;

    for (auto _ : state) {
        for (Instance* fx : live) fx->Update(step);
        // Rewound once a frame, before the first effect writes. Each effect then fills its
        // vertices between Lock and Unlock, and its render pass follows the unlock.
        ring.Rewind();
        for (Instance* fx : live) {
            ring.Lock();
            fx->VertexPass(camera);
            ring.Unlock();
            fx->RenderPass(camera);
        }
    }
    state.SetItemsProcessed(state.iterations() * 200 * 50);
    state.counters["vertices/frame"] = static_cast<double>(renderer.vertices) / static_cast<double>(state.iterations());
    state.counters["dropped"] = ring.droppedVertices();
    // Instances go back to the factory that made them while the runtime is still initialized.
    for (Instance* fx : live) runtime.factory().Destroy(fx);
    runtime.StaticFinalize();
}
BENCHMARK(BM_EffectsUpdateAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
