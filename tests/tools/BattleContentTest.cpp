// The battle's interface pictures, spell cards and stages the data tool writes: every name the battle loads is
// there and decodes, and each stage's environment file reads whole, with values of its own.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/assets/ArchiveManager.h"
#include "engine/assets/ImageLoader.h"
#include "game/data/BgEnvFile.h"
#include "tests/game/data/DataTestSupport.h"
#include "tests/support/GeneratedTree.h"
#include "tools/DataTree.h"

namespace {

// Mounts the generated archives once for the whole suite, since building them is slow and the
// tests only read. The archive manager is a singleton, so both setup and teardown empty it.
class BattleContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const datatool::DataTree& tree = testsupport::GeneratedTree();
        auto& archives = kovolib::ArchiveManager::Instance();
        archives.ReleaseAll();
        int slot = 0;
        for (const auto& [path, writer] : tree.archives()) {
            // Empty archives have nothing to mount. The places' archives are left out here because
            // they go in merged, after the loop.
            if (writer.count() == 0 || datatest::IsPlaceArchive(path)) continue;
            // Keeps the place slot free: the counter goes from the slot before it straight to the
            // one after.
            if (slot == datatest::kPlaceArchiveSlot) ++slot;
            // The images are kept until teardown. Growing the outer vector moves the inner ones
            // without moving their data, so pointers to earlier images stay valid.
            bytes().push_back(writer.Build());
            ASSERT_TRUE(archives.LoadFromMemory(path, slot++, bytes().back().data(), bytes().back().size())) << path;
        }
        // The places' archives together in the field's slot.
        bytes().push_back(datatest::MergedPlaceArchives(tree).Build());
        ASSERT_TRUE(archives.LoadFromMemory("data/field/places.dat", datatest::kPlaceArchiveSlot, bytes().back().data(),
                                            bytes().back().size()));
    }
    static void TearDownTestSuite() {
        kovolib::ArchiveManager::Instance().ReleaseAll();
        bytes().clear();
    }
    // A static inside a function is built on first use and needs no definition outside the class.
    static std::vector<std::vector<uint8_t>>& bytes() {
        static std::vector<std::vector<uint8_t>> b;
        return b;
    }
    // Checks only that the entry exists and is not empty; its contents are not parsed.
    static bool Has(const std::string& name) {
        int32_t size = 0;
        return kovolib::ArchiveManager::Instance().GetFile(name, &size) != nullptr && size > 0;
    }
    // Goes through the whole image loader, so a picture that is present but damaged fails too.
    static bool Decodes(const std::string& name) {
        kovolib::ImageLoader loader;
        const kovolib::ImagePtr image(loader.Load(name));
        return image && image->pixels && image->width > 0 && image->height > 0;
    }
};

TEST_F(BattleContent, EveryPictureAndMeshTheBattleLoadsIsThere) {
    const std::string ui = "data/game/interface/";
    for (const char* picture :
         {"meter_ground.bmp", "meter_01.bmp", "meter_02.bmp", "meter_frame.bmp", "OverAttack.bmp",
          "attack_counter.bmp", "orlen_1.bmp", "orlen_2.bmp", "HitCount.bmp", "TotalDamage.bmp", "badstatus.bmp",
          "goodstatus.bmp", "levelup.bmp", "score.bmp", "tile02.bmp", "cursor_01.bmp", "menu_item_seve.bmp",
          "cos_dot_ff.tga", "bt_spell_vessa_all_00.tga"})
        EXPECT_TRUE(Decodes(ui + picture)) << picture;
    // Each name gives two pictures, for example bt_spell_orlen_00.tga and cos_dot_orlen_00.tga.
    for (const char* name : {"orlen", "vessa", "nivva", "quilla", "mirel", "fenna"}) {
        EXPECT_TRUE(Decodes(ui + "bt_spell_" + name + "_00.tga")) << name;
        EXPECT_TRUE(Decodes(ui + "cos_dot_" + name + "_00.tga")) << name;
    }
    for (const char* picture : {"data/game/object/treasure.bmp", "data/game/object/power.bmp",
                                "data/game/object/point.bmp", "data/game/battle/bg_02b.bmp", "data/system/fade.bmp"})
        EXPECT_TRUE(Decodes(picture)) << picture;
    // Meshes are checked for presence only, unlike the pictures above, which must decode.
    for (const char* mesh :
         {"data/game/battle/bt_menu_sitajiki_00.sx", "data/game/battle/bt_menu_name_00.sx",
          "data/game/battle/bt_result_dialog.sx", "data/game/interface/bt_m_spell_bg_00.sx",
          "data/game/interface/bt_m_spell_card_00.sx", "data/game/interface/bt_m_spell_cos_00.sx",
          "data/field/ostwen/w03_ostwen_battle.sx", "data/field/ostwen/w03_ostwen_battle_front.sx",
          "data/field/village/bt01_sky01.sx", "data/field/village/bt01_ground01.sx",
          "data/field/forest/w02_forest_battle.sx", "data/field/forest/w02_forest_battle_front.sx",
          "data/field/bamboo/w04_bamboo_battle_back_01.sx", "data/field/bamboo/w04_bamboo_battle_front_01.sx",
          "data/field/sunfarm/bt01_sky01.sx", "data/field/sunfarm/bt01_ground01.sx",
          "data/field/quendal/battle_back.sx"})
        EXPECT_TRUE(Has(mesh)) << mesh;
}

// Shots and bosses' bits are quads drawn with alpha blending (or additive trails, over which a clear black
// leaves the picture as it was): around the figure the picture must be clear, or a black box follows it.
TEST_F(BattleContent, ShotsAndBossBitsStandOnClearGround) {
    for (const char* picture :
         {"data/character/orlen/charm_a.bmp", "data/character/orlen/charm_02.bmp", "data/game/effect/spell_bullet.bmp",
          "data/character/skarvel/option_blue.bmp", "data/character/skarvel/option_green.bmp",
          "data/character/skarvel/option_purple.bmp", "data/character/skarvel/option_red.bmp",
          "data/character/drusa/littlefairy_green_000.bmp", "data/character/drusa/littlefairy_red_000.bmp",
          "data/game/effect/knife1.bmp", "data/character/orlen/option_unit_000.bmp"}) {
        SCOPED_TRACE(picture);
        kovolib::ImageLoader loader;
        const kovolib::ImagePtr image(loader.Load(picture));
        // Fatal, because the pixels are read next; pictures later in the list then go unchecked.
        ASSERT_TRUE(image && image->pixels);
        const int w = image->width, h = image->height;
        // Pixels are four bytes each with alpha last, row after row. In a picture 64 wide, the
        // alpha of (1, 1) is at (64 + 1) * 4 + 3 = 263.
        const auto alpha = [&](int x, int y) { return image->pixels[(static_cast<size_t>(y) * w + x) * 4 + 3]; };
        // The four corners stand for the ground around the figure and must be fully clear.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1}})
            EXPECT_EQ(alpha(x, y), 0) << x << "," << y;
        // The centre must be fully opaque, or an entirely clear picture would pass the corner
        // checks.
        EXPECT_EQ(alpha(w / 2, h / 2), 255);
    }
}

TEST_F(BattleContent, EachStagesEnvironmentFileReadsWholeWithValuesOfItsOwn) {
    // One entry per different look. Stages may share some of the five values, but two that agree
    // in all five collapse into one entry.
    std::set<std::tuple<float, float, float, float, int32_t>> looks;
    for (const char* place : {"ostwen", "village", "forest", "bamboo", "sunfarm", "quendal"}) {
        const std::string name = std::string("data/field/") + place + "/battle_env.dat";
        int32_t size = 0;
        const uint8_t* file = kovolib::ArchiveManager::Instance().GetFile(name, &size);
        // Stops before a null file reaches the reader.
        ASSERT_NE(file, nullptr) << name;
        // Starting from the defaults means that files which changed none of these values would
        // give equal looks and fail the count at the end.
        palvo::BgEnvRecord env = palvo::DefaultBgEnv();
        bool header = false;
        std::string why;
        EXPECT_TRUE(palvo::ReadBgEnvFile(file, static_cast<size_t>(size), &env, &header, &why)) << name << why;
        EXPECT_TRUE(header) << name;
        // A direction of length zero would point nowhere and could not be normalised.
        EXPECT_GT(env.lightDirection.Length(), 0.0f) << name;
        // The near plane has to lie in front of the far one for the view to have any depth.
        EXPECT_LT(env.nearClip, env.farClip) << name;
        EXPECT_GE(env.bloomBlurCount, 1) << name;
        looks.insert({env.fogColor.x, env.fogColor.y, env.ambient.z, env.bloomAddColor, env.bloomBlurCount});
    }
    // Six places were read, so six entries mean no two looks are equal; a single pair alike would
    // leave five.
    EXPECT_EQ(looks.size(), 6u) << "every stage has its own colours, fog and bloom";
}

}  // namespace
