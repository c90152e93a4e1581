// The 34 commands through the real interpreter on cp932 texts: what each does to the game's records, the
// message and choice windows, the notices, the portraits and fades, and (through a recording stand-in) to the
// field's characters, player, camera, telop and shop.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/ArchiveManager.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/TextBox.h"
#include "game/SystemHub.h"
#include "game/data/ActionFieldState.h"
#include "game/data/GameFlags.h"
#include "game/data/Inventory.h"
#include "game/data/MapData.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/data/SaveData.h"
#include "game/event/EventState.h"
#include "game/object/GameObjectKeys.h"
#include "game/skate/SkateState.h"
#include "game/widget/GraphicsRegistry.h"
#include "game/widget/StandGraphic.h"
#include "platform/FileIO.h"
#include "sound/AudioOutput.h"
#include "sound/DirectXDriver.h"
#include "sound/SoundDriver.h"
#include "sound/Stream.h"
#include "sound/StreamList.h"
#include "tests/game/event/EventTestSupport.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/support/TestSupport.h"

using eventtest::Sjis;
using eventtest::Text;
using palvo::EventState;

namespace {

EventState& Events() { return EventState::Instance(); }

// The fixture adds a one-call runner and references to the game's shared records. The references
// bind to the same single instances the commands write to, so a test can prepare a value through
// `player` and read the command's result back from it without passing anything to the event.
class Commands : public eventtest::EventTest {
protected:
    // Mounts one text and runs it to its end; the frames it took.
    int Run(const std::string& text, int limit = 400) {
        // Each call mounts its text under the same path, so several Run calls in one test differ
        // in nothing but the text.
        MountEvents({{"data/event/test/run.txt", text}});
        // EXPECT and not ASSERT, because a fatal gtest assertion returns from the function without
        // a value and cannot be used in one that returns int.
        EXPECT_TRUE(Start("data/event/test/run.txt"));
        return RunToEnd(limit);
    }
    std::string Notice() const { return palvo::SystemHub::Instance().GetNoticeText(); }

    palvo::PlayerState& player = palvo::PlayerState::Instance();
    palvo::PartyData& party = palvo::PartyData::Instance();
    palvo::Inventory& inventory = palvo::Inventory::Instance();
};

}  // namespace

TEST_F(Commands, EveryCommandActsOnItsObject) {
    MountEvents({{"data/event/test/main.txt",
                  Text({"STAND_ON オルレン RIGHT 0;", "TALK オルレン;", "はじめまして$e", "",
                        "STAND_ACTIVE オルレン 1;", "STAND_NO_ACTIVE オルレン;", "", "STAND_OFF オルレン;", "",
                        "SPEED 0;", "", "ADD クイラ 5;", "", "SHOW ロルメ;", "", "HIDE ロルメ;", "",
                        "DIR オルレン LEFT;", "", "DIR ロルメ RIGHT;", "", "ANIM オルレン DOWN;", "",
                        "ANIM ロルメ ATTACK;", "", "ANIM ロルメ DANCE;", "", "PLAY_SE 3;", "",
                        "MESS 扉が 開いた;", "", "TELOP 地名;", "", "GET 1110 2 false;", "", "LOST 1110 1;", "",
                        "MONEY 100 false;", "", "RECOVER ;", "", "SHOP ロルメ 1;", "", "FLAG 3;", "",
                        "CAMERA なし 10 20 30;", "", "CAMERA ロルメ 5 -5 0;", "", "SHAKE 20;", "", "AREABG 2;", "",
                        "FADE IN 2;", "", "WAIT 1;", "", "EVENT next.txt;", "", "WAIT 1;"})},
                 {"data/event/test/next.txt", Text({"MAP ;"})}});
    // Place 3 selects the event word that FLAG writes, and area 2 is where Lorme stands in
    // `field.npcs`, hence the "35 2" in the expected calls. The request of 5 is there so that the
    // -1 read at the end must come from MAP.
    player.SetMapNo(3);
    player.SetArea(2);
    player.SetAreaRequest(5);
    palvo::StatusRecord& orlen = party.GetStatusRecord(1);
    // RECOVER needs something to repair: low hp, no lives, one ailment that can be cured (5) and
    // one marked permanent (-1) that has to survive.
    orlen.hp = 1;
    orlen.lives = 0;
    orlen.status[2] = 5;
    orlen.status[3] = -1;
    palvo::GraphicsRegistry& portraits = palvo::GraphicsRegistry::Instance();
    // The portrait has to be registered and created before the event starts, since STAND_ON is
    // expected to put this very object into a slot.
    portraits.Register(1);
    portraits.CreateAll();
    ASSERT_NE(portraits.Find(1), nullptr);
    // The picture shown by TELOP comes from this name and not from the word written after the
    // command in the text.
    palvo::ActionFieldState::Instance().SetTelopFile("data/field/telop/ostwen.png");
    field.eye = kovolib::Vec3(100.0f, 50.0f, -300.0f);
    field.npcs[{35, 2}] = kovolib::Vec3(40.0f, 10.0f, 0.0f);
    // Counts are taken beforehand and compared as differences, so the check does not depend on
    // what a new game starts with.
    const int32_t herbs = inventory.GetCount(1110);
    const int32_t money = player.GetMoney();

    ASSERT_TRUE(Start("data/event/test/main.txt"));
    // A single frame carries out the STAND_ON block. The slot has to be looked at now, because the
    // later commands and the end of the event empty it again.
    Frame();
    EXPECT_EQ(portraits.GetFirstSlot(), portraits.Find(1)) << "RIGHT: place 1";
    RunToEnd();

    EXPECT_TRUE(Events().IsFinished());
    // Orlen's commands go to the player and Lorme's to the character 35 in area 2. ANIM with the
    // unknown word DANCE leaves no entry between SetNpcMotion and ShowTelop, and this event, which
    // ends through MAP, adds no closing MoveCamera after the shake.
    const std::vector<std::string> calls = {
        "ShowNpc 35 2",
        "HideNpc 35 2",
        "TurnPlayer left",
        "TurnNpc 35 2 right",
        "SetPlayerMotion 17",
        "SetNpcMotion 35 2 5",
        "ShowTelop data/field/telop/ostwen.png",
        "OpenShop 1",
        "MoveCamera (110,70,-300) 30 follow",  // the remembered eye + (10, 20)
        "MoveCamera (45,55,-300) 1 stay",      // x: 40 + 5; y: eye 50 - 5 + 10; z: the eye's; at least 1 frame
        "ShakeCamera 20",
    };
    EXPECT_EQ(field.calls, calls);
    EXPECT_EQ(palvo::ActionFieldState::Instance().GetTelopFile(), "") << "the telop's name is used up";
    // ADD is checked in three places: membership, the level 5 given in the text, and the party
    // slot.
    EXPECT_TRUE(party.IsMember(4));
    EXPECT_EQ(party.GetStatusRecord(4).level, 5);
    EXPECT_EQ(party.GetPartySlot(3), 4) << "the first empty slot takes the new member";
    EXPECT_EQ(Notice(), Sjis("扉が 開いた")) << "MESS reads blanks up to ';'";
    // GET adds 2 and LOST takes 1, so the net change is one more than at the start.
    EXPECT_EQ(inventory.GetCount(1110), herbs + 2 - 1);
    EXPECT_EQ(player.GetMoney(), money + 100);
    EXPECT_EQ(orlen.hp, orlen.maxHp);
    EXPECT_EQ(orlen.lives, orlen.maxLives);
    EXPECT_EQ(orlen.status[2], 0);
    EXPECT_EQ(orlen.status[3], -1) << "a permanent ailment stays";
    // The 3 in FLAG 3 is a bit number, giving 1 << 3 = 8, while the 3 passed here is the place set
    // above.
    uint32_t word = 0;
    palvo::GameFlags::Instance().GetEventWord(3, &word);
    EXPECT_EQ(word, 8u) << "FLAG sets bit 3 of the current place's word";
    EXPECT_EQ(palvo::MapData::Instance().GetAreaBGType(), 2);
    EXPECT_EQ(player.GetAreaRequest(), -1) << "MAP asks for the world map";
    EXPECT_EQ(Events().cameraHome(), kovolib::Vec3()) << "the end of the event forgets the camera home";
    EXPECT_EQ(portraits.GetFirstSlot(), nullptr);
    EXPECT_EQ(portraits.GetSecondSlot(), nullptr);
    EXPECT_FALSE(window->IsVisible());
}

TEST_F(Commands, StandOnAnyWordButRightTakesPlaceTwo) {
    palvo::GraphicsRegistry& portraits = palvo::GraphicsRegistry::Instance();
    MountEvents({{"data/event/test/s.txt", Text({"STAND_ON オルレン LEFT 0;", "WAIT 1;", "", "END ;"})}});
    portraits.Register(1);
    portraits.CreateAll();
    ASSERT_TRUE(Start("data/event/test/s.txt"));
    // The slots are read after one frame, while the event is still before its END, because the end
    // of an event empties both of them.
    Frame();
    EXPECT_EQ(portraits.GetSecondSlot(), portraits.Find(1));
    EXPECT_EQ(portraits.GetFirstSlot(), nullptr);
}

// The first line of BATTLE gives the kind of encounter and the number of the music; each following
// line gives a name and a level for the next enemy slot. The first text also shows a portrait, to
// see what a battle does to it.
TEST_F(Commands, BattleSetsTheEncounterTheMusicAndOneSlotPerLine) {
    palvo::GraphicsRegistry& portraits = palvo::GraphicsRegistry::Instance();
    MountEvents({{"data/event/test/b.txt",
                  Text({"STAND_ON オルレン RIGHT 0;", "BATTLE first 5;", "ケルヴァ 12;", "名無し 3;"})},
                 {"data/event/test/c.txt", Text({"BATTLE ambush -1;", "妖精 1;", "妖精 2;", "妖精 3;", "妖精 4;",
                                                 "妖精 5;"})}});
    portraits.Register(1);
    portraits.CreateAll();
    // 9 is the id that stands for no enemy. Filling the slots with it first lets the test tell a
    // slot the command wrote from one it left alone: the unknown name in slot 1 keeps id 9 but
    // still gets its level 3.
    for (int32_t slot = 0; slot < 4; ++slot) player.SetEnemy(9, 0, slot);  // as every area entry leaves them
    ASSERT_TRUE(Start("data/event/test/b.txt"));
    Frame();
    Frame();
    EXPECT_TRUE(Events().IsFinished());
    EXPECT_EQ(player.GetEncounterType(), 1);
    EXPECT_EQ(palvo::SystemHub::Instance().GetBattleBgm(), 5);
    EXPECT_EQ(player.GetEnemyId(0), 18);
    EXPECT_EQ(player.GetEnemyLevel(0), 12);
    EXPECT_EQ(player.GetEnemyId(1), 9) << "a name matching no character is no enemy";
    EXPECT_EQ(player.GetEnemyLevel(1), 3);
    EXPECT_EQ(player.GetEnemyId(2), 9);
    EXPECT_EQ(player.GetEnemyId(3), 9);
    EXPECT_EQ(Events().text(), "");
    // No end-of-event clean-up: the portrait stays shown, only the slots are emptied.
    EXPECT_EQ(portraits.GetFirstSlot(), nullptr);
    ASSERT_NE(portraits.Find(1), nullptr);
    EXPECT_NE(portraits.Find(1)->GetState(), palvo::StandGraphic::kHidden);
    EXPECT_NE(portraits.Find(1)->GetState(), palvo::StandGraphic::kLeaving);

    ASSERT_TRUE(Start("data/event/test/c.txt"));
    Frame();
    EXPECT_EQ(player.GetEncounterType(), 2);
    EXPECT_EQ(palvo::SystemHub::Instance().GetBattleBgm(), -1);
    // Slots 0 to 3 must hold levels 1 to 4. Had the fifth line wrapped round or overwritten a
    // slot, a 5 would appear among them.
    for (int32_t slot = 0; slot < 4; ++slot) EXPECT_EQ(player.GetEnemyLevel(slot), slot + 1) << "a fifth line is ignored";
}

// The music on a driver with a manual output and eight pieces of music.
TEST_F(Commands, PlayBgmPlaysOverTheAreaMusicBringsItBackAndStopsIt) {
    Qel::Audio::ManualAudioOutput output;
    // The output is installed before the driver is initialized, so the driver runs on this manual
    // output and the test advances the music itself with Update().
    Qel::Audio::SetAudioOutput(&output);
    testsupport::TempDir dir;
    const auto pcm = soundtest::Bytes(soundtest::Sine(3 * 1024, 2, 22050));
    std::filesystem::create_directories(dir.path() + "/stream_data");
    std::vector<Qel::StreamRecord> records;
    // Eight records give the ids 0 to 7, so PLAY_BGM 7 names the last one. Every file is written
    // under the name stored in its record, which is how the list and the files on disk are tied
    // together.
    for (int i = 0; i < 8; ++i) {
        records.push_back(soundtest::PcmRecord("m" + std::to_string(i) + ".pcm", static_cast<uint32_t>(pcm.size())));
        ASSERT_TRUE(platform::WriteFileAtomic(dir.path() + "/stream_data/" + records.back().fileName, pcm));
    }
    ASSERT_TRUE(platform::WriteFileAtomic(dir.path() + "/stream_data/stream.dat", Qel::WriteStreamList(records)));
    Qel::Core::CSoundDriver driver;
    ASSERT_TRUE(driver.Initialize());
    driver.SetStreamDirectory(dir.path() + "/stream_data/");
    palvo::SystemHub& hub = palvo::SystemHub::Instance();
    hub.SetSoundDriver(&driver);
    hub.ResetBgm();
    hub.PlayBgm(5, 60, 60);  // the area's music
    // A few more updates than the 60 passed to PlayBgm, so that the area's music has settled
    // before an event changes it. The later loops of 65 serve the same purpose after each change.
    for (int i = 0; i < 65; ++i) driver.Update();
    MountEvents({{"data/event/test/7.txt", Text({"PLAY_BGM 7;", "", "END ;"})},
                 {"data/event/test/5.txt", Text({"PLAY_BGM 5;", "", "END ;"})},
                 {"data/event/test/off.txt", Text({"PLAY_BGM -1;", "", "END ;"})}});

    ASSERT_TRUE(Start("data/event/test/7.txt"));
    RunToEnd();
    EXPECT_EQ(driver.current().id, 7) << "another id plays over the area music";
    EXPECT_EQ(driver.paused().id, 5) << "which is paused";
    // The hub goes on reporting the area's 5 while 7 is heard. That remembered id is what lets the
    // next text, which asks for 5, bring the paused music back.
    EXPECT_EQ(hub.GetCurrentBgm(), 5);
    for (int i = 0; i < 65; ++i) driver.Update();

    ASSERT_TRUE(Start("data/event/test/5.txt"));
    RunToEnd();
    EXPECT_EQ(driver.current().id, 5) << "the area's own id stops the other and resumes it";
    EXPECT_EQ(driver.paused().id, -1);
    EXPECT_EQ(hub.GetCurrentBgm(), 5);

    ASSERT_TRUE(Start("data/event/test/off.txt"));
    RunToEnd();
    EXPECT_EQ(hub.GetCurrentBgm(), -1) << "stopped and forgotten";
    for (int i = 0; i < 65; ++i) driver.Update();
    // Checked after the updates, because the stop is not asserted to take effect at the moment the
    // command runs.
    EXPECT_NE(driver.GetBackEnd()->GetSlotState(driver.current().slot), Qel::Core::CStream::kPlaying);

    // The driver and the output are locals while the hub and the audio setting outlive the test,
    // so both pointers are cleared before the locals are destroyed. The hub lets go first, then
    // the driver shuts down, and the output is detached last.
    hub.SetSoundDriver(nullptr);
    driver.Finalize();
    Qel::Audio::SetAudioOutput(nullptr);
}

TEST_F(Commands, MoneyZeroEmptiesTheOffertoryBox) {
    // An amount of 0 means the contents of the box: with 50 in it the money goes from 1000 to 1050
    // and the box to 0. An empty box is still announced, as 0 yen.
    for (int32_t jar : {0, 50}) {
        Events().Reset();
        MountEvents({});
        player.SetMoney(1000);
        player.SetCoinJar(jar);
        Run(Text({"MONEY 0 true;", "", "END ;"}));
        EXPECT_EQ(player.GetMoney(), 1000 + jar);
        EXPECT_EQ(player.GetCoinJar(), 0);
        EXPECT_EQ(Notice(), Sjis(jar == 0 ? "0円を入手" : "50円を入手"));
    }
    // A sum past the int32 range is clamped.
    Events().Reset();
    // 2147483000 + 99999 would be 2147582999, which is 99352 over the int32 maximum, so the result
    // stays at 2147483647 instead of turning negative.
    player.SetMoney(2147483000);
    Run(Text({"MONEY 99999 false;", "", "END ;"}));
    EXPECT_EQ(player.GetMoney(), 2147483647);
}

TEST_F(Commands, AddJoinsAndTakesAFreeSlotAnnouncingAllButOssia) {
    MountEvents({});
    Run(Text({"ADD オッシア 3;", "", "END ;"}));
    EXPECT_TRUE(party.IsMember(8));
    // Orlen's companions leave the last slot free at the start, so the first ADD fills slot 3 and
    // the next one finds the party full.
    EXPECT_EQ(party.GetPartySlot(3), 8);
    EXPECT_EQ(Notice(), "") << "Ossia joins silently";

    Events().Reset();
    Run(Text({"ADD クイラ 4;", "", "END ;"}));  // every slot taken
    EXPECT_TRUE(party.IsMember(4));
    EXPECT_EQ(party.FindPartySlot(4), -1) << "no slot for a full party";
    // The name must not be empty, or the comparison below would pass on brackets with nothing
    // between them.
    EXPECT_NE(party.GetCharacterData(4).name[0], 0);
    EXPECT_EQ(Notice(), Sjis("【") + party.GetCharacterData(4).name + Sjis("】が仲間になった"));

    // A name matching no character would add SYSTEM: refused.
    Events().Reset();
    Run(Text({"ADD だれか 4;", "", "END ;"}));
    // Character 0 is what an unmatched name resolves to, so a refusal is seen as 0 not being a
    // member plus the logged error.
    EXPECT_FALSE(party.IsMember(0));
    EXPECT_NE(Log().find("###Error::EventState::Add 0 is no party member"), std::string::npos);
}

TEST_F(Commands, GetAnnouncesOnlyWithTrueAndSaysWhenTheBagIsFull) {
    MountEvents({});
    // The notices are built from the item's own name, so the test holds whatever the item data
    // calls it.
    const std::string herb(inventory.LookupItem(1110)->GetName());
    const int32_t before = inventory.GetCount(1110);
    Run(Text({"GET 1110 3 false;", "", "END ;"}));
    EXPECT_EQ(inventory.GetCount(1110), before + 3);
    EXPECT_EQ(Notice(), "") << "silent GET";
    Events().Reset();
    Run(Text({"GET 1110 1 true;", "", "END ;"}));
    EXPECT_EQ(Notice(), herb + Sjis("を入手"));
    // Fills the bag to the limit of 99, so the next GET cannot add anything and has to give the
    // other notice.
    inventory.Add(1110, 99, 99);
    Events().Reset();
    Run(Text({"GET 1110 1 true;", "", "END ;"}));
    EXPECT_EQ(inventory.GetCount(1110), 99);
    EXPECT_EQ(Notice(), herb + Sjis("はこれ以上持ちきれない"));
    // Unknown items are skipped with a log line.
    Events().Reset();
    Run(Text({"GET 424242 1 true;", "", "LOST 424242 1;", "", "END ;"}));
    EXPECT_NE(Log().find("EventState::Get unknown item 424242"), std::string::npos);
    EXPECT_NE(Log().find("EventState::Lost unknown item 424242"), std::string::npos);
    EXPECT_EQ(inventory.GetCount(424242), 0);
    // LOST takes items away and never gives any back.
    Events().Reset();
    // The negative count is logged and changes nothing, and the second command takes 2 from 99,
    // leaving 97. If -5 were simply subtracted, the count would end at 102.
    Run(Text({"LOST 1110 -5;", "", "LOST 1110 2;", "", "END ;"}));
    EXPECT_EQ(inventory.GetCount(1110), 97);
    EXPECT_NE(Log().find("EventState::Lost count -5"), std::string::npos);
}

TEST_F(Commands, CameraMovesRelativeToTheHomeItRemembersUntilTheEventEnds) {
    MountEvents({{"data/event/test/cam.txt", Text({"CAMERA なし 10 0 20;", "", "CAMERA なし -10 5 -3;", "",
                                                   "CAMERA ロルメ 0 0 10;", "", "CAMERA オルレン 1.5 2 4;", "",
                                                   "SHAKE -5;", "", "END ;"})}});
    player.SetArea(1);
    palvo::ActionFieldState::Instance().SetPlayerPosition(kovolib::Vec3(7.0f, 3.0f, 9.0f));
    field.eye = kovolib::Vec3(100.0f, 40.0f, -200.0f);
    ASSERT_TRUE(Start("data/event/test/cam.txt"));
    // This frame runs the first CAMERA, which remembers the home (100, 40, -200). The eye is moved
    // right afterwards to prove that later offsets start from the home: -10 gives 90, where the
    // moved eye would give 100.
    Frame();
    field.eye = kovolib::Vec3(110.0f, 40.0f, -200.0f);  // the camera moved meanwhile
    RunToEnd();
    // The third number in the text is the duration in frames, so -3 becomes 1. END's closing call
    // carries x 110, which is the eye's present x and not the remembered 100.
    const std::vector<std::string> calls = {
        "MoveCamera (110,40,-200) 20 follow",
        "MoveCamera (90,45,-200) 1 follow",  // from the same home, not from the moved eye; frames below 1 are 1
        // Lorme is not in area 1: no move.
        "MoveCamera (8.5,45,-200) 4 stay",   // the player's entry position: x 7 + 1.5, y 40 + 2 + 3
        "ShakeCamera 0",
        "MoveCamera (110,40,-200) 1 follow",  // END hands the camera back
    };
    EXPECT_EQ(field.calls, calls);
    EXPECT_NE(Log().find("EventState::Camera character 35 not in area 1"), std::string::npos);
    EXPECT_EQ(Events().cameraHome(), kovolib::Vec3());
}

TEST_F(Commands, ASecondTelopAndAnEmptyMessageAreSkipped) {
    palvo::ActionFieldState::Instance().SetTelopFile("data/field/telop/a.png");
    // The first TELOP uses up the name, so the second finds none and logs it. An empty MESS leaves
    // the notice as it was; neither keeps the event from reaching END.
    Run(Text({"TELOP ;", "", "TELOP ;", "", "MESS ;", "", "END ;"}));
    EXPECT_EQ(field.calls, (std::vector<std::string>{"ShowTelop data/field/telop/a.png", "MoveCamera (0,0,0) 1 follow"}))
        << "the used name is empty the second time";
    EXPECT_NE(Log().find("EventState::Telop no picture named"), std::string::npos);
    EXPECT_NE(Log().find("EventState::Mess empty text"), std::string::npos);
    EXPECT_EQ(Notice(), "");
    palvo::ActionFieldState::Instance().SetTelopFile("data/field/telop/b.png");
    Events().Reset();
    Run(Text({"TELOP ;", "", "END ;"}));
    // The second to last entry is read because END adds its own MoveCamera after it. A refused
    // telop keeps its name, unlike one that was shown.
    EXPECT_EQ(field.calls[field.calls.size() - 2], "ShowTelop data/field/telop/b.png refused");
    EXPECT_EQ(palvo::ActionFieldState::Instance().GetTelopFile(), "data/field/telop/b.png");
}

TEST_F(Commands, TitleEventsWithoutAFieldSkipTheFieldCommands) {
    // With the field detached, each command that needs it logs a line and the event moves on to
    // the next. FLAG still works, because it writes to the game's flags and not to the field.
    Events().SetField(nullptr);
    player.SetMapNo(2);
    Run(Text({"DIR オルレン LEFT;", "", "CAMERA なし 1 1 1;", "", "SHAKE 6;", "", "SHOW ロルメ;", "", "FLAG -1;", "",
              "END ;"}));
    EXPECT_TRUE(Events().IsFinished());
    EXPECT_TRUE(field.calls.empty());
    for (const char* command : {"Dir", "Camera", "Shake", "Show"})
        EXPECT_NE(Log().find(std::string("EventState::") + command + " no field"), std::string::npos) << command;
    // FLAG uses the low five bits of its number: -1 & 31 = 31, so the topmost bit of place 2's
    // word is set.
    uint32_t word = 0;
    palvo::GameFlags::Instance().GetEventWord(2, &word);
    EXPECT_EQ(word, 0x80000000u) << "FLAG -1 sets bit 31";
}

TEST_F(Commands, EndingAndTheMiniGameHandOverToTheirScenes) {
    kovolib::SceneManager& scenes = kovolib::SceneManager::Instance();
    MountEvents({});
    Events().Reset();
    Run(Text({"ENDING ;"}));
    EXPECT_TRUE(Events().IsFinished());
    EXPECT_EQ(scenes.GetNextScene(), palvo::kSceneEnding);

    // Words 11 and 12 get different values, so that swapped or shifted clear masks would be
    // noticed. MINIGAME 1 selects course 11 and hands over exactly these two.
    uint32_t words[palvo::GameFlags::kEventWordCount] = {};
    words[11] = 0x15;
    words[12] = 0x3F;
    palvo::GameFlags::Instance().WriteRecord(0, words, 0);
    // The position is put into the field, not into PlayerState, so finding it in PlayerState
    // afterwards proves that the command copied it for the return.
    field.player = kovolib::Vec3(12.0f, 34.0f, 0.0f);
    player.SetMoney(777);
    Events().Reset();
    Run(Text({"MINIGAME 1;"}));
    EXPECT_TRUE(Events().IsFinished());
    EXPECT_EQ(scenes.GetNextScene(), palvo::kSceneSkateTitle);
    palvo::skate::SkateState& skate = palvo::skate::SkateState::Instance();
    EXPECT_EQ(skate.course, 11);
    EXPECT_EQ(skate.clearMasks[0], 0x15u);
    EXPECT_EQ(skate.clearMasks[1], 0x3Fu);
    EXPECT_EQ(player.GetPosition(), kovolib::Vec3(12.0f, 34.0f, 0.0f));
    EXPECT_EQ(palvo::SaveData::Instance().GetRecord(99).money, 777) << "the return point is captured";
    Events().Reset();
    Run(Text({"MINIGAME 0;"}));
    EXPECT_EQ(skate.course, 9);
    // The mask must not be left over from the previous run: 0x15 gives way to 0, since no words
    // but 11 and 12 were set.
    EXPECT_EQ(skate.clearMasks[0], 0u);
}

// A line of the window holds 56 bytes and SPEED n shows a whole line in n frames, so a speech of 28 bytes is
// complete on the draw whose frame counter reaches n / 2; 0 or less brings back the 40 frames of the default.
TEST_F(Commands, SpeedSetsHowManyFramesTheSpeechTakesToShow) {
    const struct {
        const char* command;
        int draws;  // draws of the typing window up to the one that completes the speech
    } cases[] = {{"SPEED 10;", 6}, {"SPEED 30;", 16}, {"SPEED 0;", 21}, {"SPEED -5;", 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        MountEvents({{"data/event/test/speed.txt",
                      Text({c.command, "", "TALK オルレン;", "いろはにほへとちりぬるをわか$e", "", "END ;"})}});
        ASSERT_TRUE(Start("data/event/test/speed.txt"));
        Frame();  // SPEED
        Frame();  // TALK opens the window with the speech
        const kovolib::TextBox* box = palvo::MessageWindow::GetTextBox();
        ASSERT_NE(box, nullptr);
        // The whole speech must be in the box, with the closing $e removed, before draws are
        // counted, or the count would measure a different text.
        ASSERT_EQ(std::string(box->Text()), Sjis("いろはにほへとちりぬるをわか"));
        int draws = 0;
        // The limit of 100 turns a speech that never completes into a failed comparison instead of
        // an endless loop.
        while (!box->IsFinished() && draws < 100) {
            Frame();
            ++draws;
        }
        EXPECT_EQ(draws, c.draws);
        RunToEnd();
        ASSERT_TRUE(Events().IsFinished());
    }
}

TEST_F(Commands, PlaySeHandsItsNumberToTheSoundService) {
    widgettest::SoundProbe probe(3);  // only sound effect 3 is registered
    // The number without a sound goes first, while the probe has heard nothing, so the later hit
    // can come from 3 alone.
    Run(Text({"PLAY_SE 4;", "", "END ;"}));
    EXPECT_FALSE(probe.Played()) << "another number plays nothing";
    Run(Text({"PLAY_SE 3;", "", "END ;"}));
    EXPECT_TRUE(probe.Played());
}
