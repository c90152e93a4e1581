// Orlen against Kelva and against Brolla in a drawn battle scene of the generated data, under the real
// controller and class list: the party's button attacks in every window (the spell card whenever it is offered),
// the stick weaves through the enemies' shots and spell cards, until the battle is won.
#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "game/Buttons.h"
#include "game/battle/BattleClassTable.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleObject.h"
#include "game/battle/BattleState.h"
#include "game/battle/GeneralEnemy.h"
#include "game/battle/chara/Orlen.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/object/Fade.h"
#include "game/object/GameObjectKeys.h"
#include "tests/game/battle/BattleControllerTestSupport.h"
#include "tests/game/object/SceneTestSupport.h"

namespace palvo::battle {
namespace {

class CharaFight : public scenetest::GeneratedScene {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartScene("battle characters fight"));
        kovolib::CollisionList::Instance().Reset();
        kovolib::ObjectManager::Instance().AddUpdateMask(kUpdateMaskBattle);
        kovolib::SeedAllRandom(1);
        BattleState::Instance().Reset();
        BattleState::Instance().ClearObjects();
        PartyData& party = PartyData::Instance();
        party.Initialize();
        party.NewGame();
        for (int32_t slot = 1; slot < kPartySlots; ++slot) party.SetPartySlot(slot, 0);
        party.SetPartySlot(0, chara::ORLEN);
        ASSERT_TRUE(party.LoadStatFile(chara::ORLEN, 30));
        StatusRecord& r = party.GetStatusRecord(chara::ORLEN);
        r.hp = r.maxHp;
        r.powerGauge = 5.0f;
        RegisterBattleClasses();
        kovolib::ObjectManager::Instance().Reserve<Fade>(2);
        input = std::make_unique<battletest::BattleInput>();
    }
    void ReleaseScene() override {
        input.reset();
        BattleClassTable::Instance().Clear();
        BattleState::Instance().ClearObjects();
        BattleState::Instance().Reset();
        PlayerState::Instance().Reset();
    }

    // The battle against the enemy, fought to its end; the controller's last state.
    BattleObject::State Fight(CHARA_ID enemy, int32_t level, int maxFrames) {
        PlayerState& player = PlayerState::Instance();
        player.Reset();
        player.SetEncounterType(kEncounterNormal);
        player.SetMapNo(2);
        player.SetEnemy(enemy, level, 0);
        for (int32_t slot = 1; slot < kEnemySlots; ++slot) player.SetEnemy(chara::ENEMY_NONE, 0, slot);
        kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        objects.Reserve<BattleObject>(1);
        BattleObject* battle = objects.Create<BattleObject>(nullptr);
        EXPECT_NE(battle, nullptr);
        if (!battle) return BattleObject::State::Halt;
        for (int frame = 0; frame < maxFrames; ++frame) {
            const BattleObject::State s = battle->state();
            if (s == BattleObject::State::Victory || s == BattleObject::State::GameOver) return s;
            if (BattleUnit* e = battle->GetEnemy(0); e && dynamic_cast<Enemy*>(e) && !e->IsEmptySlot())
                sawEnemyClass = sawEnemyClass || !dynamic_cast<GeneralEnemy*>(e);
            if (dynamic_cast<Orlen*>(battle->GetPartyUnit(0))) sawOrlen = true;
            if (s == BattleObject::State::SpellRunning) sawSpell = true;
            if (s == BattleObject::State::Dodge) sawDodge = true;
            if (s == BattleObject::State::WaitEnemyAttack) sawEnemyTurn = true;
            // Every other frame a press: Orlen's button in the party's turn and windows, decide in the choice.
            const bool press = frame % 2 == 0;
            if (s == BattleObject::State::SpellSelect) {
                input->Poll(press ? std::initializer_list<int32_t>{kButtonCharacter} : std::initializer_list<int32_t>{});
            } else if (s == BattleObject::State::Dodge) {
                input->Poll({}, (frame / 40) % 2 == 0 ? -1 : 1, (frame / 25) % 2 == 0 ? -1 : 1);
            } else {
                input->Poll(press ? std::initializer_list<int32_t>{kButtonCharacter} : std::initializer_list<int32_t>{});
            }
            Frame();
        }
        return battle->state();
    }

    std::unique_ptr<battletest::BattleInput> input;
    bool sawOrlen = false, sawEnemyClass = false, sawSpell = false, sawDodge = false, sawEnemyTurn = false;
};

TEST_F(CharaFight, OrlenBeatsKelva) {
    EXPECT_EQ(Fight(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawOrlen);
    EXPECT_TRUE(sawEnemyClass);
}

// The named enemies without spell cards, each with its own class, attacking at least once before it falls.
TEST_F(CharaFight, OrlenBeatsOndra) {
    EXPECT_EQ(Fight(chara::ONDRA, 25, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawOrlen);
    EXPECT_TRUE(sawEnemyClass);
    EXPECT_TRUE(sawEnemyTurn);
}

TEST_F(CharaFight, OrlenBeatsLappi) {
    EXPECT_EQ(Fight(chara::LAPPI, 25, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawOrlen);
    EXPECT_TRUE(sawEnemyClass);
    EXPECT_TRUE(sawEnemyTurn);
}

TEST_F(CharaFight, OrlenBeatsTubba) {
    EXPECT_EQ(Fight(chara::TUBBA, 25, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawOrlen);
    EXPECT_TRUE(sawEnemyClass);
    EXPECT_TRUE(sawEnemyTurn);
}

TEST_F(CharaFight, OrlenBeatsBriss) {
    // Briss fades out of every blow outside a spell card: Orlen fights it with shots.
    PartyData::Instance().GetStatusRecord(chara::ORLEN).attackType = kShooter;
    EXPECT_EQ(Fight(chara::BRISS, 12, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawOrlen);
    EXPECT_TRUE(sawEnemyClass);
    EXPECT_TRUE(sawEnemyTurn);
}

TEST_F(CharaFight, OrlenBeatsNocta) {
    EXPECT_EQ(Fight(chara::NOCTA, 25, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawOrlen);
    EXPECT_TRUE(sawEnemyClass);
    EXPECT_TRUE(sawEnemyTurn);
}

TEST_F(CharaFight, OrlenBeatsZira) {
    EXPECT_EQ(Fight(chara::ZIRA, 18, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawOrlen);
    EXPECT_TRUE(sawEnemyClass);
    EXPECT_TRUE(sawEnemyTurn);
}

}  // namespace
}  // namespace palvo::battle
