#pragma once
// What the full-screen passes share: the graphics device and the renderer they work for (RenderPassHost), the
// effect with its "TShader" technique and the "Mat" matrix of its screen quad, the quad over the whole back
// buffer, whether the effect loaded, and drawing the quad through the effect. A pass that needs more keeps
// the rest itself; one that needs less leaves these members empty.
#include <memory>

#include "engine/base/MemoryManager.h"
#include "engine/render/Effect.h"
#include "engine/render/Model.h"

namespace kovolib {

class GraphicsDevice;
class RenderPassHost;

class RenderPass : public GraphicsHeapAllocated {
public:
    virtual ~RenderPass() = default;
    RenderPass(const RenderPass&) = delete;
    RenderPass& operator=(const RenderPass&) = delete;

    // The effect and its technique were loaded: without them the pass stays off. Passes with other effects
    // answer for those.
    virtual bool IsLoaded() const { return effect_ && technique_ != kNoHandle; }

protected:
    RenderPass() = default;

    // Keeps the device wrapper and the host the pass draws for.
    void Attach(GraphicsDevice* device, RenderPassHost* host) {
        device_ = device;
        host_ = host;
    }
    // The quad centred on the origin with the back buffer's size (0 x 0 without a device wrapper), texture
    // coordinates 0..1; null when the graphics heap has no room.
    void MakeScreenQuad();
    // Loads the effect from the shader archive (LoadPassEffect reports a failure), looks up the "TShader"
    // technique and the "Mat" parameter and selects the technique. False when the effect did not load.
    bool LoadEffect(const char* path, const char* name, const char* missingText);
    // The screen quad through pass 0 of the effect, with the 2D world at the origin in "Mat"; nothing while
    // the effect or its technique is missing.
    void DrawQuad();

    std::unique_ptr<Effect> effect_;
    EffectHandle technique_ = kNoHandle;
    EffectHandle matHandle_ = kNoHandle;
    GraphicsDevice* device_ = nullptr;
    RenderPassHost* host_ = nullptr;
    std::unique_ptr<Model2D> quad_;
};

}  // namespace kovolib
