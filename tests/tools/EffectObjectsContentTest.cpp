// The data tool's pictures and meshes of the effects that are scene objects: every image decodes at its size and
// differs from the one before it, and every effect mesh comes with a readable companion of its frame count and
// a texture beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ArchiveManager.h"
#include "engine/assets/Image.h"
#include "engine/assets/ImageLoader.h"
#include "engine/assets/SxFile.h"
#include "game/data/EffectId.h"
#include "tests/support/GeneratedTree.h"
#include "tools/DataTree.h"

namespace {

// Mounts a freshly built game.dat from memory around each test, so nothing is written to disk and
// lookups go through the same archive manager as the game's. SetUp fills the archive's slot 0 and
// TearDown empties it again.
class EffectObjectsContent : public ::testing::Test {
protected:
    void SetUp() override {
        const datatool::DataTree& tree = testsupport::GeneratedTree();
        bytes_ = tree.archives().at("data/game.dat").Build();
        auto& archives = kovolib::ArchiveManager::Instance();
        // Clears whatever an earlier test in this process left mounted, which could otherwise
        // answer the lookups.
        archives.ReleaseAll();
        ASSERT_TRUE(archives.LoadFromMemory("data/game.dat", 0, bytes_.data(), bytes_.size()));
    }
    void TearDown() override { kovolib::ArchiveManager::Instance().ReleaseAll(); }

    // The decoded pixels of an image entry, empty when it is missing or does not decode at the size.
    std::vector<uint8_t> Pixels(const std::string& path, int side) {
        kovolib::ImageLoader loader;
        kovolib::ImagePtr image(loader.Load(path));
        if (!image || !image->pixels || image->width != side || image->height != side) return {};
        // Copied out because the image is released on return; four bytes a pixel, so a side of 128
        // gives 65536 bytes.
        return std::vector<uint8_t>(image->pixels, image->pixels + static_cast<size_t>(side) * side * 4);
    }
    const uint8_t* Entry(const std::string& path, int32_t* size) {
        return kovolib::ArchiveManager::Instance().GetFile(path, size);
    }

    // The mounted archive's bytes, kept as a member so that they outlive the mount: TearDown
    // releases the archives before the fixture is destroyed.
    std::vector<uint8_t> bytes_;
};

TEST_F(EffectObjectsContent, TheSlashAndCutImagesDecodeAndEachFrameMoves) {
    struct Sequence {
        std::vector<std::string> paths;
        int side;
    } sequences[2];
    for (int f = 0; f < palvo::kDashSlashFrames; ++f) sequences[0].paths.push_back(palvo::GetDashSlashImagePath(f));
    sequences[0].side = 128;
    for (int f = 0; f < palvo::kCutStripFrames; ++f) sequences[1].paths.push_back(palvo::GetCutStripImagePaths()[f]);
    sequences[1].side = 64;
    for (const Sequence& s : sequences) {
        // Starts empty for each sequence, so the first frame passes the comparison; after that
        // only neighbouring frames are compared.
        std::vector<uint8_t> previous;
        for (const std::string& path : s.paths) {
            const std::vector<uint8_t> pixels = Pixels(path, s.side);
            ASSERT_FALSE(pixels.empty()) << path;
            EXPECT_NE(pixels, previous) << path;
            previous = pixels;
        }
    }
}

TEST_F(EffectObjectsContent, EveryEffectMeshHasItsCompanionAndTexture) {
    for (int i = 0; i < palvo::kEffectMeshCount; ++i) {
        const std::string path = palvo::GetEffectMeshPath(i);
        int32_t size = 0;
        const uint8_t* mesh = Entry(path, &size);
        ASSERT_NE(mesh, nullptr) << path;
        std::vector<kovolib::SxPartView> parts;
        std::string error;
        ASSERT_TRUE(kovolib::ParseSx(mesh, static_cast<size_t>(size), &parts, &error)) << path << ": " << error;
        // The first part's matrix count stands for the mesh's frame count, and the companion is
        // parsed against it below.
        const uint32_t frames = parts[0].matrixCount;
        EXPECT_GE(frames, 10u) << path;

        // The companion's key is the mesh's path with an "a" appended. This call overwrites size,
        // so the mesh has to be parsed before it.
        const uint8_t* companion = Entry(path + "a", &size);
        ASSERT_NE(companion, nullptr) << path;
        kovolib::SxCompanion c;
        ASSERT_TRUE(kovolib::ParseSxCompanion(companion, static_cast<size_t>(size), frames, &c, &error)) << error;
        EXPECT_EQ(c.words[10], 0u) << path << ": played once";
        EXPECT_EQ(c.frames.back().alphaFactor, 0.0f) << path << ": faded out by its last frame";

        // The texture name is relative to the mesh's folder: for a mesh at x/y/m the prefix is
        // x/y/, and a path without a slash gives an empty prefix, since npos + 1 wraps to 0.
        const std::string texture = path.substr(0, path.rfind('/') + 1) + parts[0].textureName;
        EXPECT_NE(Entry(texture, &size), nullptr) << texture;
    }
}

}  // namespace
