// The area's small objects: what breaking each kind of gimmick box gives, the explosion against the obstacles,
// the chandelier's drop range, the notices' bytes and the spawner's full pools.
#include <gtest/gtest.h>

#include "game/action/EnemyUnit.h"
#include "game/action/FieldObjects.h"
#include "tests/game/action/FieldUnitTestSupport.h"

using namespace palvo;
using namespace palvo::action;

namespace {

class FieldObjects : public fieldtest::FieldTest {
protected:
    // Spawns a box through the field's spawner and then finds it by slot among the live objects. A
    // box already breaking is passed over, so one just struck in the same slot is not mistaken for
    // the new one. Returns null when no box was made.
    GimmickBox* Box(int32_t slot, int32_t mode, int32_t content, float x = 0.0f) {
        GimmickRecord r;
        r.mode = mode;
        r.content = content;
        r.position.Set(x, 0.0f, 0.0f);
        GetFieldObjectSpawner().SpawnGimmickBox(slot, r);
        GimmickBox* found = nullptr;
        fieldtest::ForEachLive([&](kovolib::Object* o) {
            if (auto* b = dynamic_cast<GimmickBox*>(o); b && b->GetSlot() == slot && !b->IsBreaking()) found = b;
        });
        return found;
    }
    // Works like Box but has no check for obstacles on their way out. If two live obstacles share
    // a slot the later one in the walk is returned, so each test gives its obstacles different
    // slots.
    Obstacle* AnObstacle(int32_t slot, int32_t kind, float x, float y) {
        ObstacleRecord r;
        r.kind = kind;
        r.position.Set(x, y, 0.0f);
        GetFieldObjectSpawner().SpawnObstacle(slot, r);
        Obstacle* found = nullptr;
        fieldtest::ForEachLive([&](kovolib::Object* o) {
            if (auto* b = dynamic_cast<Obstacle*>(o); b && b->GetSlot() == slot) found = b;
        });
        return found;
    }
};

// The expected bytes are written as escapes, so the comparison does not depend on the encoding
// this source file is saved in.
TEST_F(FieldObjects, TheNoticesAreTheirCp932Bytes) {
    EXPECT_EQ(ItemTakenFormat(), "%s\x82\xf0\x93\xfc\x8e\xe8");
    EXPECT_EQ(ItemFullFormat(), "%s\x82\xcd\x82\xb1\x82\xea\x88\xc8\x8f\xe3\x8e\x9d\x82\xc4\x82\xc8\x82\xa2");
    EXPECT_EQ(MoneyTakenFormat(), "%d\x89\x7e\x82\xf0\x93\xfc\x8e\xe8");
}

TEST_F(FieldObjects, EachGimmickModeGivesItsOwnAndIsRememberedBroken) {
    const int32_t item = ItemDatabase::Instance().items().begin()->first;
    EnemyArrangement::Instance().ReservePool(GetFieldEnemyMaker());  // room for the ambush's enemy
    PlayerState& state = PlayerState::Instance();
    state.SetMoney(100);
    struct Case {
        int32_t mode, content;
    };
    const Case cases[] = {{kGimmickEmpty, 0}, {kGimmickItem, item}, {kGimmickMoney, 250}, {kGimmickAmbush, 7}};
    // The index serves twice, as the case to run and as the slot of its box, so each round asks
    // about a box no earlier round has broken.
    for (int32_t slot = 0; slot < 4; ++slot) {
        const Case& c = cases[slot];
        SCOPED_TRACE(c.mode);
        // Emptied each round, because the money and empty cases compare the whole notice and must
        // not see one left by the round before.
        SystemHub::Instance().SetNotice("");
        // Counted anew each round, since the item box raises the count for the rounds after it.
        const int32_t items = Inventory::Instance().GetCount(item);
        GimmickBox* box = Box(slot, c.mode, c.content);
        ASSERT_NE(box, nullptr);
        box->OnHit(nullptr);
        Frames(10);
        EXPECT_FALSE(MapData::Instance().IsGimmickBroken(slot));  // ten frames of breaking first
        Frame();
        EXPECT_TRUE(MapData::Instance().IsGimmickBroken(slot));
        EXPECT_EQ(Inventory::Instance().GetCount(item), items + (c.mode == kGimmickItem ? 1 : 0));
        // Money carries over between rounds: 100 until the third box adds 250, then 350, which the
        // ambush leaves alone. The comparison with >= relies on the ambush mode being numbered
        // above the money mode, and the empty and item modes below it.
        EXPECT_EQ(state.GetMoney(), c.mode >= kGimmickMoney ? 350 : 100);
        if (c.mode == kGimmickMoney) {
            EXPECT_EQ(SystemHub::Instance().GetNoticeText(), "250\x89\x7e\x82\xf0\x93\xfc\x8e\xe8");
        }
        if (c.mode == kGimmickEmpty) {
            EXPECT_EQ(SystemHub::Instance().GetNoticeText(), "");
        }
    }
    // The ambush: a battle against CHARA_ID 19 at the content's level, three empty slots, its enemy untouchable.
    EXPECT_EQ(state.GetEnemyId(0), 19);
    // The ambush box was given content 7, which comes back as the level of the first enemy.
    EXPECT_EQ(state.GetEnemyLevel(0), 7);
    for (int32_t slot = 1; slot < 4; ++slot) {
        EXPECT_EQ(state.GetEnemyId(slot), 9);
        EXPECT_EQ(state.GetEnemyLevel(slot), 1);
    }
    EXPECT_EQ(state.GetEncounterType(), 2);
    EXPECT_TRUE(ActionFieldState::Instance().GetEncounterFlag());
    const kovolib::Object* enemy = kovolib::ObjectManager::Instance().FindByKind(kKindEnemy);
    ASSERT_NE(enemy, nullptr);
    EXPECT_NE(enemy->GetCollisionState(), kovolib::kCollisionListed);
}

TEST_F(FieldObjects, AnAmbushWithoutRoomForItsEnemyStillStartsTheBattle) {
    // One enemy is reserved and taken at once, so the box finds the pool empty when it breaks. The
    // battle data must be set all the same, and the failure shows only in the log.
    kovolib::ObjectManager::Instance().Reserve<EnemyUnit>(1);
    kovolib::ObjectManager::Instance().Create<EnemyUnit>();  // the only one
    GimmickBox* box = Box(0, kGimmickAmbush, 4);
    box->OnHit(nullptr);
    Frames(11);
    EXPECT_EQ(PlayerState::Instance().GetEnemyId(0), 19);
    EXPECT_NE(kovolib::SystemLog::Instance().Text().find("GimmickBox::OnHit Error::"), std::string::npos);
}

TEST_F(FieldObjects, AnItemNoTableKnowsIsLoggedAndGivesNothing) {
    GimmickBox* box = Box(3, kGimmickItem, 987654);
    box->OnHit(nullptr);
    // Ten frames of breaking and the one in which the content is given.
    Frames(11);
    // The box still counts as broken although its item is unknown, so a bad id does not leave a
    // box that can be struck again.
    EXPECT_TRUE(MapData::Instance().IsGimmickBroken(3));
    EXPECT_EQ(SystemHub::Instance().GetNoticeText(), "");
    EXPECT_NE(kovolib::SystemLog::Instance().Text().find("item 987654 does not exist"), std::string::npos);
}

TEST_F(FieldObjects, AnExplodingBarrelRemovesAWillOWispButNotAChandelier) {
    // Far from the chandelier, so it has no reason to drop by itself and its height at the end
    // shows what the blast did.
    fieldtest::TestHeroine* h = MakeHeroine(5000.0f);
    h->SetProtection(100000);
    Obstacle* wisp = AnObstacle(0, Obstacle::kWisp, 0.0f, 50.0f);
    Obstacle* chandelier = AnObstacle(1, Obstacle::kChandelier, 0.0f, 300.0f);
    GimmickBox* barrel = Box(0, kGimmickExploding, 0);
    barrel->OnHit(nullptr);
    EXPECT_TRUE(barrel->IsExploding());
    Frame();
    EXPECT_TRUE(wisp->IsVanishing());
    EXPECT_FALSE(chandelier->IsVanishing());
    // Vanishing begins in the first frame, but the map is asked about the removal only after the
    // wisp has had time to finish.
    Frames(40);
    EXPECT_TRUE(MapData::Instance().IsObstacleRemoved(0));
    EXPECT_FALSE(MapData::Instance().IsObstacleRemoved(1));
    EXPECT_EQ(chandelier->GetPosition().y, 300.0f);
}

TEST_F(FieldObjects, AChandelierFallsWhenTheHeroineIsWithin100AndIsGoneAtTheFloor) {
    fieldtest::TestHeroine* h = MakeHeroine(0.0f);
    h->SetProtection(100000);
    // The two stand on either side of the limit: 101 away stays up, exactly 100 away falls, and
    // the side does not matter.
    Obstacle* far = AnObstacle(0, Obstacle::kChandelier, 101.0f, 300.0f);
    Obstacle* near = AnObstacle(1, Obstacle::kChandelier, -100.0f, 300.0f);
    Frame();
    EXPECT_FALSE(far->IsFalling());
    EXPECT_TRUE(near->IsFalling());
    Frames(60);
    EXPECT_EQ(kovolib::ObjectManager::Instance().FindByKind(kKindObstacle), far);
    // Asked by slot, because the fallen chandelier's object is gone by now and its pointer must
    // not be used.
    EXPECT_FALSE(MapData::Instance().IsObstacleRemoved(1));  // it hangs again on the next entry
}

TEST_F(FieldObjects, AFullPoolSkipsTheRecord) {
    TreasureRecord r;
    // Nine records for a pool of eight: slots 0 to 7 get a box and the ninth is dropped without
    // stopping the caller.
    for (int32_t slot = 0; slot < 9; ++slot) GetFieldObjectSpawner().SpawnTreasureBox(slot, r);
    int count = 0;
    fieldtest::ForEachLive([&](kovolib::Object* o) { count += o->GetKind() == kKindTreasureBox; });
    EXPECT_EQ(count, 8);
}

}  // namespace
