// The heroine in the running game's field scene, driven by the keyboard: she walks, opens a box, breaks a
// barrel, jumps, slides, throws her talisman, finds a character to talk to and runs into a field enemy, which
// starts the battle of its placement; back from the battle she stands where she was and the enemy is gone.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/action/ActionObject.h"
#include "game/action/EnemyArrangement.h"
#include "game/action/EnemyUnit.h"
#include "game/action/FieldObjects.h"
#include "game/action/NpcList.h"
#include "game/action/PlayerUnit.h"
#include "game/data/ActionFieldState.h"
#include "game/data/Inventory.h"
#include "game/data/ItemDatabase.h"
#include "game/data/MapData.h"
#include "game/data/PlayerState.h"
#include "game/data/SaveData.h"
#include "game/object/GameObjectKeys.h"
#include "tests/game/GameTestSupport.h"

using namespace palvo;
using namespace palvo::action;

namespace {

constexpr uint8_t kKeyRight = 205, kKeyDown = 208, kKeyDecide = 32, kKeyJump = 45, kKeyAction = 30,
                  kKeySlow = 42;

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
};

TEST_F(FieldScene, TheHeroineExploresAndAFieldEnemyStartsItsBattle) {
    ASSERT_TRUE(Frame());
    PlayerState::Instance().SetMapNo(0);
    PlayerState::Instance().SetArea(1);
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
    EXPECT_TRUE(map.IsGimmickBroken(0));
    // Into the fairy: its battle.
    for (int i = 0; i < 300 && PlayerState::Instance().GetEncounterType() == 0; ++i) Keys({kKeyRight}, 1);
    EXPECT_EQ(PlayerState::Instance().GetEncounterType(), 2);
    EXPECT_EQ(PlayerState::Instance().GetEnemyId(0), 20);
    EXPECT_EQ(PlayerState::Instance().GetEnemyLevel(0), 2);
    EXPECT_TRUE(EnemyArrangement::Instance().GetPlacements().begin()->second.defeated);
    const float stoodX = h->GetPosition().x;
    kovolib::SceneManager& scenes = kovolib::SceneManager::Instance();
    for (int i = 0; i < 200 && scenes.GetCurrentScene() != kSceneBattle; ++i) Keys({}, 1);
    ASSERT_EQ(scenes.GetCurrentScene(), kSceneBattle);
    // The battle is won: the field comes back.
    scenes.SetNextScene(kSceneField);
    Keys({}, 60);
    ASSERT_EQ(scenes.GetCurrentScene(), kSceneField);
    PlayerUnit* back = Heroine();
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(back->GetPosition().x, stoodX, 1.0f);
    EXPECT_EQ(back->protectFrames() > 0, true);
    EXPECT_EQ(kovolib::ObjectManager::Instance().FindByKind(kKindEnemy), nullptr);
    EXPECT_EQ(PlayerState::Instance().GetEncounterType(), 0);
}

}  // namespace
