#pragma once
// The game's single owner of the particle runtime: it starts the runtime on the device, gives it memory, the
// vertex ring and the three name registries, keeps the camera matrices effects are drawn with, brackets every
// batch of effect drawing, relays device loss and reset, and makes and destroys effects from effect files that
// are loaded and shared by name together with the textures, models and child files they list.
//
// Made by EffectPlayer::Initialize (during the renderer's start-up) and released by EffectPlayer::Shutdown.
// Cameras push their matrices here; owners of effects outside the player's lists draw them with BeginDraw (or
// BeginDrawOrtho), DrawEffect, EndDraw and destroy them with DestroyEffect.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "effects/BMEffect.h"
#include "effects/BMObject.h"
#include "effects/BMRenderer.h"
#include "effects/BMResources.h"
#include "effects/kit/KitTypes.h"
#include "effects/kit/NameRegistry.h"
#include "effects/kit/VertexRing.h"
#include "engine/base/Math.h"

namespace platform {
class RenderDevice;
}

namespace kovolib {

class BMManager final : public BMObject {
public:
    // Vertex memory for effect geometry, split into this many buffers.
    static constexpr int32_t kVertexBytes = 0x400000;
    static constexpr uint32_t kVertexBufferCount = 2;
    // Deepest chain of child files loaded for one effect file; a child deeper down is left out like one that
    // closes a cycle. The runtime plays children only a few levels deep, so this only keeps a hostile chain
    // from exhausting the stack.
    static constexpr size_t kMaxLoadDepth = 16;

    // Starts the runtime on the device (null: the runtime runs and nothing reaches a device) with the vertex
    // bytes; the default camera looks from (0, 20, -20) at the origin, right-handed, 40 degrees, 4:3.
    BMManager(platform::RenderDevice* device, int32_t vertexBytes);
    ~BMManager() override;

    // view := m, inverse view := its inverse.
    void SetView(const Matrix& m);
    void SetProjection(const Matrix& m) { projection_ = m; }
    void SetOrthoProjection(const Matrix& m) { ortho_ = m; }

    // Opens a draw batch with the perspective (or orthographic) projection; the first batch after
    // ResetFrameFlag rewinds the vertex ring.
    void BeginDraw();
    void BeginDrawOrtho();
    void DrawEffect(BMEffect* effect);
    // Closes the batch: the device's states as before it, texture stage 0 empty, the built-in pipeline.
    void EndDraw();
    void ResetFrameFlag() { frameFlag_ = false; }
    // The ring's buffers go with the device and come back with its reset (only after a loss).
    void OnLostDevice();
    void OnResetDevice(platform::RenderDevice* device, int32_t vertexBytes);

    // A new effect of the named file (loading the file with what it lists when it is not loaded yet), owned by
    // the caller until DestroyEffect; null, with a log line and nothing left loaded for it, when the file is
    // missing or bad or the runtime makes no instance. A child file that cannot be loaded (missing, bad, too
    // deep, or listing a file that lists it) is left out with a log line: the effect plays without it.
    BMEffect* CreateEffect(effects::kit::NameView name);
    // Destroys the effect and gives back the reference it held on its file; null is ignored.
    void DestroyEffect(BMEffect* effect);

    // Inspection (tests, diagnostics).
    const BMBinary* FindBinary(effects::kit::NameView name) const;
    const BMTexture* FindTexture(effects::kit::NameView name) const;
    const BMModel* FindModel(effects::kit::NameView name) const;
    size_t BinaryCount() const { return binaries_.size(); }
    size_t TextureCount() const { return textures_.size(); }
    size_t ModelCount() const { return models_.size(); }
    const effects::kit::Registries* registries() const { return registries_; }
    const effects::kit::VertexRing& vertexRing() const { return ring_; }
    const effects::kit::DrawInfo& drawInfo() const { return drawInfo_; }
    const BMRenderer& renderer() const { return renderer_; }
    bool frameFlag() const { return frameFlag_; }
    platform::RenderDevice* device() const { return device_; }
    const Matrix& GetView() const { return view_; }
    const Matrix& GetInverseView() const { return inverseView_; }
    const Matrix& GetProjection() const { return projection_; }
    const Matrix& GetOrthoProjection() const { return ortho_; }

private:
    using Name = effects::kit::Name;
    using NameView = effects::kit::NameView;

    void Initialize(int32_t vertexBytes);
    void BeginBatch(const Matrix& projection);

    // The file's object with one more reference, loading it with what it lists when it is new; null when it
    // cannot be loaded (nothing is left loaded for it then).
    BMBinary* LoadBinary(NameView name);
    // A new texture or model object, or null when the name is loaded already (its count is raised instead).
    BMTexture* LoadTexture(NameView name, int32_t kind);
    BMModel* LoadModel(NameView name);
    // Drops one reference of the file; the last unloads it and gives back what it lists.
    void ReleaseBinary(NameView name);
    // Gives back the textures and models the file lists and the child files loaded with it.
    void ReleaseLists(const BMBinary& file);

    effects::kit::VertexRing ring_;
    effects::kit::Registries* registries_ = nullptr;
    effects::kit::DrawInfo drawInfo_;
    BMAllocator allocator_;
    BMRenderer renderer_;
    std::map<Name, BMBinary*, std::less<>> binaries_;
    std::map<Name, BMTexture*, std::less<>> textures_;
    std::map<Name, BMModel*, std::less<>> models_;
    Matrix view_ = Matrix::Identity();
    Matrix inverseView_ = Matrix::Identity();
    Matrix projection_ = Matrix::Identity();
    Matrix ortho_ = Matrix::Identity();
    platform::RenderDevice* device_ = nullptr;
    bool frameFlag_ = false;
    // The files being loaded, outermost first: a child among them would make loading endless.
    std::vector<Name> loading_;
};

}  // namespace kovolib
