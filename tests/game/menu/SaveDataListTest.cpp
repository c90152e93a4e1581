// The save and load list: the texts of a row (in a fixed time zone), the jump to the newest save on the first
// opening, and, on the started game through the keyboard, a save that writes its file and thumbnail, a save
// that fails to write, and a load from the title's continue.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>

#include "engine/render/RenderManager.h"
#include "game/SystemHub.h"
#include "game/data/CharaId.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/data/SaveData.h"
#include "game/menu/SaveDataList.h"
#include "platform/Cp932.h"
#include "platform/FileIO.h"
#include "tests/game/menu/MenuTestSupport.h"

using namespace palvo;
using palvo::menu::SaveDataList;
using palvo::menu::SaveRowTexts;
namespace key = platform::key;

namespace {

// The process's time zone for the life of the object.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // Copied into a string, because the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again, so that local times follow the new zone from here on.
        tzset();
    }
    ~ScopedTimeZone() {
        // A zone that was unset is unset again rather than set to an empty string, which the C
        // library treats differently.
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string old_;
    bool had_ = false;
};

// The literals here are UTF-8 and the row texts code page 932, so expected Japanese texts are
// converted before they are compared.
const std::string& J(const char* utf8) { return platform::Cp932(utf8); }

// A valid record with fixed values. The status is filled in only when the leader indexes the
// array, so that a test can pass a leader such as -3 and still get a record.
SaveRecord Saved(int32_t leader, int32_t mapNo, int32_t area) {
    SaveRecord record;
    record.valid = 1;
    record.fileTime = 1700000000;  // 2023-11-14 22:13:20 UTC
    record.playTime = 3725.9;      // 1 h 2 min 5.9 s
    record.partySlots[0] = leader;
    record.mapNo = mapNo;
    record.area = area;
    record.money = 1234;
    record.points = 56;
    if (leader >= 0 && leader < kSavedStatusCount) {
        record.statuses[leader].level = 7;
        record.statuses[leader].hp = 88;
        record.statuses[leader].maxHp = 120;
    }
    return record;
}

TEST(SaveDataListRows, EveryTextOfARowAndTheBlanksOfBadValues) {
    // POSIX counts the offset west of UTC, so -9 is nine hours ahead: 22:13:20 on the 14th becomes
    // 07:13:20 on the 15th.
    const ScopedTimeZone zone("JST-9");
    // Points into the PartyData singleton, so the name is changed in place for FormatRow to find.
    char* name = PartyData::Instance().GetCharacterData(chara::ORLEN).name;
    std::strncpy(name, "Orlen", kCharaNameSize);

    // Slots count from 0 and are shown from 1, so 4 gives [05]. The play time drops its fraction:
    // 3725.9 s is shown as 01:02:05.
    const SaveRowTexts row = SaveDataList::FormatRow(4, Saved(chara::ORLEN, 7, 3));
    EXPECT_EQ(row.slot, "[05]");
    EXPECT_EQ(row.date, "2023/11/15  07:13:20 ") << "local time, nine hours ahead";
    EXPECT_EQ(row.place, J("陽だまりの丘"));
    EXPECT_EQ(row.leader, "Orlen");
    EXPECT_EQ(row.level, J("段  7"));
    EXPECT_EQ(row.hp, "HP    88/  120");
    EXPECT_EQ(row.money, J("所持金：1234"));
    EXPECT_EQ(row.points, J("ＶＰ：56"));
    EXPECT_EQ(row.time, "01:02:05");

    EXPECT_EQ(SaveDataList::FormatRow(4, Saved(chara::ORLEN, 7, 0)).place, J("地図移動")) << "saved on the world map";
    SaveRecord longPlay = Saved(chara::ORLEN, 0, 1);
    // 61 h 0 min 59 s, shown with 61 - 60 = 1 hour.
    longPlay.playTime = 61.0 * 3600.0 + 59.0;
    EXPECT_EQ(SaveDataList::FormatRow(0, longPlay).time, "01:00:59") << "hours wrap at 60";

    // A map number or a leader outside its table leaves its texts blank.
    for (int32_t mapNo : {-1, 9, 1000}) EXPECT_EQ(SaveDataList::FormatRow(0, Saved(1, mapNo, 2)).place, "") << mapNo;
    // Leader 0 does index the statuses, so Saved gives it level 7 and 88 of 120 HP; the row has to
    // leave them out all the same. The money does not depend on the leader and stays.
    for (int32_t leader : {0, 9, -3, 40}) {
        const SaveRowTexts bad = SaveDataList::FormatRow(0, Saved(leader, 0, 1));
        // The joined texts are empty only if all three are, so one check covers them.
        EXPECT_EQ(bad.leader + bad.level + bad.hp, "") << leader;
        EXPECT_EQ(bad.money, J("所持金：1234")) << leader;
    }

    // Without a save the message, slot number included, takes the leader's text and the others
    // stay blank.
    const SaveRowTexts empty = SaveDataList::FormatRow(11, SaveRecord());
    EXPECT_EQ(empty.leader, " -- [12] No Save Data -- ");
    EXPECT_EQ(empty.slot + empty.date + empty.place + empty.level + empty.hp + empty.money + empty.points + empty.time,
              "");
    // The singleton outlives this test, so the name is emptied for those that follow.
    name[0] = '\0';
}

// The top follows the slot up to 95 and the row takes the rest: slot 97 gives top 95 and row 97 -
// 95 = 2. Slot -1, no save found, gives the start of the list.
TEST(SaveDataListRows, TheWindowThatShowsASlotKeepsItsTopAtMost95) {
    struct Case {
        int32_t slot, top, row;
    } cases[] = {{-1, 0, 0}, {0, 0, 0}, {50, 50, 0}, {95, 95, 0}, {96, 95, 1}, {97, 95, 2}, {98, 95, 3}};
    for (const Case& c : cases) {
        // Neither value is an expected result, so an output WindowFor leaves unwritten fails the
        // check.
        int32_t top = -7, row = -7;
        SaveDataList::WindowFor(c.slot, &top, &row);
        EXPECT_EQ(top, c.top) << c.slot;
        EXPECT_EQ(row, c.row) << c.slot;
    }
}

class SaveListTest : public menutest::MenuGameTest {
protected:
    // The records and the list's cursor are kept outside the fixture, so both are reset before the
    // game starts; otherwise an earlier test's cursor would stop the jump to the newest save.
    void SetUp() override {
        SaveData::Instance().Reset();
        SaveDataList::ResetCursor();
        MenuGameTest::SetUp();
    }
    void TearDown() override {
        // The hook is global; removed first, it cannot reach writes made after this test.
        platform::SetAtomicWriteHook(nullptr);
        SaveDataList::ResetCursor();
        MenuGameTest::TearDown();
        SaveData::Instance().Reset();
    }
    // Saves in the slots with the files' times, then the title again, which reads them.
    void WriteSaves(const std::map<int32_t, int64_t>& times) {
        // A slot just written carries the present time. Setting the file's time afterwards lets a
        // case choose which save is newest, or make two equal.
        for (const auto& [slot, time] : times) {
            ASSERT_TRUE(SaveData::Instance().WriteSlot(slot));
            std::filesystem::last_write_time(
                SaveData::SaveFilePath(slot),
                std::filesystem::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(time)));
        }
        SwitchTo(kSceneTitle);
        // The switch makes a new title, so the handle kept from the old one has to be replaced.
        title_ = FindTitle();
        ASSERT_NE(title(), nullptr);
    }
    // As the title opens it: the list's pool is reserved when it is first opened.
    SaveDataList* Open(bool load) {
        kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        if (!kovolib::ObjectFactory<SaveDataList>::Instance().IsReserved()) objects.Reserve<SaveDataList>(1);
        SaveDataList* list = objects.Create<SaveDataList>(title());
        // Create can give null, which is passed on for the caller to check.
        if (list && load) list->SetLoadMode();
        return list;
    }
    static bool Dead(const kovolib::ObjectHandle<SaveDataList>& list) { return !list.IsAlive(); }
};

TEST_F(SaveListTest, TheFirstOpeningJumpsToTheNewestSaveAndLaterOnesKeepTheCursor) {
    struct Case {
        std::map<int32_t, int64_t> times;
        int32_t newest, top, row;
    } cases[] = {
        {{}, -1, 0, 0},
        {{{97, 1700000000}}, 97, 95, 2},
        {{{10, 1700000000}, {20, 1700000000}}, 10, 10, 0},  // a tie keeps the lower slot
        {{{5, 1600000000}, {30, 1700000000}, {60, 1650000000}}, 30, 30, 0},
    };
    for (const Case& c : cases) {
        // The files of the case before would otherwise compete for the newest save.
        std::filesystem::remove_all("savedata");
        SaveDataList::ResetCursor();
        WriteSaves(c.times);
        EXPECT_EQ(SaveDataList::FindNewestSlot(), c.newest);
        kovolib::ObjectHandle<SaveDataList> list = Open(true);
        ASSERT_TRUE(list.IsAlive());
        EXPECT_EQ(SaveDataList::GetListTop(), c.top);
        EXPECT_EQ(SaveDataList::GetVisibleRow(), c.row);
        // The pool holds a single list, so this one is killed and given a frame before the next
        // case opens another.
        list.Get()->Kill();
        Frame();
    }
    // Moved, closed and opened again: where it was left, not at the newest save.
    kovolib::ObjectHandle<SaveDataList> list = Open(true);
    Frame();
    // The last case left the cursor on slot 30, so two steps down give 32. The newest save is
    // still 30, which tells a kept cursor from a second jump.
    Tap({key::Down});
    Tap({key::Down});
    EXPECT_EQ(SaveDataList::GetCursorSlot(), 32);
    Press({menutest::kCancel});
    EXPECT_TRUE(Dead(list));
    Frame();
    list = Open(true);
    EXPECT_EQ(SaveDataList::GetCursorSlot(), 32);
}

TEST_F(SaveListTest, ASaveWritesTheFileAndTheThumbnailAndSaysSoButNotOnTheFirstFrame) {
    ASSERT_TRUE(Frame());
    // The thumbnail is made from the captured screen, so the capture has to come before the save.
    kovolib::RenderManager::Instance().CaptureScreen(0.25f);
    PlayerState::Instance().SetMoney(4321);
    kovolib::ObjectHandle<SaveDataList> list = Open(false);
    ASSERT_TRUE(list.IsAlive());
    ASSERT_EQ(SaveDataList::GetCursorSlot(), 0);
    // 0 + 1 + 1 - 1 = 1. The first step falls on the list's opening frame, so the arrows already
    // work there, unlike decide.
    Tap({key::Down});
    Tap({key::Down});
    Tap({key::Up});
    ASSERT_EQ(SaveDataList::GetCursorSlot(), 1);
    // Decide on the list's first frame is not taken.
    list.Get()->Kill();
    Frame();
    list = Open(false);
    // Tap also runs a frame with the key let go, so the decide further down counts as a new press.
    Tap({menutest::kDecide});
    EXPECT_FALSE(platform::GetFileInfo(SaveData::SaveFilePath(1)));
    EXPECT_EQ(SystemHub::Instance().GetNoticeText(), "");

    Press({menutest::kDecide});
    EXPECT_TRUE(list.IsAlive()) << "a save keeps the list open";
    EXPECT_TRUE(platform::GetFileInfo(SaveData::SaveFilePath(1)));
    EXPECT_TRUE(platform::GetFileInfo(SaveData::ThumbnailPath(1)));
    EXPECT_EQ(SaveData::Instance().GetRecord(1).money, 4321);
    EXPECT_TRUE(SaveDataList::HasThumbnail(1));
    EXPECT_EQ(SystemHub::Instance().GetNoticeText(), J("保存しました"));
}

TEST_F(SaveListTest, ASaveThatCannotBeWrittenShowsTheFailureAndKeepsTheOldRowAndPicture) {
    ASSERT_TRUE(Frame());
    kovolib::RenderManager::Instance().CaptureScreen(0.25f);
    const kovolib::ObjectHandle<SaveDataList> list = Open(false);
    ASSERT_TRUE(list.IsAlive());
    // Passes the opening frame, on which decide would be ignored.
    Frame();
    Tap({menutest::kDecide});
    ASSERT_TRUE(SaveData::Instance().GetRecord(0).valid);
    const auto picture = platform::ReadWholeFile(SaveData::ThumbnailPath(0));
    ASSERT_TRUE(picture);
    // Clears the first save's message, so that an empty notice below proves the second save showed
    // none.
    SystemHub::Instance().SetNotice("");

    PlayerState::Instance().SetMoney(999);
    kovolib::RenderManager::Instance().ReleaseModels();  // no capture: a written save would drop the picture
    // Every step but the rename is let through, so the write fails at the point where the new data
    // would replace the old file.
    platform::SetAtomicWriteHook([](platform::AtomicWriteStep step, size_t) {
        return step != platform::AtomicWriteStep::kRename;
    });
    Press({menutest::kDecide});
    platform::SetAtomicWriteHook(nullptr);
    EXPECT_TRUE(errors_.Contains(J("セーブファイルの書き込みができませんでした")));
    EXPECT_EQ(SystemHub::Instance().GetNoticeText(), "") << "no success is shown";
    EXPECT_NE(SaveData::Instance().GetRecord(0).money, 999) << "the row shows what the file holds";
    EXPECT_EQ(platform::ReadWholeFile(SaveData::ThumbnailPath(0)), picture);
    EXPECT_TRUE(SaveDataList::HasThumbnail(0));
}

TEST_F(SaveListTest, ContinueShowsTheThumbnailAndLoadsTheSaveButRefusesAnEmptySlot) {
    ASSERT_TRUE(Frame());
    kovolib::RenderManager::Instance().CaptureScreen(0.25f);
    PlayerState::Instance().SetMapNo(3);
    PlayerState::Instance().SetArea(2);
    ASSERT_TRUE(SaveData::Instance().WriteSlot(2));
    ASSERT_TRUE(SaveData::Instance().WriteThumbnail(2));
    // With no times given this writes nothing and only goes back to the title, which reads slot 2
    // from its file.
    WriteSaves({});
    ReachTitleMenu();
    ASSERT_EQ(title()->GetMenuIndex(), 1);
    Press({menutest::kDecide});
    ASSERT_TRUE(title()->IsWaitingForLoad());
    kovolib::ObjectHandle<SaveDataList> list = title()->GetSaveList();
    EXPECT_EQ(SaveDataList::GetCursorSlot(), 2);
    EXPECT_TRUE(SaveDataList::HasThumbnail(2));
    EXPECT_FALSE(SaveDataList::HasThumbnail(3));
    Frame();
    // Down moves from slot 2 to slot 3, which was never saved; Up below returns to 2. Different
    // keys in consecutive frames need no frame in between to be let go.
    Press({key::Down});
    Tap({menutest::kDecide});
    EXPECT_TRUE(list.IsAlive()) << "an empty slot does not load";
    Press({key::Up});
    Press({menutest::kDecide});
    EXPECT_TRUE(Dead(list));
    // The scene may change some frames after the load; the limit ends the wait if it never does,
    // and the check below then fails.
    for (int i = 0; i < 5 && kovolib::SceneManager::Instance().GetCurrentScene() == kSceneTitle; ++i) Frame();
    EXPECT_EQ(kovolib::SceneManager::Instance().GetCurrentScene(), kSceneField);
    EXPECT_EQ(PlayerState::Instance().GetMapNo(), 3);
    EXPECT_EQ(PlayerState::Instance().GetArea(), 2);
}

}  // namespace
