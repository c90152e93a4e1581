// The data tool's real output through every reader, and a new game made from it in the order the title uses:
// PartyData::Initialize, Inventory::NewGame, PartyData::NewGame.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "game/SystemHub.h"
#include "game/data/CharaDataParser.h"
#include "game/data/MotionFile.h"
#include "game/data/StatFile.h"
#include "game/data/UseItem.h"
#include "game/data/WeaponItem.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/data/DataTestSupport.h"

using namespace palvo;

namespace {

// Runs the archives built by the data tool through the game's own readers, checking that each
// table, stat level and motion label the game asks for is there. The GeneratedData fixture empties
// the record singletons and mounts the tree, after which StartNewGame, the parsers and FileText
// all read from those mounted archives. FileText gives an empty string for a file that is not
// there, so callers can test for presence by comparing with "". The last test uses a fixture with
// a render device, because icons and textures load only with one, and reads drawn pixels back from
// the screen.
std::string FileText(const std::string& path) {
    int32_t size = 0;
    const uint8_t* bytes = kovolib::ArchiveManager::Instance().GetFile(path, &size);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
}

// Initialize comes first because it fills the character table and records the rest relies on. The
// bag is begun before the party's NewGame, since the members' weapons are expected to be owned
// afterwards and Inventory::NewGame sets the counts afresh; run last, it could undo them.
void StartNewGame() {
    PartyData::Instance().Initialize();
    Inventory::Instance().NewGame();
    PartyData::Instance().NewGame();
}

class GeneratedData : public datatest::RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        // Mounting follows the base SetUp so that nothing read earlier remains. If an archive does
        // not load, the fatal failure inside makes GoogleTest skip the test body.
        datatest::MountTree(datatest::GeneratedTree());
    }
    // Models are released while the records and archives still exist; the base class then empties
    // both.
    void TearDown() override {
        kovolib::RenderManager::Instance().ReleaseModels();
        RecordsTest::TearDown();
    }
};

}  // namespace

TEST_F(GeneratedData, ANewGameStartsWithItsPartyItemsAndRecords) {
    StartNewGame();
    PartyData& party = PartyData::Instance();
    Inventory& inventory = Inventory::Instance();
    EXPECT_EQ(party.MemberIds(), (std::vector<CHARA_ID>{chara::ORLEN, chara::VESSA, chara::MIREL}));
    EXPECT_EQ(party.GetPartySlot(0), chara::ORLEN);
    EXPECT_EQ(party.GetPartySlot(1), chara::VESSA);
    EXPECT_EQ(party.GetPartySlot(2), chara::MIREL);
    // An unused slot holds id 0, and that id has a status record of its own, checked further down.
    EXPECT_EQ(party.GetPartySlot(3), 0);
    for (CHARA_ID id : party.MemberIds()) {
        const StatusRecord& r = party.GetStatusRecord(id);
        EXPECT_EQ(r.level, 1) << id;
        EXPECT_GT(r.hp, 0) << id;
        EXPECT_EQ(r.hp, r.maxHp) << id;
        EXPECT_GT(r.attacksPerTurn, 0) << id;
        EXPECT_GT(r.experienceToNext, 0) << id;
        // An equipped weapon counts as owned but not as free, so the one copy gives a count of 1
        // and a free count of 0.
        EXPECT_EQ(inventory.GetCount(r.weapon), 1) << id;
        EXPECT_EQ(inventory.GetFreeCount(r.weapon), 0) << id;
        EXPECT_NE(party.GetCharacterData(id).name[0], 0) << id;
        // LookupItem returns the base item; the cast proves that the id in the weapon field really
        // belongs to a weapon.
        const auto* weapon = dynamic_cast<const WeaponItem*>(inventory.LookupItem(r.weapon));
        ASSERT_NE(weapon, nullptr) << id;
        EXPECT_EQ(weapon->GetWielder(), id);
        // The spell card is used as an index into the character's card names. A weapon may carry
        // -1 for no card, so this check holds only because starting weapons have one.
        EXPECT_NE(party.GetCharacterData(id).spellCardNames[weapon->GetSpellCard()][0], 0) << id;
        EXPECT_NE(party.GetPalette(id), nullptr) << id;
    }
    EXPECT_EQ(party.GetStatusRecord(chara::ORLEN).accessories[0], datatool::kStarterCharmId);
    EXPECT_EQ(inventory.GetCount(1110), 5);
    EXPECT_EQ(inventory.GetCount(1310), 1);
    EXPECT_EQ(inventory.GetCount(910), 1);
    EXPECT_GT(inventory.GetUsableListSize(), 0);
    for (int32_t k = 0; k < kShopCount; ++k) {
        EXPECT_FALSE(inventory.GetShopList(k).empty()) << k;
        // An id on sale that resolves to no item would give the shop an entry with nothing behind
        // it.
        for (int32_t id : inventory.GetShopList(k)) EXPECT_NE(inventory.LookupItem(id), nullptr) << id;
    }
    // The empty slots' records: the party placeholder acts never, the enemy placeholder is alive.
    EXPECT_EQ(party.GetStatusRecord(0).attacksPerTurn, 0);
    EXPECT_GT(party.GetStatusRecord(chara::ENEMY_NONE).hp, 0);
    EXPECT_EQ(party.GetStatusRecord(chara::ENEMY_NONE).attacksPerTurn, 0);
    // Every .cfg, stat file, palette and table was read without a complaint; the only reports are the icons,
    // which need a device (the test below has one).
    EXPECT_EQ(errors_.reports().size(), static_cast<size_t>(kStatusCount));
    // The total alone could hide a real error in place of an icon's, so each text must also start
    // with the icon folder. rfind with position 0 matches only at the beginning.
    for (const kovolib::ErrorReport& r : errors_.reports())
        EXPECT_EQ(r.text.rfind("Texture Read Error::data/game/interface/", 0), 0u) << r.text;
    const std::string log = Log();
    // Loaders write their own name into the log when they refuse something, as
    // Inventory::LoadShopList does, so this one search covers several of them.
    EXPECT_EQ(log.find("::Load"), std::string::npos) << log;
}

TEST_F(GeneratedData, EveryStatFileHoldsTheLevelsItsCallersAskFor) {
    // Initialize supplies the file names in the character table; the item tables are loaded as
    // well because the treasure ids are looked up below.
    PartyData::Instance().Initialize();
    ItemDatabase::Instance().Load();
    for (const datatool::CharaPlan& plan : datatool::CharaPlans()) {
        const CharaFileEntry& entry = CharaFileTable::Instance().Get(plan.id);
        ASSERT_FALSE(entry.statFile.empty()) << plan.id;
        // The dummy enemy is not counted by FightsInBattle but is still held to all three levels.
        // Everyone else needs level 1 only.
        const bool fighter = datatool::FightsInBattle(plan) || plan.role == datatool::CharaRole::EnemyDummy;
        for (int32_t level : fighter ? std::vector<int32_t>{1, 50, 99} : std::vector<int32_t>{1}) {
            // Each load overwrites the character's one shared record, so the checks must follow
            // directly, before the next level replaces the numbers.
            ASSERT_TRUE(PartyData::Instance().LoadStatFile(plan.id, level)) << plan.id << " level " << level;
            const StatusRecord& r = PartyData::Instance().GetStatusRecord(plan.id);
            if (!fighter) continue;
            EXPECT_EQ(r.level, level) << plan.id;
            EXPECT_GT(r.hp, 0) << plan.id;
            if (plan.role == datatool::CharaRole::Party) {
                // Both directions are checked: at levels 1 and 50 some experience must remain to
                // the next level, and at 99 none.
                EXPECT_EQ(r.experienceToNext == 0, level == 99) << plan.id;
            }
            // Treasure, lives and experience given are checked for enemies and bosses only; for
            // the others the treasure word need not be an item id.
            if (plan.role == datatool::CharaRole::Enemy || plan.role == datatool::CharaRole::Boss) {
                EXPECT_GT(r.attacksPerTurn, 0) << plan.id;
                EXPECT_GT(r.experience, 0) << plan.id;
                EXPECT_EQ(r.maxLives, plan.spellBars) << plan.id;
                EXPECT_NE(Inventory::Instance().LookupItem(r.GetEnemyWord(kEnemyWordTreasure)), nullptr);
            }
        }
    }
    // A load can succeed and still log a warning about a number, so the log is searched once after
    // all characters and levels.
    EXPECT_EQ(Log().find("Warning::"), std::string::npos) << "no number of the data lies outside its range";
}

TEST_F(GeneratedData, EveryMotionFileHoldsEveryLabelOfItsSet) {
    PartyData::Instance().Initialize();
    // Counts the files actually read, because characters without a path are skipped silently
    // below.
    int files = 0;
    for (const datatool::CharaPlan& plan : datatool::CharaPlans()) {
        const CharaFileEntry& entry = CharaFileTable::Instance().Get(plan.id);
        for (const std::string& path : {entry.fieldMotionFile, entry.battleMotionFile}) {
            if (path.empty()) continue;
            ++files;
            const std::string text = FileText(path);
            // The path decides which set of labels a file must hold; an empty set would let the
            // loop below pass without checking anything.
            const MotionSetLabels set = GetMotionSet(path);
            ASSERT_GT(set.count, 0) << path;
            for (int32_t m = 0; m < set.count; ++m) {
                const MotionSection s = ParseMotionSection(text, set.labels[m]);
                // Finding the label is not enough: a section may also be cut short or have no
                // frames, and each of these fails here.
                EXPECT_TRUE(s.found && !s.truncated && !s.frames.empty()) << path << " " << set.labels[m];
                for (const MotionFrameSource& f : s.frames)
                    EXPECT_NE(FileText(f.image), "") << path << " " << f.image;
            }
            if (path == entry.battleMotionFile && GetBattleClass(plan.id) == BattleClass::General) {
                // The shot motion every general enemy attack plays: a pre-shot flash, a long firing frame and
                // closing frames to skip to. (Enemies with classes of their own have their own.)
                const MotionSection shot = ParseMotionSection(text, "[SHOT01]");
                // Must stop here on a wrong count, since frames 0 to 2 are indexed next.
                ASSERT_EQ(shot.frames.size(), 3u) << path;
                // at(0) throws when a frame has no event, so an absent event fails the test
                // instead of reading past the end.
                EXPECT_EQ(shot.frames[0].events.at(0).GetType(), 1);
                EXPECT_LT(shot.frames[0].events.at(0).words[5], shot.frames[0].duration);
                EXPECT_EQ(shot.frames[1].events.at(0).GetType(), 3);
                EXPECT_GE(shot.frames[1].duration, 120);
                EXPECT_GE(shot.frames[2].kind, 6);
            }
        }
    }
    // Catches a character whose path went empty, which the loop would pass over. Giving or taking
    // away a motion file in the tool's plans changes this total.
    EXPECT_EQ(files, 32 + 38);
}

TEST_F(GeneratedData, TheItemTablesAreWholeAndHoldEveryKind) {
    ItemDatabase::Instance().Load();
    EXPECT_EQ(Log().find("Error::"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("Warning::"), std::string::npos) << Log();
    // Indexed directly by kind, so both kinds must stay within 0 to 3. A use item is counted
    // twice, once in each array.
    int kinds[4] = {}, useKinds[4] = {};
    for (const auto& [id, item] : ItemDatabase::Instance().items()) {
        ++kinds[item->GetKind()];
        EXPECT_NE(item->GetName()[0], 0) << id;
        EXPECT_NE(item->GetDescriptionLine(0)[0], 0) << id;
        if (const auto* use = dynamic_cast<const UseItemBase*>(item.get())) ++useKinds[use->GetUseKind()];
    }
    for (int k = 0; k < 4; ++k) {
        // One index serves both arrays because each has four entries; a zero means that a whole
        // kind is absent from the data.
        EXPECT_GT(kinds[k], 0) << k;
        EXPECT_GT(useKinds[k], 0) << k;
    }
}

// The same new game inside the running game, with a device: the icons, palettes and every frame image load.
using GeneratedDataOnDevice = gametest::StartedGameTest;

TEST_F(GeneratedDataOnDevice, MemberGraphicsIconsAndBattleMotionsLoad) {
    StartNewGame();
    PartyData& party = PartyData::Instance();
    // The pointer is asserted before its texture is read. These are the icons that could only be
    // reported as errors in the test without a device.
    for (STATUS_ID s = 0; s < kStatusCount; ++s) {
        ASSERT_NE(party.GetStatusIcon(s), nullptr) << s;
        EXPECT_NE(party.GetStatusIcon(s)->texture, nullptr) << s;
    }
    // Must come before FindUnitGraphics, which has no path or palette to load from and hands back
    // motions and frames already held.
    party.LoadMemberGraphics();
    for (CHARA_ID id : party.MemberIds()) {
        // Handles are compared as numbers: a real texture lies above kEmptyTexture, while a failed
        // load does not.
        EXPECT_GT(kovolib::TextureManager::Instance().Load(CharaFileTable::Instance().Get(id).namePlateImage),
                  kovolib::kEmptyTexture)
            << id;
        MotionRecord* motions = nullptr;
        MotionFrame* frames = nullptr;
        ASSERT_TRUE(party.FindUnitGraphics(id, motions, frames)) << id;
        EXPECT_GT(frames[motions[0].firstFrame].image, kovolib::kEmptyTexture) << id;
    }
    for (const datatool::CharaPlan& plan : datatool::CharaPlans()) {
        if (!datatool::FightsInBattle(plan)) continue;
        const CharaFileEntry& entry = CharaFileTable::Instance().Get(plan.id);
        MotionRecord table[kBattleMotionCount];
        MotionFrame* frames = nullptr;
        CharaDataParser parser;
        // The array of frames comes back through the pointer and belongs to this loop, which frees
        // it with FreeMotionFrames once per character.
        ASSERT_TRUE(parser.LoadMotionFile(entry.battleMotionFile.c_str(), table, kBattleMotionCount, &frames,
                                          party.GetPalette(plan.id), entry.variant));
        ASSERT_NE(frames, nullptr);
        // The motions' frames lie one after another in a single array, so the last motion gives
        // the total. If it started at frame 40 and had 3 frames, there would be 43 to check.
        const int32_t count = table[kBattleMotionCount - 1].firstFrame + table[kBattleMotionCount - 1].frameCount;
        for (int32_t i = 0; i < count; ++i) EXPECT_GT(frames[i].image, kovolib::kEmptyTexture) << plan.id << " " << i;
        FreeMotionFrames(frames, table, kBattleMotionCount);
    }
    // front() is evaluated only when the check fails, that is, when there is at least one report,
    // so it never runs on an empty list.
    EXPECT_TRUE(errors_.reports().empty()) << errors_.reports().front().text;

    // Icons drawn in the 2D view (origin at the screen centre, y up) and read back from the screen, sampled
    // above their labels: POISON's red at (-100, 50), then the row of set flags from (100, -100), 32 apart.
    platform::RenderDevice* device = SystemHub::Instance().GetDevice();
    // Opaque black, so that a place where nothing was drawn can be told from an icon.
    game_->GetGraphicsDevice().SetClearColor(0xFF000000u);
    ASSERT_TRUE(kovolib::RenderManager::Instance().BeginSimpleFrame());
    // The probes put the centre at pixel (400, 300) with y turned over: (-100, 50) becomes (300,
    // 250), and the probe at y 240 sits 10 pixels above it.
    party.DrawStatusIcon(status::POISON, kovolib::Vec2(-100, 50));
    int32_t flags[kStatusCount] = {};
    flags[status::MAGIC_UP] = flags[status::POWER_DOWN] = 1;
    // Statuses without a flag take no place in the row, so two flags give icons at x 500 and 532,
    // and 564 keeps the clear colour.
    party.DrawStatusIcons(flags, kovolib::Vec2(100, -100));
    struct Probe {
        int x, y;
        uint32_t rgb;
    };
    for (const Probe& p : {Probe{300, 240, 0xB03030}, Probe{500, 390, 0x3060C0}, Probe{532, 390, 0x803090},
                           Probe{564, 390, 0x000000}}) {
        uint32_t pixel = 0;
        ASSERT_TRUE(device->ReadPixels(device->BackBuffer(), p.x, p.y, 1, 1, &pixel));
        // The shifts pick red, green and blue in turn, each allowed to differ by 4; the top byte
        // is ignored. Comparing the whole number would weigh a small change in red far above one
        // in blue.
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF), static_cast<int>((p.rgb >> shift) & 0xFF), 4)
                << p.x << "," << p.y << " " << std::hex << pixel;
    }
    // This fixture is not RecordsTest, so the test itself empties the party and inventory it
    // filled, while the game and its device are still up.
    party.Release();
    Inventory::Instance().Release();
}
