// SaveData on the data tool's records: the file's exact layout read back independently, scans that refuse
// what is not a save, loads into the field and onto the world map through a recording link, and writes that
// fail or are killed half-way without losing the previous save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/render/RenderManager.h"
#include "game/data/ActionFieldState.h"
#include "game/data/MapData.h"
#include "game/data/SaveData.h"
#include "platform/ByteIO.h"
#include "platform/Cp932.h"
#include "platform/FileIO.h"
#include "tests/game/data/DataTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace palvo;

namespace {

using Bytes = std::vector<uint8_t>;

// Records what a save asks of the running game.
class RecordingLink final : public SaveLink {
public:
    // This call is not recorded, because a capture may ask for the time at any point and the tests
    // compare the list of calls as a whole.
    double GetPlayTime() const override { return playTime; }
    void SetPlayTime(double seconds) override {
        // The time is stored, so a capture made after a load sees the restored time.
        playTime = seconds;
        calls.push_back("SetPlayTime");
    }
    Scene GetScene() const override { return scene; }
    // Only the request is noted. The current scene stays as the test set it, so a capture right
    // after a load still counts as made in that scene.
    void RequestScene(Scene s) override {
        requested = s;
        calls.push_back(s == Scene::kField ? "RequestScene field" : "RequestScene map");
    }
    void FreezeScene() override { calls.push_back("FreezeScene"); }
    void RegisterPortraits(const std::vector<CHARA_ID>& members) override {
        portraits = members;
        calls.push_back("RegisterPortraits");
    }
    void ClearPlaceLists() override { calls.push_back("ClearPlaceLists"); }
    void RunMapScript(const std::string& path) override {
        // The place's lists are empty by the time its script runs.
        EXPECT_TRUE(MapData::Instance().GetWalls().empty());
        calls.push_back("RunMapScript " + path);
    }
    void ResetBgm() override { calls.push_back("ResetBgm"); }
    void UnloadPlaceArchive() override { calls.push_back("UnloadPlaceArchive"); }

    double playTime = 0.0;
    Scene scene = Scene::kOther;
    Scene requested = Scene::kOther;
    std::vector<CHARA_ID> portraits;
    std::vector<std::string> calls;
};

// Fields of the file read straight from its bytes, at the offsets of the layout with N members.
uint32_t U32At(const Bytes& b, size_t at) { return platform::LoadU32(b.data() + at); }
int32_t S32At(const Bytes& b, size_t at) { return platform::LoadS32(b.data() + at); }
float F32At(const Bytes& b, size_t at) { return platform::LoadF32(b.data() + at); }
double F64At(const Bytes& b, size_t at) {
    double d;
    std::memcpy(&d, b.data() + at, 8);  // the test host is little-endian, as the file is
    return d;
}

// Nine places of 64 areas with 8 slots each make 4608 entries. Place 3, area 5, slot 2 is 3 * 512
// + 5 * 8 + 2 = 1578.
size_t FlagIndex(int place, int area, int slot) { return static_cast<size_t>(place) * 512 + area * 8 + slot; }

// Runs each test in its own temporary folder on a fresh new game, with the link in place of the
// running game. The save paths are relative, so the change of folder keeps them apart from any
// real savedata.
class SaveDataTest : public datatest::RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        datatest::MountTree(datatest::GeneratedTree());
        PartyData::Instance().Initialize();
        // The inventory starts anew before the party, because members bring their starting
        // equipment into it when they join.
        Inventory::Instance().NewGame();
        PartyData::Instance().NewGame();
        MapData::Instance().Reset();
        ActionFieldState::Instance().Reset();
        SaveData::Instance().Reset();
        SaveData::Instance().SetLink(&link_);
    }
    void TearDown() override {
        // The hook is global. Removing it here covers a test that stops at an ASSERT before it can
        // do so itself.
        platform::SetAtomicWriteHook(nullptr);
        // link_ dies with the fixture while SaveData lives on, so the pointer has to be taken
        // back.
        SaveData::Instance().SetLink(nullptr);
        SaveData::Instance().Reset();
        MapData::Instance().Reset();
        ActionFieldState::Instance().Reset();
        RecordsTest::TearDown();
    }

    // A game in area 5 of the forest (place 3), facing left, with treasure, gimmick, marker, flags and ten
    // kinds of items.
    void PlayInTheForest() {
        link_.scene = SaveLink::Scene::kField;
        link_.playTime = 3725.25;
        PlayerState& player = PlayerState::Instance();
        player.SetPoints(1234);
        player.SetMoney(5678);
        player.SetCoinJar(42);
        player.SetMapNo(3);
        player.SetArea(5);
        player.SetPosition(kovolib::Vec3(1.5f, -2.25f, 3.0f));
        // The speed is there to show that a load does not bring it back, while the facing, 1 for
        // left, is saved.
        ActionFieldState::Instance().SetPlayerMotion(kovolib::Vec3(4, 0, 0), 1);
        PartyData::Instance().GetStatusRecord(chara::VESSA).experience = 777;
        MapData& map = MapData::Instance();
        // These calls name only the slot. The place and area come from the player's state, so
        // SetMapNo and SetArea have to run first.
        map.MarkTreasureOpened(2);
        map.MarkGimmickBroken(7);
        MarkerRecord marker;
        marker.used = 1;
        marker.position = kovolib::Vec3(10, 20, 30);
        marker.colour = 2;
        map.StoreMarker(1, marker);
        GameFlags& flags = GameFlags::Instance();
        flags.SetBossFlags(0x81);
        // The highest and the lowest bit are set, so a word that is narrowed or treated as signed
        // on its way shows up.
        flags.SetEventFlags(12, 0x80000001u);
        flags.SetMapReleased(4, true);
        Inventory& inventory = Inventory::Instance();
        // The new game already owns some kinds, so only others are added, until there are ten.
        // Three owned and two free differ, so swapped fields would be noticed.
        for (const auto& [id, item] : ItemDatabase::Instance().items())
            if (inventory.GetOwnedListSize() < 10 && inventory.GetCount(id) == 0) inventory.Add(id, 3, 2);
        ASSERT_EQ(inventory.GetOwnedListSize(), 10);
    }

    // Everything a load restores, as the bytes of a capture into the mini-game slot.
    Bytes GameState() {
        // The mini-game slot is used because it has no file. Its record is overwritten by each
        // call, and its slot counts as valid until the next scan, which counts files only.
        SaveData::Instance().Snapshot(SaveData::kSkateSlot);
        return WriteSaveFile(SaveData::Instance().GetWorkingRecord());
    }

    // The bytes of a save of the new game, written into a slot's file as they are.
    Bytes NewGameFile() {
        // The same capture as GameState; it holds the new game only if it is called before the
        // test changes anything.
        SaveData::Instance().Snapshot(SaveData::kSkateSlot);
        return WriteSaveFile(SaveData::Instance().GetWorkingRecord());
    }
    // Goes round SaveData, which learns of the file only at the next ScanFiles.
    void PutFile(int slot, const Bytes& bytes) {
        ASSERT_TRUE(platform::CreateFolder("savedata"));
        ASSERT_TRUE(platform::WriteFileAtomic(SaveData::SaveFilePath(slot), bytes));
    }

    // The game reports its messages in CP932, while this source is UTF-8, so the text is converted
    // before the comparison.
    bool Reported(const char* utf8) const { return errors_.Contains(platform::Cp932(utf8)); }

    testsupport::TempDir dir_;
    // Members are built in this order and destroyed in reverse: the folder exists before it is
    // entered, and is left before it is removed.
    testsupport::ScopedChdir cd_{dir_.path()};
    RecordingLink link_;
};

// Reads the file at fixed offsets instead of through the game's own reader, since a mistake made
// alike in writer and reader would cancel out in a round trip.
TEST_F(SaveDataTest, AFieldSaveHasTheExactLayout) {
    PlayInTheForest();
    SaveData& saves = SaveData::Instance();
    ASSERT_TRUE(saves.WriteSlot(4));
    EXPECT_EQ(saves.GetValidCount(), 1);
    const std::optional<Bytes> file = platform::ReadWholeFile("savedata/save004.dat");
    ASSERT_TRUE(file.has_value());
    const Bytes& b = *file;
    const size_t n = 3;
    ASSERT_EQ(b.size(), 89877u) << "89745 + 4 x 3 members + 12 x 10 items";

    // All 16 bytes are compared, so the zeros that pad the ten characters of the tag are checked
    // as well.
    EXPECT_EQ(std::memcmp(b.data(), "lmv01_1_00\0\0\0\0\0\0", 16), 0);
    EXPECT_EQ(F64At(b, 16), 3725.25);
    PartyData& party = PartyData::Instance();
    // All nine records are stored, whether or not the character is in the party: 24 + 9 * 228 =
    // 2076, where the member count follows.
    for (int id = 0; id < 9; ++id) {
        uint8_t expected[228];
        WriteStatusRecord(party.GetStatusRecord(id), expected);
        EXPECT_EQ(std::memcmp(b.data() + 24 + 228 * id, expected, 228), 0) << id;
    }
    // The loop above uses the game's own record writer and so proves only the place of each
    // record. This reads one field by hand: 24 + 456 + 8 = 488.
    EXPECT_EQ(S32At(b, 24 + 228 * 2 + 8), 777) << "VESSA's experience, word 2 of record 2";
    // The member list has no fixed length, so everything after it moves by 4 bytes per member, 12
    // here.
    EXPECT_EQ(U32At(b, 2076), n);
    EXPECT_EQ(S32At(b, 2080), chara::ORLEN);
    EXPECT_EQ(S32At(b, 2084), chara::VESSA);
    EXPECT_EQ(S32At(b, 2088), chara::MIREL);
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(S32At(b, 2080 + 4 * n + 4 * slot), party.GetPartySlot(slot));
    EXPECT_EQ(S32At(b, 2096 + 4 * n), 1234);
    EXPECT_EQ(S32At(b, 2100 + 4 * n), 5678);
    EXPECT_EQ(S32At(b, 2104 + 4 * n), 42);
    EXPECT_EQ(S32At(b, 2108 + 4 * n), 3);
    EXPECT_EQ(S32At(b, 2112 + 4 * n), 5);
    EXPECT_EQ(F32At(b, 2116 + 4 * n), 1.5f);
    EXPECT_EQ(F32At(b, 2120 + 4 * n), -2.25f);
    EXPECT_EQ(F32At(b, 2124 + 4 * n), 3.0f);
    EXPECT_EQ(b[2128 + 4 * n], 1);
    // The facing flag is a single byte, so the two tables start at an odd offset: 2129 + 4608 =
    // 6737, and 4608 more is 11345, where the markers begin. Every entry is checked, so a flag
    // written to a second place fails too.
    for (size_t i = 0; i < 4608; ++i) {
        EXPECT_EQ(b[2129 + 4 * n + i], i == FlagIndex(3, 5, 2) ? 1 : 0) << "treasure " << i;
        EXPECT_EQ(b[6737 + 4 * n + i], i == FlagIndex(3, 5, 7) ? 1 : 0) << "gimmick " << i;
    }
    // A marker takes 17 bytes: one for use, twelve for the position and four for the colour. 4608
    // of them end at 89681, where the boss flags begin.
    const size_t marker = 11345 + 4 * n + 17 * FlagIndex(3, 5, 1);
    EXPECT_EQ(b[marker], 1);
    EXPECT_EQ(F32At(b, marker + 1), 10.0f);
    EXPECT_EQ(F32At(b, marker + 5), 20.0f);
    EXPECT_EQ(F32At(b, marker + 9), 30.0f);
    EXPECT_EQ(S32At(b, marker + 13), 2);
    EXPECT_EQ(b[marker + 17], 0) << "the next marker, packed without alignment bytes";
    EXPECT_EQ(U32At(b, 89681 + 4 * n), 0x81u);
    // Word 12 is the last of the 13 event words, because the word of released places follows at
    // 89737.
    EXPECT_EQ(U32At(b, 89685 + 4 * n + 4 * 12), 0x80000001u);
    EXPECT_EQ(U32At(b, 89737 + 4 * n), 1u << 4);
    EXPECT_EQ(U32At(b, 89741 + 4 * n), 10u);
    const Inventory& inventory = Inventory::Instance();
    // The items come in the order of the owned list, 12 bytes each: id, number owned, number free.
    for (int i = 0; i < 10; ++i) {
        const size_t at = 89745 + 4 * n + 12 * i;
        const int32_t id = inventory.GetOwnedIdAt(i);
        EXPECT_EQ(S32At(b, at), id) << i;
        EXPECT_EQ(S32At(b, at + 4), inventory.GetCount(id)) << i;
        EXPECT_EQ(S32At(b, at + 8), inventory.GetFreeCount(id)) << i;
    }
    EXPECT_EQ(saves.GetRecord(4).fileTime, platform::GetFileInfo("savedata/save004.dat")->modified);
}

TEST_F(SaveDataTest, AFieldSaveLoadsBackIntoThatPlaceAndLoadingTwiceChangesNothing) {
    PlayInTheForest();
    // Taken before anything changes; the comparison after the load is made against these bytes.
    const Bytes saved = GameState();
    SaveData& saves = SaveData::Instance();
    ASSERT_TRUE(saves.WriteSlot(4));

    // Play on: everything a load restores changes.
    link_.playTime = 9999.0;
    PlayerState::Instance().SetMoney(1);
    PlayerState::Instance().SetMapNo(7);
    GameFlags::Instance().Reset();
    MapData::Instance().Reset();
    // With a wall in the list, the check inside RunMapScript means something; an empty list would
    // pass even if the load forgot to clear it.
    MapData::Instance().AddWall(WallRecord());
    Inventory::Instance().Add(1110, 50, 50);
    // A fourth member and the item above have to disappear again, so a load that only added to the
    // state would be caught.
    PartyData::Instance().JoinParty(chara::PIMBA, 3);
    ActionFieldState::Instance().SetPlayerMotion(kovolib::Vec3(), 0);

    // The scan reads the file again, so the load below works from the disk and not from the record
    // WriteSlot left behind.
    saves.ScanFiles();
    ASSERT_EQ(saves.GetValidCount(), 1);
    ASSERT_TRUE(saves.GetRecord(4).valid);
    link_.calls.clear();
    PlayerState::Instance().SetEntryPosition(3);  // pending from the play that went on
    ASSERT_TRUE(saves.LoadSlot(4));
    // The whole list is compared, so a call that is missing, doubled or out of order fails.
    EXPECT_EQ(link_.calls, (std::vector<std::string>{"FreezeScene", "RequestScene field", "RegisterPortraits",
                                                     "ClearPlaceLists",
                                                     "RunMapScript data/event/event_forest.luab", "ResetBgm",
                                                     "SetPlayTime", "UnloadPlaceArchive"}));
    EXPECT_EQ(link_.portraits, (std::vector<CHARA_ID>{chara::ORLEN, chara::VESSA, chara::MIREL}));
    EXPECT_TRUE(saves.TakeReleaseTexturesFlag());
    EXPECT_EQ(PlayerState::Instance().GetEntryPosition(), -1);
    const ActionFieldState& field = ActionFieldState::Instance();
    EXPECT_EQ(field.GetPlayerPosition().x, 1.5f);
    EXPECT_EQ(field.GetPlayerPosition().y, -1.25f) << "placed 1.0 above the saved point";
    // The player comes back standing still, although the speed was 4 at the time of saving.
    EXPECT_EQ(field.GetPlayerVelocity().x, 0.0f);
    EXPECT_EQ(field.GetFacingLeft(), 1);

    // The field places the player at the entry position; the rest of the game is as it was saved.
    PlayerState::Instance().SetPosition(kovolib::Vec3(1.5f, -2.25f, 3.0f));
    const Bytes loaded = GameState();
    EXPECT_EQ(loaded.size(), saved.size());
    // Compared inside EXPECT_TRUE so that a failure prints this one sentence and not two dumps of
    // almost 90 KB.
    EXPECT_TRUE(loaded == saved) << "the state after the load differs from the state saved";

    // Anything a load added instead of replacing, such as items or members, would be there twice
    // now.
    ASSERT_TRUE(saves.LoadSlot(4));
    PlayerState::Instance().SetPosition(kovolib::Vec3(1.5f, -2.25f, 3.0f));
    EXPECT_TRUE(GameState() == loaded) << "a second load of the same slot changed the state";
}

TEST_F(SaveDataTest, AWorldMapSaveKeepsNoPlaceAndLoadsWithoutAScript) {
    PlayInTheForest();
    SaveData& saves = SaveData::Instance();
    // This leaves the area, position and facing of the forest in the working record, so the save
    // on the world map has to clear them and cannot pass just because they were empty.
    ASSERT_TRUE(saves.Snapshot(SaveData::kSkateSlot));  // in the field, facing left
    ASSERT_EQ(saves.GetWorkingRecord().entryByte, 1);
    link_.scene = SaveLink::Scene::kWorldMap;
    ASSERT_TRUE(saves.WriteSlot(0));
    const SaveRecord& record = saves.GetRecord(0);
    EXPECT_EQ(record.area, 0);
    EXPECT_EQ(record.position.x, 0.0f);
    EXPECT_EQ(record.position.y, 0.0f);
    EXPECT_EQ(record.entryByte, 0);
    EXPECT_EQ(record.mapNo, 3) << "the last place stays";

    link_.calls.clear();
    ASSERT_TRUE(saves.LoadSlot(0));
    EXPECT_EQ(link_.requested, SaveLink::Scene::kWorldMap);
    // Unlike a load into the field, this one registers no portraits, clears no lists and runs no
    // script.
    EXPECT_EQ(link_.calls, (std::vector<std::string>{"FreezeScene", "RequestScene map", "ResetBgm", "SetPlayTime",
                                                     "UnloadPlaceArchive"}));
}

TEST_F(SaveDataTest, ValidCountRisesOnlyForAnEmptySlot) {
    SaveData& saves = SaveData::Instance();
    ASSERT_TRUE(saves.WriteSlot(3));
    EXPECT_EQ(saves.GetValidCount(), 1);
    ASSERT_TRUE(saves.WriteSlot(3));
    EXPECT_EQ(saves.GetValidCount(), 1);
    // A capture in memory counts as a filled slot as well, so the number rises without a file.
    ASSERT_TRUE(saves.Snapshot(SaveData::kSkateSlot));
    EXPECT_EQ(saves.GetValidCount(), 2);
    EXPECT_FALSE(saves.WriteSlot(SaveData::kSkateSlot)) << "the mini-game slot has no file";
    EXPECT_FALSE(saves.WriteSlot(-1));
    // The slots run from 0 to 99, so 100 is the first number past the end.
    EXPECT_FALSE(saves.Snapshot(100));
    EXPECT_FALSE(std::filesystem::exists("savedata/save099.dat"));
    EXPECT_EQ(saves.GetValidCount(), 2);
    EXPECT_FALSE(saves.LoadSlot(7)) << "empty";
    EXPECT_FALSE(saves.LoadSlot(100));
}

TEST_F(SaveDataTest, ABadTagIsReportedWithTheSlotCountedFromOne) {
    // Three files are scanned together: slot 7 with another version in its tag, slot 4 empty, and
    // slot 2 whole. The good one has to be read although the others are refused.
    Bytes file = NewGameFile();
    file[9] = '1';  // "lmv01_1_01"
    PutFile(7, file);
    PutFile(2, NewGameFile());
    PutFile(4, Bytes());  // a save that never got its bytes
    SaveData& saves = SaveData::Instance();
    saves.ScanFiles();
    EXPECT_TRUE(Reported("8番目のセーブデータのバージョンが一致しません。読み込みに失敗しました。"));
    EXPECT_TRUE(Reported("5番目のセーブデータが壊れています。読み込みに失敗しました。"));
    // An empty file has no tag to compare, so it counts as broken, not as a save of another
    // version.
    EXPECT_FALSE(Reported("5番目のセーブデータのバージョンが一致しません。読み込みに失敗しました。"));
    EXPECT_FALSE(saves.GetRecord(7).valid);
    EXPECT_FALSE(saves.GetRecord(4).valid);
    EXPECT_TRUE(saves.GetRecord(2).valid);
    EXPECT_EQ(saves.GetValidCount(), 1);
}

// A leftover is a slot's save or thumbnail name followed by .tmp and a number. A scan deletes
// files, so the names that almost fit matter as much here as those that do.
TEST_F(SaveDataTest, AScanRemovesWhatKilledSavesLeftAndNothingElse) {
    PutFile(2, NewGameFile());
    const std::vector<std::string> leftovers = {"savedata/save002.dat.tmp4242", "savedata/save098.bmp.tmp7"};
    // None of these is a leftover: slot 99 has no file of its own, notes is no save, the x is no
    // number, and the last is the save itself.
    const std::vector<std::string> kept = {"savedata/save099.dat.tmp1", "savedata/notes.tmp5",
                                           "savedata/save002.dat.tmpx", "savedata/save002.dat"};
    for (const std::string& path : leftovers) ASSERT_TRUE(platform::WriteFileAtomic(path, Bytes{1, 2, 3}));
    for (const std::string& path : kept) {
        // save002.dat is already there as a real save, and one byte written over it would spoil
        // the check on slot 2.
        if (!std::filesystem::exists(path)) {
            ASSERT_TRUE(platform::WriteFileAtomic(path, Bytes{1}));
        }
    }
    // A save whose rename was cut off after its last byte: a whole save, but not one the player was told of.
    ASSERT_TRUE(platform::WriteFileAtomic("savedata/save003.dat.tmp77", NewGameFile()));
    SaveData::Instance().ScanFiles();
    for (const std::string& path : leftovers) EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const std::string& path : kept) EXPECT_TRUE(std::filesystem::exists(path)) << path;
    // It is removed and not renamed into place, so slot 3 stays empty.
    EXPECT_FALSE(std::filesystem::exists("savedata/save003.dat.tmp77"));
    EXPECT_TRUE(SaveData::Instance().GetRecord(2).valid);
    EXPECT_FALSE(SaveData::Instance().GetRecord(3).valid);
    for (const char* line :
         {"savedata/save003.dat.tmp77, a whole save whose rename was cut off for savedata/save003.dat, removed",
          "savedata/save002.dat.tmp4242, an unfinished save for savedata/save002.dat, removed",
          "savedata/save098.bmp.tmp7, an unfinished thumbnail for savedata/save098.bmp, removed"})
        EXPECT_NE(Log().find(line), std::string::npos) << line << "\n" << Log();
}

// Each case spoils one thing in a good file. A scan has to refuse it with a report, and after that
// neither a scan nor a load may have changed the running game.
TEST_F(SaveDataTest, WhatIsNotASaveIsRefusedAndLeavesTheGameAsItWas) {
    const Bytes good = NewGameFile();
    const size_t n = U32At(good, 2076);
    ASSERT_EQ(n, 3u);
    // Every call starts from a new copy of the good file, so the cases do not add up.
    auto patched = [&](size_t at, uint32_t value) {
        Bytes b = good;
        platform::StoreU32(b.data() + at, value);
        return b;
    };
    auto patchedF32 = [&](size_t at, float value) {
        Bytes b = good;
        std::memcpy(b.data() + at, &value, 4);  // the test host is little-endian, as the file is
        return b;
    };
    auto patchedF64 = [&](size_t at, double value) {
        Bytes b = good;
        std::memcpy(b.data() + at, &value, 8);
        return b;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const size_t position = 2116 + 4 * n;
    Bytes longer = good;
    longer.push_back(0);
    const Bytes shorter(good.begin(), good.end() - 1);
    const size_t firstMarker = 11345 + 4 * n;
    Bytes badMarker = patched(firstMarker + 13, 4);
    // The used byte is set as well, because the new game has no marker there and the case is about
    // one that is in use.
    badMarker[firstMarker] = 1;
    Bytes farMarker = patchedF32(firstMarker + 5, -1e38f);
    farMarker[firstMarker] = 1;
    // 0x40000000 members of 4 bytes make exactly 2 to the power 32, which becomes 0 in 32-bit
    // arithmetic, so a size worked out that way would seem to fit. 0xFFFFFFFF items of 12 bytes
    // wrap in the same manner.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"one byte more", longer},
        {"one byte less", shorter},
        {"the tag alone", Bytes(good.begin(), good.begin() + 16)},
        {"nine members", patched(2076, 9)},
        {"a member count beyond the file", patched(2076, 0x40000000)},
        {"member 9", patched(2080, 9)},
        {"a member twice", patched(2084, chara::ORLEN)},
        {"party slot 9", patched(2080 + 4 * n, 9)},
        {"map 9", patched(2108 + 4 * n, 9)},
        {"area 64", patched(2112 + 4 * n, 64)},
        {"a used marker of colour 4", badMarker},
        {"a used marker at y -1e38", farMarker},
        {"position x NaN", patchedF32(position, nan)},
        {"position y infinite", patchedF32(position + 4, inf)},
        {"position z -1e38", patchedF32(position + 8, -1e38f)},
        {"position x a little beyond a million", patchedF32(position, 1000064.0f)},
        {"play time 1e300", patchedF64(16, 1e300)},
        {"play time NaN", patchedF64(16, std::nan(""))},
        {"play time -1", patchedF64(16, -1.0)},
        {"an item count beyond the file", patched(89741 + 4 * n, 11)},
        {"a huge item count", patched(89741 + 4 * n, 0xFFFFFFFF)},
    };
    SaveData& saves = SaveData::Instance();
    for (const auto& c : cases) {
        // The same slot is written over for every case, so the reports are cleared first;
        // otherwise the message of the case before would satisfy the check.
        PutFile(11, c.bytes);
        errors_.Clear();
        saves.ScanFiles();
        EXPECT_FALSE(saves.GetRecord(11).valid) << c.what;
        EXPECT_EQ(saves.GetValidCount(), 0) << c.what;
        EXPECT_TRUE(Reported("12番目のセーブデータが壊れています。読み込みに失敗しました。")) << c.what;
    }
    // The log is not cleared between the cases, so the reasons from the whole loop can be looked
    // up here.
    EXPECT_NE(Log().find("SaveData::ScanFiles Error::savedata/save011.dat"), std::string::npos);
    EXPECT_NE(Log().find("SaveData::ScanFiles Error::savedata/save011.dat play time 1e+300"), std::string::npos);
    EXPECT_NE(Log().find("SaveData::ScanFiles Error::savedata/save011.dat position (0, 0, -1e+38)"),
              std::string::npos);
    // The edges are still saves: a million units either way, a hundred years of play.
    for (const Bytes& edge : {patchedF32(position, -1000000.0f), patchedF64(16, 100 * 365.25 * 86400)}) {
        // Both values lie exactly on the limit: -1000000 for the position and 3155760000 seconds
        // for the play time. The position just beyond a million in the list above is refused.
        PutFile(15, edge);
        saves.ScanFiles();
        EXPECT_TRUE(saves.GetRecord(15).valid);
    }
    ASSERT_TRUE(platform::RemoveFile(SaveData::SaveFilePath(15)));

    // A folder and an empty file are no saves either; nothing in the game changed.
    const Bytes before = GameState();
    // A folder can carry a save's name but has no bytes to read, and the scan has to get past it.
    std::filesystem::create_directory("savedata/save012.dat");
    PutFile(13, Bytes());
    errors_.Clear();
    saves.ScanFiles();
    EXPECT_FALSE(saves.GetRecord(12).valid);
    EXPECT_FALSE(saves.GetRecord(13).valid);
    // An empty file is a save cut short, not one of another version.
    EXPECT_TRUE(Reported("14番目のセーブデータが壊れています。読み込みに失敗しました。"));
    EXPECT_FALSE(Reported("14番目のセーブデータのバージョンが一致しません。読み込みに失敗しました。"));
    EXPECT_FALSE(saves.LoadSlot(11));
    // No call reached the link, so the load was refused before it froze the scene or asked for
    // another.
    EXPECT_TRUE(link_.calls.empty());
    EXPECT_TRUE(GameState() == before);
}

TEST_F(SaveDataTest, ALoadRefusesUnknownItemsAndCapsCountsAtNinetyNine) {
    // Kept on the heap because a record holds the flags and markers of all nine places, much for a
    // stack frame.
    auto record = std::make_unique<SaveRecord>();
    SaveData::Instance().Snapshot(SaveData::kSkateSlot);
    *record = SaveData::Instance().GetWorkingRecord();
    // 150 owned and 120 in the bag.
    record->items = {{1110, 150, 120}};
    PutFile(0, WriteSaveFile(*record));
    // A known item stands before the unknown one, so a load that checked the items while adding
    // them would leave the first one behind.
    record->items = {{1110, 1, 1}, {987654, 1, 1}};
    PutFile(1, WriteSaveFile(*record));

    SaveData& saves = SaveData::Instance();
    saves.ScanFiles();
    ASSERT_EQ(saves.GetValidCount(), 2) << "item ids are checked when a slot is loaded";
    const Bytes before = GameState();
    EXPECT_FALSE(saves.LoadSlot(1));
    EXPECT_TRUE(Reported("2番目のセーブデータが壊れています。読み込みに失敗しました。"));
    EXPECT_TRUE(link_.calls.empty());
    EXPECT_TRUE(GameState() == before);

    ASSERT_TRUE(saves.LoadSlot(0));
    // The list of the save replaces the one in play; the starting equipment of the new game is
    // gone.
    EXPECT_EQ(Inventory::Instance().GetOwnedListSize(), 1);
    EXPECT_EQ(Inventory::Instance().GetCount(1110), 99);
    // Only the number owned is cut to 99; the bag count comes through as it was saved.
    EXPECT_EQ(Inventory::Instance().GetFreeCount(1110), 120);
}

// Loading after the mini-game brings back the party and the scene, but leaves alone what may
// change during it: money, flags, items and play time.
TEST_F(SaveDataTest, TheMiniGameLoadKeepsWhatTheMiniGameChanged) {
    PlayInTheForest();
    SaveData& saves = SaveData::Instance();
    ASSERT_TRUE(saves.Snapshot(SaveData::kSkateSlot));
    PlayerState::Instance().SetMoney(99999);
    GameFlags::Instance().SetEventFlags(9, 0x4);
    Inventory::Instance().Add(1110, 10, 10);
    PartyData::Instance().SetPartySlot(3, chara::VESSA);
    link_.playTime = 4000.0;
    link_.calls.clear();

    ASSERT_TRUE(saves.LoadSlotForSkate(SaveData::kSkateSlot));
    EXPECT_EQ(PlayerState::Instance().GetMoney(), 99999);
    EXPECT_EQ(GameFlags::Instance().TestEventFlags(9, 0x4), 0x4u);
    // 5 were owned at the time of the capture and 10 were added since. A full load would have gone
    // back to 5.
    EXPECT_EQ(Inventory::Instance().GetCount(1110), 15);
    EXPECT_EQ(PartyData::Instance().GetPartySlot(3), 0) << "the party comes back";
    EXPECT_EQ(link_.playTime, 4000.0);
    EXPECT_EQ(std::count(link_.calls.begin(), link_.calls.end(), "SetPlayTime"), 0);
    EXPECT_EQ(link_.requested, SaveLink::Scene::kField);
}

// A save whose last step fails, and one whose writer dies half-way: the previous save stays as it was.
class SaveWriteFailureTest : public SaveDataTest {
protected:
    // Slot 6 is saved with the new game's money, 0, before the forest game sets 5678, so the old
    // and the new save can be told apart by the money alone.
    void SetUp() override {
        SaveDataTest::SetUp();
        ASSERT_TRUE(SaveData::Instance().WriteSlot(6));
        previous_ = *platform::ReadWholeFile(SaveData::SaveFilePath(6));
        PlayInTheForest();
    }
    // Compares the bytes first, then scans and loads the slot. The load replaces the running game,
    // so this belongs at the end of a test.
    void ExpectPreviousSaveIntact() {
        EXPECT_EQ(platform::ReadWholeFile(SaveData::SaveFilePath(6)), previous_);
        SaveData& saves = SaveData::Instance();
        saves.ScanFiles();
        ASSERT_TRUE(saves.GetRecord(6).valid);
        EXPECT_TRUE(saves.LoadSlot(6));
        EXPECT_EQ(PlayerState::Instance().GetMoney(), 0) << "the new game's money, not the unsaved 5678";
    }
    Bytes previous_;
};

TEST_F(SaveWriteFailureTest, AFailedRenameIsAFailureAndLeavesTheOldFile) {
    // Returning false makes that step fail. The earlier steps go ahead, so the new file is
    // completely written by the time the rename fails.
    platform::SetAtomicWriteHook([](platform::AtomicWriteStep step, size_t) {
        return step != platform::AtomicWriteStep::kRename;
    });
    EXPECT_FALSE(SaveData::Instance().WriteSlot(6));
    // Slot 8 never had a save, so here a failure has to leave the slot empty and the valid count
    // as it was.
    EXPECT_FALSE(SaveData::Instance().WriteSlot(8));
    platform::SetAtomicWriteHook(nullptr);
    EXPECT_TRUE(Reported("セーブファイルの書き込みができませんでした"));
    EXPECT_EQ(SaveData::Instance().GetRecord(6).money, 0) << "the slot shows what its file holds";
    EXPECT_FALSE(SaveData::Instance().GetRecord(8).valid);
    EXPECT_EQ(SaveData::Instance().GetValidCount(), 1);
    // The one entry is the old file of slot 6: both failed writes removed their own temporary
    // files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("savedata"), {}), 1) << "no temporary file left";
    ExpectPreviousSaveIntact();
}

// SIGKILL cannot be caught, so the writer gets no chance to tidy up. The old save has to survive
// because the new one goes to another file first.
TEST_F(SaveWriteFailureTest, AWriterKilledHalfWayLeavesTheOldFile) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed once the first piece of the new file is on disk.
        platform::SetAtomicWriteHook([](platform::AtomicWriteStep step, size_t written) {
            if (step == platform::AtomicWriteStep::kWrite && written > 0) ::kill(::getpid(), SIGKILL);
            return true;
        });
        // Reached by the child alone, whose hook ends it during this call. If it should come back,
        // _exit ends the process without running the rest of the test a second time, and the check
        // for the signal fails in the parent.
        SaveData::Instance().WriteSlot(6);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was not killed";
    // The temporary name ends in the process number of its writer, which is the child's.
    const std::string partial = SaveData::SaveFilePath(6) + ".tmp" + std::to_string(child);
    ASSERT_TRUE(std::filesystem::exists(partial));
    EXPECT_EQ(std::filesystem::file_size(partial), platform::kAtomicWritePiece) << "killed in the middle";
    ExpectPreviousSaveIntact();
}

// What a writer killed at a random moment was doing, shared with the test. Money numbers the saves.
struct WriterProgress {
    // The fields are atomic and lie in memory shared by both processes, so the parent still reads
    // the writer's last values after it has been killed.
    std::atomic<int32_t> completed{0};  // the money of the last save WriteSlot finished
    std::atomic<int32_t> writing{0};    // the money of the save under way (completed between two saves)
    std::atomic<int32_t> stage{0};      // 0 outside the file's write, 1 writing, 2 syncing, 3 renaming
};
// Set before the fork, so the child inherits the pointer and sees the same mapping at the same
// address. It is null outside the test with the random kills.
WriterProgress* g_progress = nullptr;

// Saves back to back into slot 6 until killed, each with its own money from first on; writes a byte to ready
// once the first save is whole on disk.
[[noreturn]] void SaveUntilKilled(int32_t first, int ready) {
    platform::SetAtomicWriteHook([](platform::AtomicWriteStep step, size_t) {
        // The hook runs before its step is carried out, so the stage names the step that is about
        // to happen or under way.
        g_progress->stage = step == platform::AtomicWriteStep::kWrite  ? 1
                            : step == platform::AtomicWriteStep::kSync ? 2
                                                                       : 3;
        // A disk that syncs at once (a tmpfs, a busy machine's cache) makes the steps too short for a random kill
        // ever to fall in one: each lasts a little while, as on a real disk.
        ::usleep(300);
        return true;
    });
    for (int32_t money = first;; ++money) {
        // Noted before the save starts, while completed follows only after it. A kill just after
        // the rename, with 100007 on disk, then finds writing at 100007 and completed still at
        // 100006, and the file matches one of them.
        g_progress->writing = money;
        PlayerState::Instance().SetMoney(money);
        SaveData::Instance().WriteSlot(6);
        g_progress->stage = 0;
        g_progress->completed = money;
        // The parent must not kill earlier, or the file might still hold the save from before this
        // writer, which matches neither number.
        if (money == first && ::write(ready, "x", 1) != 1) ::_exit(1);
    }
}

// A writer killed at random moments of real saves, many times over: the slot's file is always one whole save,
// the one before or the one under way, never a mix, a cut-off file or none.
TEST_F(SaveWriteFailureTest, AWriterKilledAtRandomMomentsLeavesTheOldOrTheNewSaveWhole) {
    constexpr int kKills = 24;
    // The mapping is shared, so what the child stores reaches the parent; ordinary memory would be
    // copied at the fork.
    void* shared = ::mmap(nullptr, sizeof(WriterProgress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    g_progress = new (shared) WriterProgress();
    // The fixed seed gives the same delays in each run, although the moment a kill hits still
    // depends on the machine.
    std::mt19937 random(52);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    std::uniform_int_distribution<int> insideUs(0, 900);
    int stages[4] = {};
    for (int k = 0; k < kKills; ++k) {
        SCOPED_TRACE(k);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        // Each writer numbers its saves from its own 100000 upwards, so a save left by the writer
        // before cannot be taken for one of this writer's.
        const int32_t first = (k + 1) * 100000;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            SaveUntilKilled(first, ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        // The parent has closed its own writing end, so if the child dies early the read returns 0
        // instead of waiting for ever. The result is checked only after the kill and the wait, so
        // that no child is left running.
        const bool started = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        if (started && k % 2 == 1) {
            // Every other kill waits until a save is under way, so that kills fall inside the write however long
            // the work around it takes (a sanitizer's build, a busy machine); the rest fall anywhere.
            for (int i = 0; i < 200000 && g_progress->stage == 0; ++i) ::usleep(10);
            ::usleep(static_cast<useconds_t>(insideUs(random)));
        } else if (started) {
            ::usleep(static_cast<useconds_t>(delayUs(random)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(started) << "the writer did not finish its first save";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was not killed";
        // The child has been waited for, so the shared values no longer change.
        ++stages[g_progress->stage];

        const std::optional<Bytes> file = platform::ReadWholeFile(SaveData::SaveFilePath(6));
        ASSERT_TRUE(file.has_value()) << "no save left";
        auto record = std::make_unique<SaveRecord>();
        std::string reason;
        // The file is read directly and not through a scan, which would remove the leftovers. They
        // pile up over all the kills for the last check of the test.
        ASSERT_EQ(ReadSaveFile(file->data(), file->size(), "save006.dat", record.get(), &reason), SaveFileCheck::kOk)
            << reason;
        const int32_t completed = g_progress->completed, writing = g_progress->writing;
        EXPECT_TRUE(record->money == completed || record->money == writing)
            << record->money << " is neither " << completed << " nor " << writing;
    }
    // Kills fall inside the file's write, where the danger lies.
    EXPECT_GT(stages[1] + stages[2] + stages[3], 0) << "no kill fell inside a save";
    RecordProperty("kills outside the write, writing, syncing, renaming",
                   std::to_string(stages[0]) + " " + std::to_string(stages[1]) + " " + std::to_string(stages[2]) +
                       " " + std::to_string(stages[3]));
    ::munmap(shared, sizeof(WriterProgress));
    // The mapping is gone, and the pointer must not outlive it.
    g_progress = nullptr;

    SaveData& saves = SaveData::Instance();
    saves.ScanFiles();
    ASSERT_TRUE(saves.GetRecord(6).valid);
    // Only the save of slot 6 is left, so the one scan removed the temporary files of all the
    // killed writers.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("savedata"), {}), 1) << "the leftovers are gone";
}

TEST_F(SaveDataTest, AThumbnailWithoutACaptureRemovesThePictureOfAnEarlierSave) {
    kovolib::RenderManager::Instance().ReleaseModels();  // and with them any capture
    PutFile(5, NewGameFile());
    ASSERT_TRUE(platform::WriteFileAtomic(SaveData::ThumbnailPath(5), Bytes{'o', 'l', 'd'}));
    // The call fails, yet it deletes the old picture, because a slot showing the picture of
    // another save would mislead more than one showing none.
    EXPECT_FALSE(SaveData::Instance().WriteThumbnail(5));
    EXPECT_FALSE(std::filesystem::exists(SaveData::ThumbnailPath(5)));
    EXPECT_EQ(SaveData::ThumbnailPath(5), "savedata/save005.bmp");
    // The slot number is padded to three digits, so 42 becomes 042.
    EXPECT_EQ(SaveData::SaveFilePath(42), "savedata/save042.dat");
}

}  // namespace
