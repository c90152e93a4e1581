// Effect files, their child files, models and textures: loaded once per name, shared by reference count,
// registered with the runtime while loaded, refused when a file is bad; a child that cannot be loaded is left out.
#include <gtest/gtest.h>

#include "effects/kit/M3rFormat.h"
#include "engine/base/ReportError.h"
#include "engine/render/TextureManager.h"
#include "platform/ByteIO.h"
#include "platform/Cp932.h"
#include "tests/effects/WrapperFixture.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using kovolib::BMEffect;
using namespace wrappertest;

// A valid model file of a single triangle, for tests that need a model to load but never draw it.
Bytes Triangle() {
    effects::kit::ModelData m;
    m.vertices = {{{0, 0, 0}, {0, 0, -1}, {0, 0}}, {{1, 0, 0}, {0, 0, -1}, {1, 0}}, {{0, 1, 0}, {0, 0, -1}, {0, 1}}};
    m.indices = {0, 1, 2};
    return effects::kit::WriteM3r(m);
}

// The path as the file set wants it, without the "data/" that the loader's log lines and the
// shared texture paths carry in front.
std::string ModelEntry(const std::string& name) { return "game/effect/model/" + name + ".m3r"; }

// Overwrites four bytes in place and never grows the file, so at + 4 must not exceed its size.
void Patch32(Bytes& bytes, size_t at, uint32_t value) { platform::StoreU32(bytes.data() + at, value); }

// Nothing of any effect file is loaded or registered.
void ExpectNothingLoaded() {
    // The manager's own counts come first, then the registries the runtime looks names up in. Both
    // are checked because an object could leave one and linger in the other. The manager must
    // still exist when this is called.
    EXPECT_EQ(manager().BinaryCount(), 0u);
    EXPECT_EQ(manager().TextureCount(), 0u);
    EXPECT_EQ(manager().ModelCount(), 0u);
    EXPECT_EQ(manager().registries()->effects.size(), 0u);
    EXPECT_EQ(manager().registries()->textures.size(), 0u);
    EXPECT_EQ(manager().registries()->models.size(), 0u);
}

// Has no SetUp of its own: each test calls Start with the files it needs before it touches the
// manager.
class EffectFilesTest : public PlayerTest {};

// Follows the reference counts of a file, its child and its model while two effects share them. An
// effect holds its file, and the file holds what it lists, so a second effect raises only the
// count of the file itself.
TEST_F(EffectFilesTest, TwoEffectsOfOneFileReadItOnceAndTheSecondDestroyUnloadsIt) {
    Start({{EffectEntry("fx"), EffectFile({.models = {"m"}, .children = {"kid"}})},
           {EffectEntry("kid"), EffectFile()},
           {ModelEntry("m"), Triangle()}});
    BMEffect* first = manager().CreateEffect(u"fx");
    BMEffect* second = manager().CreateEffect(u"fx");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(factory.made.size(), 2u);
    EXPECT_EQ(factory.made[0]->file, factory.made[1]->file) << "one loaded file for both";
    EXPECT_EQ(factory.made[0]->file, manager().FindBinary(u"fx"));
    EXPECT_EQ(manager().FindBinary(u"fx")->GetRefCount(), 2);
    // Still 1 with two effects alive: the child and the model are referenced by the one loaded
    // "fx", not by each effect made from it.
    EXPECT_EQ(manager().FindBinary(u"kid")->GetRefCount(), 1);
    EXPECT_EQ(manager().FindModel(u"m")->GetRefCount(), 1);
    EXPECT_NE(manager().FindModel(u"m")->model(), nullptr);
    EXPECT_EQ(manager().registries()->models.Find(u"m"), manager().FindModel(u"m"));
    EXPECT_EQ(manager().registries()->effects.Find(u"kid"), manager().FindBinary(u"kid"));

    manager().DestroyEffect(first);
    EXPECT_TRUE(factory.made[0]->destroyed);
    EXPECT_EQ(manager().FindBinary(u"fx")->GetRefCount(), 1);
    // "fx" and "kid" both stay, since the second effect still holds the parent.
    EXPECT_EQ(manager().BinaryCount(), 2u);
    manager().DestroyEffect(second);
    ExpectNothingLoaded();
}

// A file can be held by parents and by its own effects at once, and each listing counts
// separately. The counts of "kid" go 4, 2, 1 as p2, p1 and its own effect are destroyed, and only
// the last step unloads it.
TEST_F(EffectFilesTest, ChildFilesAreSharedAndStayWhileAnyHolderNeedsThem) {
    Start({{EffectEntry("p1"), EffectFile({.children = {"kid"}})},
           {EffectEntry("p2"), EffectFile({.children = {"kid", "kid"}})},
           {EffectEntry("kid"), EffectFile({.models = {"m", "missing"}})},
           {EffectEntry("top"), EffectFile({.children = {"a", "b"}})},
           {EffectEntry("a"), EffectFile({.children = {"d"}})},
           {EffectEntry("b"), EffectFile({.children = {"d"}})},
           {EffectEntry("d"), EffectFile()},
           {ModelEntry("m"), Triangle()}});
    BMEffect* p1 = manager().CreateEffect(u"p1");
    BMEffect* p2 = manager().CreateEffect(u"p2");
    BMEffect* kid = manager().CreateEffect(u"kid");
    ASSERT_TRUE(p1 && p2 && kid);
    EXPECT_EQ(manager().FindBinary(u"kid")->GetRefCount(), 4) << "p1, twice p2, and its own effect";
    // "kid" has four references but was loaded once, and it is the loading that takes a reference
    // on the model.
    EXPECT_EQ(manager().FindModel(u"m")->GetRefCount(), 1) << "listed by one loaded file";
    EXPECT_EQ(manager().FindModel(u"missing")->model(), nullptr) << "a missing model stays loaded, empty";
    EXPECT_NE(Log().find("BMModel::Load Error::data/game/effect/model/missing.m3r not found"), std::string::npos);

    manager().DestroyEffect(p2);
    // p2 listed the child twice, so its unloading gives back two references: 4 - 2 = 2.
    EXPECT_EQ(manager().FindBinary(u"kid")->GetRefCount(), 2);
    manager().DestroyEffect(p1);
    EXPECT_EQ(manager().FindBinary(u"kid")->GetRefCount(), 1);
    EXPECT_EQ(manager().registries()->effects.Find(u"kid"), manager().FindBinary(u"kid"))
        << "still registered: its own effect holds it";
    manager().DestroyEffect(kid);
    ExpectNothingLoaded();

    // Two children sharing a grandchild is no cycle.
    BMEffect* top = manager().CreateEffect(u"top");
    ASSERT_NE(top, nullptr);
    // One reference from "a" and one from "b". The check for cycles has to look at the chain of
    // parents above a file, not at whether the file is already loaded, or the second listing would
    // be refused.
    EXPECT_EQ(manager().FindBinary(u"d")->GetRefCount(), 2);
    manager().DestroyEffect(top);
    ExpectNothingLoaded();
}

// Each bad file starts as a valid one with a good model and a good child and is then damaged in
// one place. The refusal is thus due to that damage, and a loader that took references before
// refusing would leave something for ExpectNothingLoaded to find.
TEST_F(EffectFilesTest, ABadFileGivesNoEffectALogLineAndLeavesNothingLoaded) {
    Files files = {{EffectEntry("good"), EffectFile({.models = {"m"}})}, {ModelEntry("m"), Triangle()}};
    auto add = [&](const std::string& name, Bytes bytes) { files.push_back({EffectEntry(name), std::move(bytes)}); };
    const Lists parent = {.models = {"m"}, .children = {"good"}};

    Bytes truncated = EffectFile(parent);
    // Cuts the file to 112 bytes, short of offset 0x80, where the patch of the model's name below
    // starts counting.
    truncated.resize(0x70);
    add("truncated", truncated);
    Bytes strings = EffectFile(parent);
    // The stored value becomes four more than the length of the whole file, so it points outside
    // whatever the file holds.
    Patch32(strings, 0x78, static_cast<uint32_t>(strings.size() + 4));
    add("strings_past_end", strings);
    Bytes nameOffset = EffectFile(parent);
    // The position is found through the file itself: the value at 0x28 is an offset counted from
    // 0x80, and the entry there is overwritten with an offset far too large for this small file.
    Patch32(nameOffset, 0x80 + platform::LoadU32(nameOffset.data() + 0x28), 0x1000);  // the model's name
    add("name_past_end", nameOffset);
    Bytes hugeCount = EffectFile(parent);
    // More than a thousand million entries, which a file of this size could not hold even at one
    // byte each.
    Patch32(hugeCount, 0x10, 0x40000000u);
    add("huge_count", hugeCount);
    Bytes wrongCount = EffectFile(parent);
    Patch32(wrongCount, 0x40, 3);  // three children, one name
    add("wrong_count", wrongCount);
    Start(files);

    const char* refused[] = {"missing", "truncated", "strings_past_end", "name_past_end", "huge_count", "wrong_count"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        kovolib::SystemLog::Release();
        // Goes through the player rather than the manager, so that the check after the loop also
        // shows that no refused effect entered the player's list.
        EXPECT_EQ(player().Create(name, 5000), nullptr);
        EXPECT_NE(Log().find(name), std::string::npos) << Log();
        ExpectNothingLoaded();
    }
    EXPECT_TRUE(player().effects().empty());
    // The fake factory records the instances it makes; an empty record shows that a file is
    // refused before the runtime is asked for one.
    EXPECT_TRUE(factory.made.empty()) << "no instance was ever asked for";
}

// Unlike a damaged file asked for directly, a child that is missing, damaged, too deep or part of
// a cycle costs the parent only that child. The table names the child left out and the number of
// files that still load.
TEST_F(EffectFilesTest, AChildFileThatCannotBeLoadedIsLeftOutAndTheParentPlays) {
    Bytes truncated = EffectFile({});
    truncated.resize(0x70);
    Files files = {{EffectEntry("good"), EffectFile({.models = {"m"}})},
                   {ModelEntry("m"), Triangle()},
                   {EffectEntry("truncated"), truncated},
                   {EffectEntry("self"), EffectFile({.models = {"m"}, .children = {"good", "self"}})},
                   {EffectEntry("ping"), EffectFile({.models = {"m"}, .children = {"good", "pong"}})},
                   {EffectEntry("pong"), EffectFile({.children = {"ping"}})},
                   {EffectEntry("orphan"), EffectFile({.models = {"m"}, .children = {"nobody", "good"}})},
                   {EffectEntry("bad_child"), EffectFile({.models = {"m"}, .children = {"good", "truncated"}})}};
    // Twenty files, each listing the next: chain0 lists chain1 and so on up to chain19, which
    // lists nothing. Starting at a later link gives a shorter chain from the same files.
    for (int i = 0; i < 20; ++i)
        files.push_back({EffectEntry("chain" + std::to_string(i)),
                         i < 19 ? EffectFile({.children = {"chain" + std::to_string(i + 1)}}) : EffectFile()});
    Start(files);

    // The counts include the effect's own file. "ping" gives 3: ping, good and pong, whose listing
    // of ping is the one dropped. "chain0" gives 16: chain0 to chain15, with chain16 left out and
    // the links after it never reached.
    struct Case {
        const char* name;
        const char* leftOut;  // the child that is not loaded
        size_t loaded;        // effect files loaded while the effect lives
    } cases[] = {{"self", "self", 2},     {"ping", "ping", 3},          {"orphan", "nobody", 2},
                 {"bad_child", "truncated", 2}, {"chain0", "chain16", 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kovolib::SystemLog::Release();
        BMEffect* effect = manager().CreateEffect(kovolib::EffectNameFromNarrow(c.name));
        ASSERT_NE(effect, nullptr);
        EXPECT_NE(Log().find(std::string("plays without its child file ") + c.leftOut), std::string::npos) << Log();
        EXPECT_EQ(manager().BinaryCount(), c.loaded);
        // One less than the files loaded, because the file the effect was created from is held by
        // the effect and is not registered as a child.
        EXPECT_EQ(manager().registries()->effects.size(), c.loaded - 1) << "every loaded child is registered";
        // Compares two truths: the left-out file may be found only where it is the effect's own
        // file, as with "self" and "ping", which are loaded as the parent though refused as a
        // child.
        EXPECT_EQ(manager().FindBinary(kovolib::EffectNameFromNarrow(c.leftOut)) != nullptr,
                  std::string(c.leftOut) == c.name)
            << "a child that could not be loaded leaves nothing behind";
        // Each of the other parents lists "m" and so does its child "good", which makes two
        // references; the chain files list no model.
        if (std::string(c.name) != "chain0") {
            EXPECT_EQ(manager().FindModel(u"m")->GetRefCount(), 2);
        }
        manager().DestroyEffect(effect);
        ExpectNothingLoaded();
    }
    // Has to stand before the Release below: chain0 is the last case of the table, so its lines
    // are the ones the log holds here.
    EXPECT_NE(Log().find("BMManager::LoadBinary Error::chain16 lies more than 16 child files deep"), std::string::npos);
    kovolib::SystemLog::Release();
    BMEffect* ping = manager().CreateEffect(u"ping");
    EXPECT_NE(Log().find("BMManager::LoadBinary Error::ping lists itself through its child files"), std::string::npos);
    manager().DestroyEffect(ping);

    // Ten files deep is within the limit.
    BMEffect* deep = manager().CreateEffect(u"chain10");
    // chain10 to chain19 make ten files, so the whole chain loads and no child is dropped.
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(manager().BinaryCount(), 10u);
    manager().DestroyEffect(deep);
    ExpectNothingLoaded();
}

// Covers the refusal twice: while another effect holds the file, where only the new reference must
// go, and with nothing loaded, where the file and its child must be unloaded again.
TEST_F(EffectFilesTest, AnEffectTheRuntimeCannotMakeDropsItsFileReference) {
    Start({{EffectEntry("fx"), EffectFile({.children = {"kid"}})}, {EffectEntry("kid"), EffectFile()}});
    // Made before the factory starts to refuse, so that the file is already loaded for the next
    // creation.
    BMEffect* held = manager().CreateEffect(u"fx");
    factory.refuse = true;
    EXPECT_EQ(manager().CreateEffect(u"fx"), nullptr);
    EXPECT_EQ(manager().FindBinary(u"fx")->GetRefCount(), 1) << "still held by the first effect";
    manager().DestroyEffect(held);
    EXPECT_EQ(manager().CreateEffect(u"fx"), nullptr);
    ExpectNothingLoaded();
    EXPECT_NE(Log().find("BMManager::CreateEffect Error::no instance of fx"), std::string::npos);
}

TEST(EffectNames, NarrowNamesAndPathsConvertAndTheFallbackFolderIsTheParentsCommonFolder) {
    EXPECT_EQ(kovolib::EffectNameFromNarrow("eff_zako_shot"), u"eff_zako_shot");
    EXPECT_EQ(kovolib::NarrowFromEffectName(u"data/game/effect/bmsln/eff_zako_shot.bmb"),
              "data/game/effect/bmsln/eff_zako_shot.bmb");
    // A name outside ASCII, turned into code page 932 bytes, must survive the conversion in both
    // directions.
    const std::string kana = platform::Cp932("炎");
    EXPECT_EQ(kovolib::EffectNameFromNarrow(kana), u"炎");
    EXPECT_EQ(kovolib::NarrowFromEffectName(u"炎"), kana);
    EXPECT_EQ(kovolib::FallbackFolder(u"data/game/effect/texture/"), u"data/game/effect/common/");
    EXPECT_EQ(kovolib::FallbackFolder(u"data/game/effect/model/"), u"data/game/effect/common/");
    // A path of a single folder has no parent to keep, and the folder's name is still replaced.
    EXPECT_EQ(kovolib::FallbackFolder(u"texture/"), u"common/");
}

// Textures need the device: the renderer's offscreen fixture with the player installed before it starts.
class EffectTexturesTest : public rendertest::RenderFixture {
protected:
    // The order matters: the player is installed before Start because the renderer's start-up
    // makes the manager, and the fake factory is set once that is done. The effects are then fake
    // instances while their textures are real ones on the offscreen device.
    void Begin(rendertest::Files files) {
        ResetPlayer();
        kovolib::EffectPlayer::Install();
        Start(std::move(files));
        ASSERT_NE(player().GetManager(), nullptr) << "the renderer's start-up makes the manager";
        EXPECT_EQ(manager().device(), gl());
        effects::kit::Runtime::Instance().SetFactory(&factory);
    }
    // The player is reset first, while the device its textures live on still exists; the base
    // class ends the renderer last. The object manager is a singleton that outlasts the test, so
    // its pointer to the player is cleared too.
    void TearDown() override {
        ResetPlayer();
        kovolib::ObjectManager::Instance().SetEffectPlayer(nullptr);
        RenderFixture::TearDown();
    }
    // Takes the full path with "data/" in front. Null means there is no entry for the path; an
    // entry whose image has been freed is still found, with a null texture.
    const kovolib::SharedTexture* Shared(const std::string& path) { return textures().FindShared(path); }

    // The runtime is given this object's address, so it has to live through TearDown, as a member
    // of the fixture does.
    FakeFactory factory;
};

// Two counts are kept apart here: the texture object counts listings by loaded files, going 2, 3,
// 1 and then gone, while the shared image counts texture objects and stays at 1 until the last
// listing goes.
TEST_F(EffectTexturesTest, TexturesAreCountedPerListingAndEachHoldsOneShareOfItsImage) {
    Begin({{EffectEntry("a"), EffectFile({.textures = {"t", "t"}})},
           {EffectEntry("b"), EffectFile({.textures = {"t"}, .modelTextures = {"u"}})},
           {"game/effect/texture/t.tga", SolidTga(0xFFFF0000)},
           {"game/effect/model/u.png", rendertest::Bytes(SolidTga(0))}});
    BMEffect* a = manager().CreateEffect(u"a");
    ASSERT_NE(a, nullptr);
    const kovolib::BMTexture* t = manager().FindTexture(u"t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetRefCount(), 2) << "listed twice";
    EXPECT_EQ(manager().registries()->textures.size(), 1u) << "registered once";
    EXPECT_EQ(manager().registries()->textures.Find(u"t"), t);
    const std::string tPath = "data/game/effect/texture/t.tga";
    ASSERT_NE(Shared(tPath), nullptr);
    EXPECT_EQ(Shared(tPath)->references, 1) << "one share for the one texture object";
    EXPECT_EQ(textures().GetShared(t->entry()), Shared(tPath));

    BMEffect* b = manager().CreateEffect(u"b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(t->GetRefCount(), 3);
    EXPECT_EQ(Shared(tPath)->references, 1);
    manager().DestroyEffect(a);
    // Both listings of "a" are given back at once, 3 - 2 = 1. The pointer t is still good because
    // "b" holds the object; after the next destroy it must not be used.
    EXPECT_EQ(t->GetRefCount(), 1);
    manager().DestroyEffect(b);
    // Covers "u" as well, the model texture that only "b" listed.
    EXPECT_EQ(manager().TextureCount(), 0u);
    EXPECT_EQ(manager().registries()->textures.size(), 0u);
    EXPECT_EQ(Shared(tPath)->texture, nullptr) << "the last share freed the image";
}

// Texture objects are found by name alone, whichever list the name stands in. The two images
// differ in colour and folder, and only the particle one gets an entry, which shows that the
// particle list is loaded first.
TEST_F(EffectTexturesTest, AParticleAndAModelTextureOfOneNameShareTheObjectLoadedFirst) {
    Begin({{EffectEntry("both"), EffectFile({.textures = {"s"}, .modelTextures = {"s"}})},
           {"game/effect/texture/s.tga", SolidTga(0xFF00FF00)},
           {"game/effect/model/s.png", SolidTga(0xFF0000FF)}});
    BMEffect* fx = manager().CreateEffect(u"both");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(manager().TextureCount(), 1u);
    EXPECT_EQ(manager().FindTexture(u"s")->GetRefCount(), 2);
    EXPECT_NE(Shared("data/game/effect/texture/s.tga"), nullptr);
    EXPECT_EQ(Shared("data/game/effect/model/s.png"), nullptr) << "the other kind's image is never read";
    manager().DestroyEffect(fx);
    EXPECT_EQ(manager().TextureCount(), 0u);
}

// "shared" exists only in the common folder and "lost" in neither. Both miss in the texture
// folder, yet one report is expected, and it names the fallback path of "lost".
TEST_F(EffectTexturesTest, TheFallbackFolderIsTriedSilentlyAndOnlyItsFailureIsReported) {
    Begin({{EffectEntry("fx"), EffectFile({.textures = {"shared", "lost"}})},
           {"game/effect/common/shared.tga", SolidTga(0xFFFFFFFF)}});
    // Has to exist before the effect is created, since the reports come while its textures load.
    kovolib::ErrorCapture errors;
    BMEffect* fx = manager().CreateEffect(u"fx");
    ASSERT_NE(fx, nullptr) << "a missing texture does not refuse the effect";
    EXPECT_TRUE(manager().FindTexture(u"shared")->entry());
    EXPECT_EQ(textures().GetShared(manager().FindTexture(u"shared")->entry()), Shared("data/game/effect/common/shared.tga"));
    ASSERT_EQ(errors.reports().size(), 1u);
    EXPECT_EQ(errors.reports()[0].caption, "Error");
    EXPECT_EQ(errors.reports()[0].text, "Texture Read Error::data/game/effect/common/lost.tga");
    const kovolib::BMTexture* lost = manager().FindTexture(u"lost");
    EXPECT_FALSE(lost->entry());
    EXPECT_EQ(manager().registries()->textures.Find(u"lost"), lost) << "registered; it binds as no texture";
    // Puts a texture in the stage first, so that the null read afterwards shows that Bind cleared
    // it and not that it was empty all along.
    gl()->SetTexture(0, gl()->BackBuffer());
    const_cast<kovolib::BMTexture*>(lost)->Bind(0, 0);
    EXPECT_EQ(gl()->GetTexture(0), nullptr);
    manager().DestroyEffect(fx);
    EXPECT_EQ(manager().TextureCount(), 0u);
}

}  // namespace
