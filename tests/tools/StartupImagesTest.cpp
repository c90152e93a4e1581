/*
 * Loads start-up images and the test mesh from the generated archives and examines them without a
 * renderer. The fixture names the archives, and each test makes its own loader and asserts that
 * the pixels exist before reading them. Pixels are four bytes in the order blue, green, red,
 * alpha, so index 3 is the opacity in every check.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/assets/ArchiveManager.h"
#include "engine/assets/ImageLoader.h"
#include "engine/render/SxMesh.h"
#include "tests/tools/GeneratedContentTest.h"
#include "tools/DataTree.h"

namespace {

class GeneratedContent : public toolstest::GeneratedContentTest {
protected:
    GeneratedContent() : GeneratedContentTest({"data/system.dat", "data/game.dat"}) {}
};

TEST_F(GeneratedContent, FadeSheetsAreOpaqueBlackAndWhite) {
    kovolib::ImageLoader loader;
    const kovolib::ImagePtr black(loader.Load("data/system/fade.bmp"));
    const kovolib::ImagePtr white(loader.Load("data/system/fade_white.bmp"));
    ASSERT_TRUE(black && black->pixels && white && white->pixels);
    for (int i = 0; i < black->width * black->height; ++i) {
        // The OR of the three colour bytes is zero only if each of them is zero.
        ASSERT_EQ(black->pixels[4 * i + 0] | black->pixels[4 * i + 1] | black->pixels[4 * i + 2], 0) << i;
        ASSERT_EQ(black->pixels[4 * i + 3], 255) << i;
    }
    // White and opaque both mean 255, so one run over all bytes covers colour and alpha together.
    for (int i = 0; i < white->width * white->height * 4; ++i) ASSERT_EQ(white->pixels[i], 255) << i;
}

TEST_F(GeneratedContent, ShimmerFadesOutTowardsItsRim) {
    kovolib::ImageLoader loader;
    const kovolib::ImagePtr shimmer(loader.Load("data/system/shimmer.bmp"));
    ASSERT_TRUE(shimmer && shimmer->pixels);
    EXPECT_EQ(shimmer->width, 128);
    // The centre must be nearly opaque and the corner fully transparent. A colour byte of 0x80 is
    // the middle value, which the checks treat as neutral.
    EXPECT_GT(Pixel(shimmer.get(), 64, 64)[3], 240);
    EXPECT_EQ(Pixel(shimmer.get(), 0, 0)[3], 0);
    EXPECT_EQ(Pixel(shimmer.get(), 0, 0)[2], 0x80) << "grey outside the rim";
    EXPECT_EQ(Pixel(shimmer.get(), 64, 64)[0], 0x80) << "blue stays neutral";
}

TEST_F(GeneratedContent, TenLoadingIconsWithTransparentBackgrounds) {
    kovolib::ImageLoader loader;
    for (int frame = 0; frame < 10; ++frame) {
        char name[64];
        std::snprintf(name, sizeof(name), "data/game/load/orlen_walk_%03d.bmp", frame);
        const kovolib::ImagePtr icon(loader.Load(name));
        ASSERT_TRUE(icon && icon->pixels) << name;
        EXPECT_EQ(icon->width, 64);
        EXPECT_EQ(icon->height, 64);
        // A point near the corner stands for the background and one in the upper middle for the
        // figure; only these two samples are taken, so moving the figure in its 64 x 64 cell can
        // fail the test.
        EXPECT_EQ(Pixel(icon.get(), 2, 2)[3], 0) << name;
        EXPECT_EQ(Pixel(icon.get(), 32, 15)[3], 255) << name << ": the head is opaque";
    }
}

TEST_F(GeneratedContent, TestMeshLoadsWithItsCompanionAndTextures) {
    std::unique_ptr<kovolib::SxMesh> mesh(new kovolib::SxMesh("data/game/test/cube.sx"));
    ASSERT_TRUE(mesh->IsLoaded());
    EXPECT_EQ(mesh->partCount(), 2);
    EXPECT_EQ(mesh->frameCount(), 8u);
    EXPECT_TRUE(mesh->loop());
    ASSERT_NE(mesh->frames(), nullptr);
    // The part and companion lookups below rely on the mesh having loaded with its frames and its
    // texture, hence the assertions.
    ASSERT_EQ(mesh->textureCount(), 1);

    kovolib::ImageLoader loader;
    const std::string& dir = mesh->directory();
    const std::string partTexture = mesh->part(0).textureName();
    // The first path has to miss: this proves that the cube exercises the fallback to the common
    // folder, which the next load then has to satisfy.
    EXPECT_EQ(loader.Load(kovolib::SxMesh::FirstTexturePath(dir, partTexture)), nullptr);
    const kovolib::ImagePtr common(loader.Load(kovolib::SxMesh::CommonTexturePath(dir, partTexture)));
    EXPECT_TRUE(common && common->pixels) << "the cube's texture is found in the common folder";
    // The companion's texture, unlike the part's, is expected at the first path.
    const kovolib::ImagePtr alt(loader.Load(kovolib::SxMesh::FirstTexturePath(dir, mesh->companionTexture(1))));
    EXPECT_TRUE(alt && alt->pixels);
}

}  // namespace
