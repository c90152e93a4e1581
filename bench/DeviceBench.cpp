/*
 * Times the render device by itself, with no engine code above it. The setup opens a window and a
 * device, fills eight textures, and sets the state, transform and vertex format once. Each
 * iteration then clears, submits 100 or 1000 quads with their textures and reads one pixel back,
 * so the timed part covers the drawing and not just the submission. A failure to open skips the
 * run with its error text.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/RenderDevice.h"
#include "platform/Window.h"

namespace {

// Field order and types must match kFvfXyzDiffuseTex1 (position, diffuse colour, one texture
// coordinate pair), because the device reads the raw bytes with sizeof(Sprite) as stride.
struct Sprite {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

// A frame as the 2D screens draw it: many textured quads of 322 vertices, each its own draw, through the
// standing state, with a texture change every few quads. Run with SDL_VIDEODRIVER=offscreen where there is
// no display.
void BM_DeviceSpriteFrame(benchmark::State& state) {
    std::string error;
    if (!platform::AcquireVideo(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        auto window = platform::Window::Create("bench", 800, 600, true, &error);
        auto device = window ? platform::RenderDevice::Create(window.get(), 800, 600,
                                                              platform::RenderDevice::Renderer::Any, &error)
                             : nullptr;
        if (!device) {
            state.SkipWithError(error.c_str());
            platform::ReleaseVideo();
            return;
        }
        std::vector<std::unique_ptr<platform::Texture>> textures;
        std::vector<uint32_t> pixels(64 * 64, 0x80FFFFFF);
        for (int i = 0; i < 8; ++i) {
            textures.push_back(device->CreateTexture(64, 64, platform::TextureFormat::A8R8G8B8, false));
            textures.back()->Update(0, 0, 64, 64, pixels.data(), 64 * 4);
        }
        device->ApplyStandingState();
        // Scales 800 x 600 units centred on the origin to the -1..1 range: x = -380 becomes -0.95.
        const float ortho[16] = {2.0f / 800, 0, 0, 0, 0, 2.0f / 600, 0, 0, 0, 0, 0.001f, 0, 0, 0, 0, 1};
        device->SetTransform(platform::RenderDevice::TransformType::World, ortho);
        device->SetFVF(platform::kFvfXyzDiffuseTex1);
        const int count = static_cast<int>(state.range(0));
        for (auto _ : state) {
            device->Clear(platform::kClearTarget | platform::kClearZBuffer, 0xFF000000, 1.0f, 0);
            for (int i = 0; i < count; ++i) {
                // A grid of 25 columns and 20 rows holds 500 places, so with 1000 quads number 500
                // lands on number 0 again.
                const float x = static_cast<float>(i % 25) * 30.0f - 380.0f;
                const float y = static_cast<float>(i / 25 % 20) * 28.0f - 280.0f;
                const Sprite quad[4] = {{x, y + 24, 0, 0xFFFFFFFF, 0, 0}, {x + 24, y + 24, 0, 0xFFFFFFFF, 1, 0},
                                        {x, y, 0, 0xFFFFFFFF, 0, 1},      {x + 24, y, 0, 0xFFFFFFFF, 1, 1}};
                device->SetTexture(0, textures[static_cast<size_t>(i / 4 % 8)].get());
                device->DrawPrimitiveUP(platform::PrimitiveType::TriangleStrip, 2, quad, sizeof(Sprite));
            }
            uint32_t pixel = 0;  // waits for the frame to be drawn
            device->ReadPixels(device->BackBuffer(), 0, 0, 1, 1, &pixel);
            benchmark::DoNotOptimize(pixel);
        }
        state.SetItemsProcessed(state.iterations() * count);
        textures.clear();
    }
    platform::ReleaseVideo();
}
BENCHMARK(BM_DeviceSpriteFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
