#include "engine/render/RenderFontDevice.h"

#include <cstddef>
#include <cstring>

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/text/FontManager.h"
#include "platform/GlyphFont.h"
#include "platform/RenderDevice.h"

namespace kovolib {

// The text quad goes to the device as a 2D quad as it stands.
static_assert(sizeof(FontVertex) == sizeof(Vertex2D));
static_assert(offsetof(FontVertex, x) == offsetof(Vertex2D, x) && offsetof(FontVertex, y) == offsetof(Vertex2D, y) &&
              offsetof(FontVertex, z) == offsetof(Vertex2D, z) &&
              offsetof(FontVertex, colour) == offsetof(Vertex2D, color) &&
              offsetof(FontVertex, u) == offsetof(Vertex2D, u) && offsetof(FontVertex, v) == offsetof(Vertex2D, v));

RenderFontDevice& RenderFontDevice::Instance() {
    static RenderFontDevice device;
    return device;
}

RenderFontDevice::~RenderFontDevice() {
    // Shutdown ran while the device existed; a page still held here belongs to a device that may be gone, so
    // it is let go without touching the device.
    for (auto& [handle, texture] : textures_) (void)texture.release();
}

void RenderFontDevice::Install() { FontDevice::Install(&Instance()); }

void RenderFontDevice::Shutdown() {
    RenderFontDevice& self = Instance();
    // The texts give their pages back while this device is still the one installed.
    FontManager::Instance().ReleaseAll();
    for (auto& [handle, texture] : self.textures_) TextureManager::Instance().ReleaseTexture(&texture);
    self.textures_.clear();
    self.bound_ = nullptr;
    if (&FontDevice::Current() == &self) FontDevice::Install(nullptr);
    platform::GlyphFace::Shutdown();
}

size_t RenderFontDevice::LiveTextures() { return Instance().textures_.size(); }

FontDevice::Texture RenderFontDevice::CreateAlphaTexture(const uint8_t* bytes, int32_t width, int32_t height) {
    std::unique_ptr<platform::Texture> texture;
    if (!TextureManager::Instance().CreateAlphaTexture(bytes, width, height, &texture)) return nullptr;
    // Handles are serial numbers, never reused, so a text that outlived a shutdown cannot reach a page
    // made afterwards at the same address.
    Texture handle = reinterpret_cast<Texture>(++lastHandle_);
    textures_[handle] = std::move(texture);
    return handle;
}

void RenderFontDevice::ReleaseTexture(Texture texture) {
    // A page this device does not hold (one freed by an earlier shutdown) is left alone.
    const auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    if (bound_ == it->second.get()) bound_ = nullptr;
    TextureManager::Instance().ReleaseTexture(&it->second);
    textures_.erase(it);
}

void RenderFontDevice::BeginText(Texture texture) {
    const auto it = textures_.find(texture);
    bound_ = it == textures_.end() ? nullptr : it->second.get();
    if (!bound_) return;
    if (platform::RenderDevice* d = RenderManager::Instance().GetDevice()) {
        d->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::SelectArg2);
        d->SetTextureStageState(0, platform::TSS::AlphaOp, platform::TOP::SelectArg1);
    }
    TextureManager::Instance().SetTexture(bound_);
}

void RenderFontDevice::DrawQuad(const FontVertex (&vertices)[4], const Matrix& world) {
    // Without its page the quad would draw as a solid block.
    if (!bound_) return;
    std::memcpy(quad_.GetVertices(), vertices, sizeof(vertices));
    RenderManager& renderer = RenderManager::Instance();
    renderer.SetWorld2D(world);
    renderer.DrawModel(&quad_);
}

void RenderFontDevice::EndText() {
    if (!bound_) return;
    bound_ = nullptr;
    if (platform::RenderDevice* d = RenderManager::Instance().GetDevice()) {
        d->SetTextureStageState(0, platform::TSS::ColorOp, platform::TOP::SelectArg1);
        d->SetTextureStageState(0, platform::TSS::AlphaOp, platform::TOP::Modulate);
    }
}

}  // namespace kovolib
