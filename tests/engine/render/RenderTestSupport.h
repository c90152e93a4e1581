#pragma once
// The shared stage (an offscreen game window with the graphics device, the texture manager and the renderer on
// it) with an archive built in memory, as a fixture for the renderer's tests. Everything is shut down in the
// program's order.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/assets/BmpFile.h"
#include "engine/assets/SxFile.h"
#include "engine/base/Math.h"
#include "engine/base/SystemLog.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "platform/RenderDevice.h"
#include "tests/stage/Stage.h"

namespace rendertest {

using Bytes = std::vector<uint8_t>;
using Files = std::vector<std::pair<std::string, Bytes>>;

// A width x height BMP of one colour (0xAARRGGBB), 32 bits so the alpha stays.
inline Bytes SolidBmp(uint32_t argb, int width = 4, int height = 4) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < width * height; ++i)
        rgba.insert(rgba.end(), {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)});
    return kovolib::WriteBmp32(rgba.data(), width, height);
}

// A square of half size h around (x, y) at file depth z, facing the default camera (which looks along +z from
// z = -500; the file's z is mirrored: -z in the world), without normals or colours (fully lit, neutral tint),
// with uv 0..1, the texture (none when null) and one identity matrix per frame.
inline kovolib::SxPartData Square(float x, float y, float z, float h, const char* texture, int frames = 1) {
    kovolib::SxPartData part;
    const kovolib::Vec3 c[4] = {{x - h, y + h, z}, {x + h, y + h, z}, {x + h, y - h, z}, {x - h, y - h, z}};
    const kovolib::Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k : {0, 1, 2, 0, 2, 3}) {
        part.positions.push_back(c[k]);
        part.texCoords.push_back(uv[k]);
    }
    if (texture) {
        part.hasMaterial = true;
        part.hasTexture = true;
        part.textureName = texture;
    }
    part.matrices.assign(static_cast<size_t>(frames), kovolib::Matrix::Identity());
    return part;
}

inline std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", v);
    return text;
}

// Each channel within tolerance.
inline ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 3) {
    for (int shift : {24, 16, 8, 0}) {
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (a - e > tolerance || e - a > tolerance)
            return ::testing::AssertionFailure() << Hex(actual) << " is not near " << Hex(expected);
    }
    return ::testing::AssertionSuccess();
}

class RenderFixture : public ::testing::Test {
protected:
    // Mounts the files as "data/game.dat" (entries below "data/") with the basic effect, starts the device
    // (800 x 600), the texture manager and, with initialize, the renderer.
    void Start(Files files, bool withEffect = true, bool initialize = true) {
        kovolib::SystemLog::Release();
        Mount(std::move(files), withEffect);
        std::string error;
        ASSERT_TRUE(stage_.OpenDevice("render test", &error)) << error;
        if (initialize) {
            ASSERT_TRUE(stage_.StartRenderer(&error)) << error;
        } else {
            stage_.StartTextures();
        }
    }
    void Mount(Files files, bool withEffect) {
        kovolib::ArchiveManager::Instance().ReleaseAll();
        kovolib::ArchiveWriter writer;
        writer.Add("version.txt", Bytes{'1'});  // an archive holds at least one entry
        if (withEffect) writer.Add(stage::kBasicEffectEntry, stage::BasicEffectFile());
        for (auto& [name, bytes] : files) writer.Add(name, std::move(bytes));
        ASSERT_TRUE(stage_.Mount("data/game.dat", 0, writer));
    }
    // Scene end, effects, renderer, textures, archives: the program's own order.
    void TearDown() override { stage_.Close(); }

    kovolib::RenderManager& renderer() { return kovolib::RenderManager::Instance(); }
    kovolib::TextureManager& textures() { return kovolib::TextureManager::Instance(); }
    platform::RenderDevice* gl() { return device_.GetDevice(); }
    uint32_t Pixel(int x, int y) {
        uint32_t p = 0;
        EXPECT_TRUE(gl()->ReadPixels(gl()->BackBuffer(), x, y, 1, 1, &p));
        return p;
    }
    std::string Log() { return kovolib::SystemLog::Instance().Text(); }

    stage::Stage stage_;
    kovolib::GraphicsDevice& device_ = stage_.device();
};

}  // namespace rendertest
