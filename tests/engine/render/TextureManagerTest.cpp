// Texture ids, shared entries, palettes and the unregistered textures, on an offscreen device.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/base/ReportError.h"
#include "engine/render/LoadingScreen.h"
#include "platform/FileIO.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace kovolib;
using rendertest::Bytes;
using rendertest::SolidBmp;

namespace {

// An 8-bit picture: index 0 (transparent) on the left column, index 1 elsewhere, palette red, green.
Bytes PaletteBmp() {
    // Row by row, so both rows read 0, 1 and index 0 fills the left column.
    const uint8_t indices[4] = {0, 1, 0, 1};
    // The colours go in as red, green, blue triplets: entry 0 is 255, 0, 0 and entry 1 is 0, 255,
    // 0. LoadPalette hands the same entries back as four bytes each, blue first.
    return WriteBmp8(indices, 2, 2, {255, 0, 0, 0, 255, 0});
}

// Each test gets a started renderer whose pictures are named without a folder here and loaded as
// "data/...". The sizes and colours are chosen so that the tests can tell the files apart.
class TextureManagerTest : public rendertest::RenderFixture {
protected:
    // broken.bmp has the right two signature bytes and nothing usable after them, so it is found
    // but fails in decoding, unlike missing.bmp, which is not there at all.
    void SetUp() override {
        Start({{"red.bmp", SolidBmp(0xFFFF0000)},
               {"blue.bmp", SolidBmp(0xFF0000FF, 8, 2)},
               {"pal.bmp", PaletteBmp()},
               {"broken.bmp", Bytes{'B', 'M', 1, 2}}},
              false, false);
    }
    // Asks the device itself what is bound, so a test sees the effect of a bind and not the
    // manager's own record of it.
    platform::Texture* Stage0() { return gl()->GetTexture(0); }
    // Collects reports over the whole test; a check for "no reports" after an expected error needs
    // Clear() first.
    ErrorCapture errors_;
};

// Follows the id counter through one run: red 2, red with palette number 1 gets 3, the two
// failures use up 4 and 5, blue gets 6, and red loaded anew gets 7.
TEST_F(TextureManagerTest, IdsCountFromTwoAndEveryHolderOfAKeySharesOneTexture) {
    EXPECT_EQ(textures().lastId(), 1);
    const TEX_ID red = textures().Load("data/red.bmp");
    EXPECT_EQ(red, 2);
    EXPECT_EQ(textures().Load("data/red.bmp"), red);
    EXPECT_EQ(textures().References(red), 2);
    // The palette number is part of the key, so the same path under number 1 is a separate entry
    // with its own texture.
    const TEX_ID redPalette1 = textures().Load("data/red.bmp", nullptr, 1);
    EXPECT_EQ(redPalette1, 3);
    ASSERT_NE(textures().GetTexture(red), nullptr);
    EXPECT_NE(textures().GetTexture(red), textures().GetTexture(redPalette1));
    EXPECT_EQ(textures().GetTexture(red)->width(), 4);

    // A failed load takes an id all the same, so the next success skips it.
    EXPECT_EQ(textures().Load("data/missing.bmp"), kFailedTexture);
    EXPECT_TRUE(errors_.Contains("Texture Read Error::data/missing.bmp"));
    EXPECT_EQ(textures().Load("data/broken.bmp"), kFailedTexture);
    EXPECT_EQ(textures().Load("data/blue.bmp"), 6);

    // Releasing one holder leaves the texture to the other; the last release forgets the key.
    EXPECT_TRUE(textures().Release(red));
    EXPECT_NE(textures().GetTexture(red), nullptr);
    EXPECT_TRUE(textures().Release(red));
    EXPECT_EQ(textures().GetTexture(red), nullptr);
    // Two loads were matched by two releases; a third is refused with false, as is releasing the
    // empty id.
    EXPECT_FALSE(textures().Release(red));
    EXPECT_FALSE(textures().Release(kEmptyTexture));
    // The old id 2 is free by now but is not handed out again while the counter runs on.
    EXPECT_EQ(textures().Load("data/red.bmp"), 7);

    // Three textures are still held here. ReleaseAll drops them whatever their counts and sets the
    // counter back, so ids handed out earlier must not be used after it.
    textures().ReleaseAll();
    EXPECT_EQ(textures().lastId(), 1);
    EXPECT_EQ(textures().TextureCount(), 1u);
    EXPECT_EQ(textures().Load("data/red.bmp"), 2);
}

TEST_F(TextureManagerTest, SetTexBindsClearsAndReportsUnknownIds) {
    const TEX_ID blue = textures().Load("data/blue.bmp");
    textures().SetTex(blue);
    EXPECT_EQ(Stage0(), textures().GetTexture(blue));
    // The empty id is a valid request to unbind, so it brings no report.
    textures().SetTex(kEmptyTexture);
    EXPECT_EQ(Stage0(), nullptr);
    EXPECT_TRUE(errors_.reports().empty());
    // Blue is bound first so that the check after the unknown id can show that a refused call
    // leaves the binding as it was.
    textures().SetTex(blue);
    textures().SetTex(99);
    EXPECT_TRUE(errors_.Contains("TextureManager::SetTex Error::Not Found TEX_ID 99"));
    EXPECT_EQ(Stage0(), textures().GetTexture(blue));
    textures().SetTex(kFailedTexture);
    EXPECT_TRUE(errors_.Contains("TextureManager::SetTex Error::Not Found TEX_ID -1"));
}

TEST_F(TextureManagerTest, UploadedPixelsAreTheDecodedPicture) {
    const TEX_ID pal = textures().Load("data/pal.bmp");
    // The target has the picture's own size and the copy is point sampled, so each texel arrives
    // unblended and can be compared exactly.
    auto target = gl()->CreateTexture(2, 2, platform::TextureFormat::A8R8G8B8, true);
    ASSERT_TRUE(
        gl()->StretchRect(textures().GetTexture(pal), nullptr, target.get(), nullptr, platform::TFilter::Point));
    uint32_t pixels[4] = {};
    ASSERT_TRUE(gl()->ReadPixels(target.get(), 0, 0, 2, 2, pixels));
    EXPECT_EQ(pixels[0], 0x00000000u);  // index 0: transparent
    EXPECT_EQ(pixels[1], 0xFF00FF00u);
    EXPECT_EQ(pixels[3], 0xFF00FF00u);
    // A replacement palette recolours everything but index 0.
    std::vector<uint8_t> palette(1024, 0);
    // Entries are four bytes long, so entry 1 starts at byte 4 and its first byte is blue: index 1
    // turns from green to 0xFF0000FF.
    palette[4 + 0] = 0xFF;  // entry 1: blue, green, red, unused
    const TEX_ID recoloured = textures().Load("data/pal.bmp", palette.data(), 1);
    ASSERT_TRUE(
        gl()->StretchRect(textures().GetTexture(recoloured), nullptr, target.get(), nullptr, platform::TFilter::Point));
    ASSERT_TRUE(gl()->ReadPixels(target.get(), 0, 0, 2, 2, pixels));
    EXPECT_EQ(pixels[1], 0xFF0000FFu);
    EXPECT_EQ(pixels[0], 0x00000000u);
}

TEST_F(TextureManagerTest, SharedEntriesAreCountedAndFreedWithTheLastReference) {
    SharedTextureRef a, b;
    ASSERT_TRUE(textures().LoadShared("data/red.bmp", &a, true));
    ASSERT_TRUE(textures().LoadShared("data/red.bmp", &b, true));
    EXPECT_EQ(a, b);
    // This pointer is read again after both releases, so the test relies on the entry staying in
    // place once its texture is freed.
    const SharedTexture* entry = textures().GetShared(a);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->references, 2);
    ASSERT_NE(textures().GetSharedTexture(a), nullptr);
    textures().ReleaseShared(&a);
    EXPECT_FALSE(a) << "the holder's reference is cleared";
    EXPECT_NE(entry->texture, nullptr);
    textures().ReleaseShared(&a);  // the same holder again: nothing
    EXPECT_EQ(entry->references, 1);
    textures().ReleaseShared(&b);
    EXPECT_EQ(entry->texture, nullptr);
    // A third load decodes again.
    SharedTextureRef c;
    ASSERT_TRUE(textures().LoadShared("data/red.bmp", &c, true));
    ASSERT_NE(textures().GetSharedTexture(c), nullptr);
    // The count starts afresh at 1 and does not carry on from the earlier holders.
    EXPECT_EQ(textures().GetShared(c)->references, 1);

    // A recognisable value, so that any write by the failing load would show.
    SharedTextureRef missing{7, 7};
    EXPECT_FALSE(textures().LoadShared("data/none.bmp", &missing, false));
    EXPECT_EQ(missing, (SharedTextureRef{7, 7})) << "the holder's reference is left unwritten";
    EXPECT_TRUE(errors_.reports().empty());
    missing = SharedTextureRef{};
    // The last argument decides whether a failure is reported: the same missing file was silent
    // with false and is reported with true.
    EXPECT_FALSE(textures().LoadShared("data/none.bmp", &missing, true));
    EXPECT_TRUE(errors_.Contains("Texture Read Error::data/none.bmp"));
    textures().ReleaseShared(&c);
}

// A scene-owned entry keeps its texture and its count of 1 when the scene's holder lets go;
// ReleaseAll is what removes it. An entry with an ordinary holder survives ReleaseAll.
TEST_F(TextureManagerTest, SceneOwnedEntriesLiveUntilReleaseAllAndHeldOnesOutliveIt) {
    SharedTextureRef scene, kept;
    ASSERT_TRUE(textures().LoadShared("data/red.bmp", &scene, true));
    ASSERT_TRUE(textures().LoadShared("data/blue.bmp", &kept, true));
    textures().MarkSceneOwned(scene);
    const SharedTextureRef sceneRef = scene;
    const SharedTexture* sceneEntry = textures().GetShared(scene);
    textures().ReleaseSceneShared(&scene);
    EXPECT_EQ(sceneEntry->references, 1);
    EXPECT_NE(sceneEntry->texture, nullptr);

    textures().ReleaseAll();
    EXPECT_EQ(textures().FindShared("data/red.bmp"), nullptr);
    EXPECT_EQ(textures().FindShared("data/blue.bmp"), textures().GetShared(kept));
    EXPECT_NE(textures().GetSharedTexture(kept), nullptr);
    // A reference kept past ReleaseAll is recognised as stale and ignored.
    SharedTextureRef stale = sceneRef;
    // The entry is gone, so the call only writes a line to the log.
    textures().ReleaseSceneShared(&stale);
    EXPECT_NE(Log().find("TextureManager::ReleaseSceneShared Error::the entry is no longer held"), std::string::npos);
    textures().ReleaseShared(&kept);
}

// A reference is a slot with a generation. The slot is reused, so the generation alone tells an
// old reference from the new holder's.
TEST_F(TextureManagerTest, AStaleReferenceIsRefusedEvenWhenANewEntryTookItsSlot) {
    SharedTextureRef old;
    ASSERT_TRUE(textures().LoadShared("data/red.bmp", &old, true));
    textures().MarkSceneOwned(old);
    const SharedTextureRef stale = old;
    textures().ReleaseSceneShared(&old);
    textures().ReleaseAll();  // the entry goes, and its slot is free
    SharedTextureRef fresh;
    ASSERT_TRUE(textures().LoadShared("data/blue.bmp", &fresh, true));
    // The checks below prove nothing unless both references name the same slot, so the test stops
    // here if they do not.
    ASSERT_EQ(fresh.slot, stale.slot) << "the new entry takes the freed slot";
    EXPECT_NE(fresh.generation, stale.generation);

    // The stale reference neither reaches the new entry's texture nor gives back the new holder's reference.
    EXPECT_EQ(textures().GetSharedTexture(stale), nullptr);
    EXPECT_EQ(textures().GetShared(stale), nullptr);
    textures().SetTexEntry(stale);
    EXPECT_EQ(gl()->GetTexture(0), nullptr);
    // Must not mark the new entry that now sits in this slot; its sceneOwned is checked to be 0
    // below.
    textures().MarkSceneOwned(stale);
    // ReleaseShared takes the holder's reference by pointer, so it gets a copy. Had it accepted
    // the stale reference, the count would drop from 1 to 0 and the new holder would lose its
    // texture.
    SharedTextureRef copy = stale;
    textures().ReleaseShared(&copy);
    EXPECT_NE(Log().find("TextureManager::ReleaseShared Error::the entry is no longer held"), std::string::npos);
    EXPECT_EQ(textures().GetShared(fresh)->references, 1);
    EXPECT_EQ(textures().GetShared(fresh)->sceneOwned, 0);
    EXPECT_NE(textures().GetSharedTexture(fresh), nullptr);
    textures().SetTexEntry(fresh);
    EXPECT_EQ(gl()->GetTexture(0), textures().GetSharedTexture(fresh));
    textures().ReleaseShared(&fresh);
}

TEST_F(TextureManagerTest, PalettesComeOnlyFromPalettisedFiles) {
    std::unique_ptr<uint8_t[]> palette;
    textures().LoadPalette("data/pal.bmp", &palette);
    ASSERT_NE(palette, nullptr);
    // Byte 5 is the green of entry 1, and byte 2 on the next line is the red of entry 0.
    EXPECT_EQ(palette[4 * 1 + 1], 0xFF);  // entry 1 as stored: blue, green, red, 0
    EXPECT_EQ(palette[4 * 0 + 2], 0xFF);
    EXPECT_TRUE(errors_.reports().empty());
    // A true-colour file has no palette: an error, not 256 black entries.
    textures().LoadPalette("data/red.bmp", &palette);
    EXPECT_EQ(palette, nullptr);
    EXPECT_TRUE(errors_.Contains("Palette Read Error::data/red.bmp"));
    textures().LoadPalette("data/none.bmp", &palette);
    EXPECT_TRUE(errors_.Contains("Palette Read Error::data/none.bmp"));
    errors_.Clear();
    // An empty name counts as "no palette wanted" and is not an error.
    textures().LoadPalette("", &palette);
    EXPECT_TRUE(errors_.reports().empty());
}

// These textures get no id and no shared entry; the caller's unique_ptr owns them.
TEST_F(TextureManagerTest, UnregisteredTexturesFromDiskAndFromBytes) {
    testsupport::TempDir dir;
    ASSERT_TRUE(platform::WriteFileAtomic(dir.File("thumb.bmp"), SolidBmp(0xFF102030, 20, 15)));
    std::unique_ptr<platform::Texture> thumb;
    ASSERT_TRUE(textures().LoadFileTexture(dir.File("thumb.bmp"), &thumb));
    EXPECT_EQ(thumb->width(), 20);
    EXPECT_EQ(thumb->height(), 15);
    textures().SetTexture(thumb.get());
    EXPECT_EQ(Stage0(), thumb.get());
    // Unbound before it is released, so the device is not left with a freed texture on stage 0.
    textures().SetTexture(nullptr);
    textures().ReleaseTexture(&thumb);
    EXPECT_EQ(thumb, nullptr);
    // A missing file gives false and an empty pointer here, without a report.
    EXPECT_FALSE(textures().LoadFileTexture(dir.File("none.bmp"), &thumb));
    EXPECT_EQ(thumb, nullptr);
    EXPECT_TRUE(errors_.reports().empty());

    const uint8_t glyphs[6] = {0, 64, 128, 255, 1, 2};
    std::unique_ptr<platform::Texture> alpha;
    ASSERT_TRUE(textures().CreateAlphaTexture(glyphs, 3, 2, &alpha));
    EXPECT_EQ(alpha->format(), platform::TextureFormat::A8);
    EXPECT_EQ(alpha->width(), 3);
    // A zero width is refused, and the texture left in the pointer by the call before is dropped.
    EXPECT_FALSE(textures().CreateAlphaTexture(glyphs, 0, 2, &alpha));
    EXPECT_EQ(alpha, nullptr);
}

TEST_F(TextureManagerTest, TextureCreationWaitsForTheLoadingLock) {
    // Atomic because both threads use them.
    std::atomic<bool> locked{false}, released{false};
    std::thread holder([&] {
        LoadingScreen::Lock();
        locked = true;
        // Long enough for the main thread to reach Load while the lock is still held.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        // Set before the unlock, so a load that really waited is bound to see it true.
        released = true;
        LoadingScreen::Unlock();
    });
    while (!locked) std::this_thread::yield();
    const TEX_ID id = textures().Load("data/red.bmp");
    // A check that does not stop the test, since returning before join() would destroy a running
    // thread and end the program.
    EXPECT_TRUE(released) << "the texture was made while the lock was held";
    holder.join();
    EXPECT_EQ(id, 2);
}

}  // namespace
