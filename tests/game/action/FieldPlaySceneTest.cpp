// The heroine in the running game's field scene, driven by the keyboard: she walks, opens a box, breaks a
// barrel, jumps, slides, throws her talisman, finds a character to talk to and runs into a field enemy, which
// starts the battle of its placement; the battle is fought to its victory by the battle replays' scripted
// player, and back in the field she stands where she was, protected for a while, the enemy gone for good and
// the victory's rewards in her records.
// And a new game from the title: the arrival in Ostwen plays, a talk runs its event, the camp menu opens and
// closes. And saves loaded one after another beside a character.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/base/SystemLog.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/ObjectConstants.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/SystemHub.h"
#include "game/action/ActionCamera.h"
#include "game/action/ActionObject.h"
#include "game/action/EnemyUnit.h"
#include "game/action/FieldObjects.h"
#include "game/action/PlayerUnit.h"
#include "game/data/ActionFieldState.h"
#include "game/data/CharaId.h"
#include "game/data/EnemyArrangement.h"
#include "game/data/GameFlags.h"
#include "game/data/Inventory.h"
#include "game/data/ItemDatabase.h"
#include "game/data/MapData.h"
#include "game/data/NpcList.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/data/SaveData.h"
#include "game/event/EventState.h"
#include "game/menu/MenuObject.h"
#include "game/object/GameObjectKeys.h"
#include "game/widget/MessageWindow.h"
#include "platform/RenderDevice.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/replay/BattleReplayer.h"
#include "tests/game/replay/ReplayPolicy.h"

using namespace palvo;
using namespace palvo::action;

namespace {

constexpr uint8_t kKeyRight = 205, kKeyLeft = 203, kKeyDown = 208, kKeyDecide = 32, kKeyJump = 45, kKeyAction = 30,
                  kKeySlow = 42, kKeyMenu = 17, kKeyCancel = 45;

class FieldScene : public gametest::StartedGameTest {
protected:
    void SetUp() override {
        SaveData::Instance().Reset();
        PlayerState::Instance().Reset();
        MapData::Instance().Reset();
        StartedGameTest::SetUp();
    }
    void TearDown() override {
        StartedGameTest::TearDown();
        SaveData::Instance().Reset();
        PlayerState::Instance().Reset();
        MapData::Instance().Reset();
        EnemyArrangement::Instance().Clear();
        NpcList::Instance().Clear();
    }
    void Keys(std::initializer_list<uint8_t> held, int frames) {
        input_.ReleaseAllKeys();
        for (uint8_t k : held) input_.SetKey(k, true);
        for (int i = 0; i < frames; ++i) ASSERT_TRUE(Frame());
    }
    PlayerUnit* Heroine() {
        return dynamic_cast<PlayerUnit*>(kovolib::ObjectManager::Instance().FindByKind(kKindPlayerUnit));
    }
    // The field of a place's area through a save made there, Orlen alone, the place's arrival seen, the heroine
    // at x; false when the field did not start.
    void EnterArea(int32_t place, int32_t area, float x) {
        ASSERT_TRUE(Frame());
        PlayerState::Instance().SetMapNo(place);
        PlayerState::Instance().SetArea(area);
        GameFlags::Instance().SetEventFlags(place, 0x1);
        PartyData& party = PartyData::Instance();
        for (int32_t slot = 0; slot < kPartySlotCount; ++slot) party.SetPartySlot(slot, chara::SYSTEM);
        party.SetPartySlot(0, chara::ORLEN);
        SaveData& saves = SaveData::Instance();
        ASSERT_TRUE(saves.WriteSlot(0));
        saves.ScanFiles();
        ASSERT_TRUE(saves.LoadSlot(0));
        ActionFieldState::Instance().SetPlayerPosition(kovolib::Vec3(x, 0.0f, 0.0f));
        Keys({}, 120);
        ASSERT_EQ(kovolib::SceneManager::Instance().GetCurrentScene(), kSceneField);
        ASSERT_NE(Heroine(), nullptr);
    }
    // The frame drawn anew, row 0 at the top.
    std::vector<uint32_t> Picture() {
        EXPECT_TRUE(kovolib::SceneManager::Instance().Draw());
        platform::RenderDevice* device = SystemHub::Instance().GetDevice();
        std::vector<uint32_t> frame(800 * 600);
        if (device) EXPECT_TRUE(device->ReadPixels(device->BackBuffer(), 0, 0, 800, 600, frame.data()));
        return frame;
    }
    // Pixels of the screen rectangle (a projected centre, in pixels from the top left; half sizes)
    // that differ clearly between two pictures.
    static int Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const kovolib::Vec2& at,
                       int halfWidth, int halfHeight) {
        int changed = 0;
        const int cx = static_cast<int>(at.x), cy = static_cast<int>(at.y);
        for (int y = std::max(0, cy - halfHeight); y < std::min(600, cy + halfHeight); ++y)
            for (int x = std::max(0, cx - halfWidth); x < std::min(800, cx + halfWidth); ++x) {
                const uint32_t p = a[static_cast<size_t>(y) * 800 + x], q = b[static_cast<size_t>(y) * 800 + x];
                int most = 0;
                for (int shift : {16, 8, 0}) {
                    const int d = static_cast<int>(p >> shift & 0xFF) - static_cast<int>(q >> shift & 0xFF);
                    most = std::max(most, std::abs(d));
                }
                changed += most > 24 ? 1 : 0;
            }
        return changed;
    }
    // Frames until the running event ends (at most limit), confirming each message with the menu button; false
    // when it is still running.
    bool UntilEventEnds(int limit) {
        EventState& events = EventState::Instance();
        for (int i = 0; i < limit && events.IsRunning(); ++i) {
            const MessageWindow* window = SystemHub::Instance().GetFieldMessageWindow();
            // A press, then a frame without, so that every press is a new one.
            if (window && !window->IsIdle() && i % 2 == 0)
                Keys({kKeyMenu}, 1);
            else
                Keys({}, 1);
            if (HasFatalFailure()) return false;
        }
        return !events.IsRunning();
    }
};

TEST_F(FieldScene, TheHeroineExploresAndWinsTheBattleAFieldEnemyStarts) {
    ASSERT_TRUE(Frame());
    PlayerState::Instance().SetMapNo(0);
    PlayerState::Instance().SetArea(1);
    // Past the arrival in Ostwen: no event holds the heroine when the field starts.
    GameFlags::Instance().SetEventFlags(0, 0x1);
    // Orlen alone at level 10, so that the fight against the fairy stays short.
    PartyData& party = PartyData::Instance();
    for (int32_t slot = 0; slot < kPartySlotCount; ++slot) party.SetPartySlot(slot, chara::SYSTEM);
    party.SetPartySlot(0, chara::ORLEN);
    party.LoadStatFile(chara::ORLEN, 10);
    StatusRecord& orlen = party.GetStatusRecord(chara::ORLEN);
    orlen.hp = orlen.maxHp;
    orlen.lives = orlen.maxLives;
    SaveData& saves = SaveData::Instance();
    ASSERT_TRUE(saves.WriteSlot(0));
    saves.ScanFiles();
    ASSERT_TRUE(saves.LoadSlot(0));
    const int32_t area = PlayerState::Instance().GetArea();
    ActionFieldState::Instance().SetPlayerPosition(kovolib::Vec3(0.0f, 0.0f, 0.0f));
    const int32_t item = ItemDatabase::Instance().items().begin()->first;
    MapData& map = MapData::Instance();
    TreasureRecord box;
    box.area = area;
    box.itemId = item;
    box.position.Set(150.0f, 0.0f, 0.0f);
    map.AddTreasure(box);
    // The barrel's slot follows the gimmicks the place's script put in the area.
    int32_t barrelSlot = 0;
    for (const GimmickRecord& g : map.GetGimmicks()) barrelSlot += g.area == area ? 1 : 0;
    GimmickRecord barrel;
    barrel.area = area;
    barrel.mode = kGimmickMoney;
    barrel.content = 50;
    barrel.position.Set(700.0f, 0.0f, 0.0f);
    map.AddGimmick(barrel);
    NpcList::Instance().Add(36, area, 400.0f, 0.0f, false);
    EnemyPlacement fairy;
    fairy.kind = 20;
    fairy.area = area;
    fairy.aiKind = kAiNone;
    fairy.startX = 850.0f;
    for (int32_t i = 0; i < kEnemySlotCount; ++i) {
        fairy.enemyIds[i] = i == 0 ? 20 : 9;
        fairy.enemyLevels[i] = i == 0 ? 2 : 1;
    }
    EnemyArrangement::Instance().Add(fairy);
    Keys({}, 90);
    PlayerUnit* h = Heroine();
    ASSERT_NE(h, nullptr);
    // Walk to the box and open it.
    for (int i = 0; i < 200 && h->GetPosition().x < 130.0f; ++i) Keys({kKeySlow, kKeyRight}, 1);
    Keys({}, 20);
    const int32_t items = Inventory::Instance().GetCount(item);
    Keys({kKeyDecide}, 1);
    EXPECT_TRUE(h->InState(&PlayerUnit::StateOpenTreasure));
    Keys({}, 40);
    Keys({kKeyDecide}, 1);
    Keys({}, 40);
    EXPECT_EQ(Inventory::Instance().GetCount(item), items + 1);
    EXPECT_TRUE(map.IsTreasureOpened(0));
    // Run to the character: the talk target is hers.
    bool metTovik = false;
    for (int i = 0; i < 200 && h->GetPosition().x < 380.0f; ++i) {
        Keys({kKeyRight}, 1);
        metTovik = metTovik || h->GetTalkTargetCharaId() == 36;
    }
    Keys({}, 20);
    metTovik = metTovik || h->GetTalkTargetCharaId() == 36;
    EXPECT_TRUE(metTovik);
    // A jump, a slide, a talisman.
    const float groundY = h->GetPosition().y;
    float highest = groundY;
    Keys({kKeyJump}, 1);
    for (int i = 0; i < 60; ++i) {
        Keys({kKeyJump}, 1);
        highest = std::max(highest, h->GetPosition().y);
    }
    Keys({}, 40);
    EXPECT_GT(highest, groundY + 50.0f);
    EXPECT_TRUE(h->InState(&PlayerUnit::StateStand));
    Keys({kKeyDown}, 5);
    const float slideFrom = h->GetPosition().x;
    Keys({kKeyDown, kKeyJump}, 1);
    EXPECT_TRUE(h->InState(&PlayerUnit::StateSlide));
    Keys({kKeyDown}, 10);
    EXPECT_GT(h->GetPosition().x, slideFrom + 60.0f);
    Keys({}, 40);
    Keys({kKeyAction}, 1);
    bool thrown = false;
    for (int i = 0; i < 30 && !thrown; ++i) {
        Keys({}, 1);
        thrown = kovolib::ObjectManager::Instance().FindByKind(kKindPlayerBullet) != nullptr;
    }
    EXPECT_TRUE(thrown);
    Keys({}, 40);
    // Up to the barrel and strike it.
    const int32_t money = PlayerState::Instance().GetMoney();
    for (int i = 0; i < 200 && h->GetPosition().x < 660.0f; ++i) Keys({kKeySlow, kKeyRight}, 1);
    Keys({}, 20);
    Keys({kKeyDecide}, 1);
    Keys({}, 40);
    EXPECT_EQ(PlayerState::Instance().GetMoney(), money + 50);
    EXPECT_TRUE(map.IsGimmickBroken(barrelSlot));
    // Into the fairy: its battle.
    for (int i = 0; i < 300 && PlayerState::Instance().GetEncounterType() == 0; ++i) Keys({kKeyRight}, 1);
    EXPECT_EQ(PlayerState::Instance().GetEncounterType(), 2);
    EXPECT_EQ(PlayerState::Instance().GetEnemyId(0), 20);
    EXPECT_EQ(PlayerState::Instance().GetEnemyLevel(0), 2);
    EXPECT_TRUE(EnemyArrangement::Instance().GetPlacements().begin()->second.defeated);
    const float stoodX = h->GetPosition().x;
    const uint8_t facedLeft = h->GetFacingLeft();
    kovolib::SceneManager& scenes = kovolib::SceneManager::Instance();
    for (int i = 0; i < 200 && scenes.GetCurrentScene() != kSceneBattle; ++i) Keys({}, 1);
    ASSERT_EQ(scenes.GetCurrentScene(), kSceneBattle);
    // Where the field's camera looked from when the fade-out ended.
    const kovolib::Vec3 eye = ActionFieldState::Instance().GetCameraEye();
    EXPECT_GT(eye.Length(), 0.0f);

    // The fight, as the battle replays' scripted player fights it; nobody looks at its pictures.
    const StatusRecord before = party.GetStatusRecord(chara::ORLEN);
    const int32_t jar = PlayerState::Instance().GetCoinJar();
    replaytest::BattleReplayer fighter(*game_, input_, clock_);
    const std::unique_ptr<replaytest::ReplayPolicy> fight = replaytest::MakePolicy("fight");
    ASSERT_NE(fight, nullptr);
    game_->setDrawGate([&scenes] { return scenes.GetCurrentScene() != kSceneBattle; });
    int32_t frame = 0;
    for (; frame < 3000 && scenes.GetCurrentScene() == kSceneBattle; ++frame)
        ASSERT_TRUE(fighter.Step(fight->Next(frame)));
    game_->setDrawGate(nullptr);
    ASSERT_EQ(scenes.GetCurrentScene(), kSceneField) << "after " << frame << " battle frames";

    // Won: the experience and the coin jar's money are in the records, and the heroine's own record is the
    // party's.
    const StatusRecord& after = party.GetStatusRecord(chara::ORLEN);
    EXPECT_TRUE(after.level > before.level || after.experience > before.experience)
        << before.level << " " << before.experience << " -> " << after.level << " " << after.experience;
    EXPECT_GT(after.hp, 0);
    EXPECT_GT(PlayerState::Instance().GetCoinJar(), jar);
    PlayerUnit* back = Heroine();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetStatusRecord().level, after.level);
    EXPECT_EQ(back->GetStatusRecord().experience, after.experience);
    // Back where she stood, facing as she did, the camera looking from where it did, 120 frames of protection.
    EXPECT_NEAR(back->GetPosition().x, stoodX, 1.0f);
    EXPECT_EQ(back->GetFacingLeft(), facedLeft);
    const ActionCamera* camera = ActionObject::Current()->GetCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(camera->GetEye().x, eye.x, 1.0f);
    EXPECT_NEAR(camera->GetEye().y, eye.y, 1.0f);
    EXPECT_NEAR(camera->GetEye().z, eye.z, 1.0f);
    EXPECT_EQ(back->protectFrames(), 120);
    // The fairy stays beaten: marked so, not made again, and no battle is pending.
    EXPECT_TRUE(EnemyArrangement::Instance().GetPlacements().begin()->second.defeated);
    EXPECT_EQ(kovolib::ObjectManager::Instance().FindByKind(kKindEnemy), nullptr);
    EXPECT_EQ(PlayerState::Instance().GetEncounterType(), 0);
    int protectedFor = 0;
    for (; protectedFor < 200 && back->protectFrames() > 0; ++protectedFor) Keys({}, 1);
    EXPECT_NEAR(protectedFor, 120, 1);
    EXPECT_EQ(scenes.GetCurrentScene(), kSceneField);
    EXPECT_EQ(kovolib::ObjectManager::Instance().FindByKind(kKindEnemy), nullptr);
}

TEST_F(FieldScene, ANewGameArrivesInOstwenTalksAndOpensTheCampMenu) {
    kovolib::SceneManager& scenes = kovolib::SceneManager::Instance();
    ASSERT_TRUE(Frame());
    ASSERT_EQ(scenes.GetCurrentScene(), kSceneTitle);
    // Decide through the logo and on "new game" until the field starts.
    for (int i = 0; i < 60 && scenes.GetCurrentScene() != kSceneField; ++i) {
        Keys({kKeyDecide}, 1);
        Keys({}, 9);
    }
    ASSERT_EQ(scenes.GetCurrentScene(), kSceneField);
    auto* root = ActionObject::Current();
    ASSERT_NE(root, nullptr);
    EventState& events = EventState::Instance();
    EXPECT_EQ(events.GetField(), root);
    // The arrival: the map script's check on the first entry into area 1 started the prologue.
    ASSERT_TRUE(events.IsRunning());
    PlayerUnit* h = Heroine();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->InState(&PlayerUnit::StateTalk));
    EXPECT_EQ(GameFlags::Instance().TestEventFlags(0, 0x1), 0u);
    ASSERT_TRUE(UntilEventEnds(900));
    // Its telop was shown (the picture's name is used up), its FLAG 0 set, its notice left.
    EXPECT_TRUE(ActionFieldState::Instance().GetTelopFile().empty());
    EXPECT_NE(GameFlags::Instance().TestEventFlags(0, 0x1), 0u);
    EXPECT_NE(SystemHub::Instance().GetNoticeText(), "");
    // The field's own first fade-in (180 frames) may outlast the event.
    for (int i = 0; i < 120 && !root->IsExploring(); ++i) Keys({}, 1);
    EXPECT_TRUE(root->IsExploring());
    EXPECT_TRUE(h->InState(&PlayerUnit::StateStand));

    // The innkeeper a little to the right: decide beside her runs her event (a rest behind a fade).
    for (int i = 0; i < 400 && h->GetPosition().x < 200.0f; ++i) Keys({kKeyRight}, 1);
    Keys({}, 20);
    bool beside = false;
    for (int i = 0; i < 200 && !beside; ++i) {
        Keys({kKeySlow, kKeyRight}, 1);
        beside = h->GetTalkTargetCharaId() == chara::LORME;
    }
    ASSERT_TRUE(beside) << h->GetPosition().x;
    Keys({}, 1);
    Keys({kKeyDecide}, 1);
    ASSERT_TRUE(events.IsRunning());
    EXPECT_TRUE(h->InState(&PlayerUnit::StateTalk));
    // The menu button only turns the pages while an event runs.
    ASSERT_TRUE(UntilEventEnds(600));
    EXPECT_FALSE(root->IsInMenu());
    Keys({}, 2);
    EXPECT_TRUE(h->InState(&PlayerUnit::StateStand));

    // The camp menu from the field, and back.
    Keys({kKeyMenu}, 1);
    Keys({}, 1);
    for (int i = 0; i < 30 && !root->IsInMenu(); ++i) Keys({}, 1);
    ASSERT_TRUE(root->IsInMenu());
    menu::MenuObject* campMenu = root->GetCampMenu();
    ASSERT_NE(campMenu, nullptr);
    for (int i = 0; i < 60 && !campMenu->InTopMenu(); ++i) Keys({}, 1);
    Keys({kKeyCancel}, 1);
    for (int i = 0; i < 120 && !root->IsExploring(); ++i) Keys({}, 1);
    EXPECT_TRUE(root->IsExploring());
    EXPECT_EQ(root->GetCampMenu(), nullptr);
    EXPECT_EQ(scenes.GetCurrentScene(), kSceneField);
    const std::string log = kovolib::SystemLog::Instance().Text();
    EXPECT_EQ(log.find("no field; skipped"), std::string::npos) << log;
    EXPECT_EQ(log.find("EventState::Step cannot go on"), std::string::npos) << log;
}

// Every barrel, lantern, jar, treasure and will-o'-wisp the map scripts place shows where it stands: taking it
// away from its place changes the picture there by at least the size of a small object on the screen.
struct PlacedObjects {
    int32_t place, area;
    float heroineX;
    int objects;  // how many boxes, treasures and obstacles the script places in the area
};

void PrintTo(const PlacedObjects& c, std::ostream* out) { *out << "place " << c.place << " area " << c.area; }

class FieldObjectsInSight : public FieldScene, public testing::WithParamInterface<PlacedObjects> {};

TEST_P(FieldObjectsInSight, EachShowsWhereItStands) {
    const PlacedObjects& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(EnterArea(c.place, c.area, c.heroineX));
    std::vector<kovolib::Object*> objects;
    const kovolib::ObjectManager& manager = kovolib::ObjectManager::Instance();
    for (const kovolib::ObjectEntry* e = manager.Head().updateNext; e && e != &manager.Tail(); e = e->updateNext)
        if (e->object && (e->object->GetKind() & (kKindGimmick | kKindTreasureBox | kKindObstacle)))
            objects.push_back(e->object);
    ASSERT_EQ(static_cast<int>(objects.size()), c.objects);
    for (kovolib::Object* o : objects) {
        const kovolib::Vec3 at = o->GetPosition();
        // The middle of a body about 30 units high standing at its position (a wisp hovers round it).
        const float raise = o->GetKind() == kKindObstacle ? 0.0f : 15.0f;
        const kovolib::Vec2 screen = kovolib::RenderManager::Instance().ProjectPerspective(
            kovolib::MatrixTranslation(at.x, at.y, at.z), kovolib::Vec3(0.0f, raise, 0.0f));
        const std::vector<uint32_t> there = Picture();
        const kovolib::Vec3 away(at.x + 5000.0f, at.y, at.z);
        o->SetPosition(away);
        if (auto* box = dynamic_cast<TreasureBox*>(o)) box->PlaceEffect(away);
        const std::vector<uint32_t> gone = Picture();
        o->SetPosition(at);
        if (auto* box = dynamic_cast<TreasureBox*>(o)) box->PlaceEffect(at);
        EXPECT_GE(Changed(there, gone, screen, 30, 30), 300) << "kind " << o->GetKind() << " at x " << at.x;
    }
}

// Ostwen's square (a jar) and back street (a barrel, a treasure), the forest's way in (a barrel, a will-o'-wisp).
INSTANTIATE_TEST_SUITE_P(Places, FieldObjectsInSight,
                         testing::Values(PlacedObjects{0, 1, -300.0f, 1}, PlacedObjects{0, 3, -350.0f, 2},
                                         PlacedObjects{3, 1, -330.0f, 2}));

// At an area's closed end the camera stops where the heroine, run up against the end wall, is still whole on
// the 800-pixel-wide screen.
struct AreaEnd {
    int32_t place, area;
    float fromX;
    bool right;
};

void PrintTo(const AreaEnd& c, std::ostream* out) {
    *out << "place " << c.place << " area " << c.area << (c.right ? " right" : " left");
}

class FieldAreaEnds : public FieldScene, public testing::WithParamInterface<AreaEnd> {};

TEST_P(FieldAreaEnds, KeepTheHeroineOnTheScreen) {
    const AreaEnd& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(EnterArea(c.place, c.area, c.fromX));
    PlayerUnit* h = Heroine();
    float lastX = h->GetPosition().x;
    for (int i = 0; i < 400; ++i) {
        Keys({c.right ? kKeyRight : kKeyLeft}, 1);
        if (i > 30 && h->GetPosition().x == lastX) break;
        lastX = h->GetPosition().x;
    }
    Keys({}, 30);
    const kovolib::Vec3 at = h->GetPosition();
    const float halfWidth = h->GetMotionRecord().halfWidth;
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    const auto screenX = [&renderer, &at](float dx) {
        return renderer.ProjectPerspective(kovolib::MatrixTranslation(at.x + dx, at.y, at.z), kovolib::Vec3()).x;
    };
    EXPECT_GE(screenX(-halfWidth), 0.0f) << "at x " << at.x;
    EXPECT_LE(screenX(halfWidth), 800.0f) << "at x " << at.x;
}

// Tesmar's middle and far areas and Ostwen's back street.
INSTANTIATE_TEST_SUITE_P(Places, FieldAreaEnds,
                         testing::Values(AreaEnd{2, 2, 400.0f, true}, AreaEnd{2, 2, -400.0f, false},
                                         AreaEnd{2, 3, 400.0f, true}, AreaEnd{0, 3, 300.0f, true}));

// At the inn a person pages the talk with decide and goes on pressing it to close "HP recovered": that press
// never starts the innkeeper's talk again, because the rest holds the heroine while its notice shows.
TEST_F(FieldScene, ThePressThatClosesTheRestsNoticeDoesNotStartTheInnAgain) {
    ASSERT_NO_FATAL_FAILURE(EnterArea(0, 1, 320.0f));
    PlayerUnit* h = Heroine();
    Keys({}, 2);
    ASSERT_EQ(h->GetTalkTargetCharaId(), chara::LORME);
    EventState& events = EventState::Instance();
    int starts = 0;
    bool wasRunning = false, noticeSeen = false;
    // Pressing on until the notice has gone again.
    for (int i = 0; i < 600 && (!noticeSeen || !SystemHub::Instance().GetNoticeText().empty() || events.IsRunning());
         ++i) {
        Keys(i % 4 == 0 ? std::initializer_list<uint8_t>{kKeyDecide} : std::initializer_list<uint8_t>{}, 1);
        starts += events.IsRunning() && !wasRunning ? 1 : 0;
        wasRunning = events.IsRunning();
        noticeSeen = noticeSeen || !SystemHub::Instance().GetNoticeText().empty();
    }
    EXPECT_TRUE(noticeSeen);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(events.IsRunning());
}

// Saves loaded one after another while the heroine stands beside the innkeeper: the load frees the characters'
// field motions, so the field it freezes takes no part in collisions until the loaded game's field takes over.
TEST_F(FieldScene, SavesLoadedBesideACharacterOneAfterAnotherEachBringTheFieldBack) {
    ASSERT_NO_FATAL_FAILURE(EnterArea(0, 1, 320.0f));
    for (int load = 0; load < 3; ++load) {
        Keys({}, 2);
        ASSERT_EQ(Heroine()->GetTalkTargetCharaId(), chara::LORME) << "load " << load;
        ASSERT_TRUE(SaveData::Instance().LoadSlot(0));
        EXPECT_NE(Heroine()->GetCollisionState(), kovolib::kCollisionListed) << "the frozen heroine is hit-tested";
        ActionFieldState::Instance().SetPlayerPosition(kovolib::Vec3(320.0f, 0.0f, 0.0f));
        Keys({}, 120);
        ASSERT_EQ(kovolib::SceneManager::Instance().GetCurrentScene(), kSceneField);
        ASSERT_NE(Heroine(), nullptr);
    }
}

// The forest's way in: walking in from the left a person comes to the exploding barrel under the will-o'-wisp
// that swings from a little before it to well beyond it, and the barrel struck at any moment of the swing blows
// the wisp away for the rest of the visit, so that the way on is free. Left alone, the wisp hurts and throws
// back whoever walks under it.
class ForestWayIn : public FieldScene {
protected:
    void SetUp() override {
        FieldScene::SetUp();
        ASSERT_NO_FATAL_FAILURE(Enter());
    }
    void Enter() {
        ASSERT_NO_FATAL_FAILURE(EnterArea(3, 1, -400.0f));
        barrel_ = nullptr;
        wisp_ = nullptr;
        const kovolib::ObjectManager& manager = kovolib::ObjectManager::Instance();
        for (const kovolib::ObjectEntry* e = manager.Head().updateNext; e && e != &manager.Tail(); e = e->updateNext) {
            if (auto* b = dynamic_cast<GimmickBox*>(e->object); b && b->GetMode() == kGimmickExploding) barrel_ = b;
            if (auto* o = dynamic_cast<Obstacle*>(e->object); o && o->GetKind() == Obstacle::kWisp) wisp_ = o;
        }
        ASSERT_NE(barrel_, nullptr);
        ASSERT_NE(wisp_, nullptr);
        hp_ = PartyData::Instance().GetStatusRecord(chara::ORLEN).hp;
    }
    int32_t HpLost() const { return hp_ - PartyData::Instance().GetStatusRecord(chara::ORLEN).hp; }
    // Frames on until the wisp turns back at the right (left) end of its swing.
    void UntilTheWispTurns(bool right) {
        float last = wisp_->GetPosition().x;
        bool moved = false;
        for (int i = 0; i < 400; ++i) {
            Keys({}, 1);
            const float x = wisp_->GetPosition().x;
            if (moved && (right ? x < last : x > last)) return;
            moved = moved || (right ? x > last : x < last);
            last = x;
        }
        ADD_FAILURE() << "the wisp did not turn";
    }
    bool WispGoneWithin(int frames) {
        for (int i = 0; i < frames; ++i) {
            Keys({}, 1);
            if (wisp_->IsVanishing()) return true;
        }
        return false;
    }

    GimmickBox* barrel_ = nullptr;
    Obstacle* wisp_ = nullptr;
    int32_t hp_ = 0;
};

TEST_F(ForestWayIn, TheBarrelStruckAsTheWispSwingsFarthestBlowsItAway) {
    PlayerUnit* h = Heroine();
    const float barrelX = barrel_->GetPosition().x;
    // Waiting back from the barrel, out of the wisp's reach, until it swings away; then up to the barrel and the
    // strike while the wisp is still far over the barrel's other side.
    ASSERT_NO_FATAL_FAILURE(UntilTheWispTurns(true));
    EXPECT_EQ(HpLost(), 0);
    for (int i = 0; i < 300 && h->GetPosition().x < barrelX - 40.0f; ++i) Keys({kKeyRight}, 1);
    ASSERT_LT(h->GetPosition().x, barrelX);
    EXPECT_GT(wisp_->GetPosition().x, barrelX + 40.0f);
    Keys({kKeyDecide}, 1);
    bool exploded = false, vanished = false;
    for (int i = 0; i < 20 && !vanished; ++i) {
        Keys({}, 1);
        exploded = exploded || barrel_->IsExploding();
        vanished = wisp_->IsVanishing();
    }
    ASSERT_TRUE(exploded);
    ASSERT_TRUE(vanished) << "wisp at x " << wisp_->GetPosition().x << ", barrel at x " << barrelX;
    EXPECT_NE(wisp_->GetCollisionState(), kovolib::kCollisionListed);
    const int32_t slot = wisp_->GetSlot();
    Keys({}, 40);
    EXPECT_TRUE(MapData::Instance().IsObstacleRemoved(slot));
    EXPECT_EQ(kovolib::ObjectManager::Instance().FindByKind(kKindObstacle), nullptr);
    // On past where the wisp swung, unhurt.
    for (int i = 0; i < 300 && h->GetPosition().x < barrelX + 250.0f; ++i) Keys({kKeyRight}, 1);
    EXPECT_GE(h->GetPosition().x, barrelX + 250.0f);
    EXPECT_EQ(HpLost(), 0);
}

TEST_F(ForestWayIn, TheBarrelsBlastReachesTheWispAtEitherEndOfItsSwing) {
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right ? "right end" : "left end");
        if (right) ASSERT_NO_FATAL_FAILURE(Enter());
        ASSERT_NO_FATAL_FAILURE(UntilTheWispTurns(right));
        barrel_->OnHit(nullptr);
        EXPECT_TRUE(WispGoneWithin(10)) << "wisp at x " << wisp_->GetPosition().x << ", barrel at x "
                                        << barrel_->GetPosition().x;
    }
}

TEST_F(ForestWayIn, WalkingOnUnderTheWispHurtsAndThrowsBack) {
    PlayerUnit* h = Heroine();
    const float barrelX = barrel_->GetPosition().x;
    bool hurt = false;
    for (int i = 0; i < 400 && !hurt && h->GetPosition().x < barrelX + 250.0f; ++i) {
        Keys({kKeyRight}, 1);
        hurt = h->InState(&PlayerUnit::StateHurt);
    }
    ASSERT_TRUE(hurt) << "walked on to x " << h->GetPosition().x;
    EXPECT_GT(HpLost(), 0);
    const float hurtAt = h->GetPosition().x;
    Keys({}, 10);
    EXPECT_LT(h->GetPosition().x, hurtAt);
}

}  // namespace
