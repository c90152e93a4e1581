// The battle scene on the started game, fighting with the test units in its class table: from the PlayerState
// the field leaves behind to the next scene, a battle of four empty enemy slots won, an escape, and a game over.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "engine/scene/SceneManager.h"
#include "game/battle/BattleObject.h"
#include "game/battle/BattleScene.h"
#include "game/battle/BattleState.h"
#include "game/data/CharaId.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/object/GameObjectKeys.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/battle/BattleTestUnits.h"

namespace palvo::battle {
namespace {

using State = BattleObject::State;

// Keys of the game's fixed bindings: Enter (start), D (decide), the down arrow.
constexpr uint8_t kKeyEnter = 28, kKeyD = 32, kKeyDown = 208;

void InstallSceneClasses() { battletest::InstallTestClasses(); }

class BattleSceneTest : public gametest::StartedGameTest {
protected:
    void SetUp() override {
        StartedGameTest::SetUp();
        Battle::setClassRegistrationForTest(&InstallSceneClasses);
        // The battles lead back to a field that no place's map script has described: a stand-in event check
        // that starts no event.
        ASSERT_TRUE(gametest::DefineStandInEventCheck());
    }
    void TearDown() override {
        Battle::setClassRegistrationForTest(nullptr);
        StartedGameTest::TearDown();
    }

    // Party slot 0 holds the heroine with the record given; the other slots stay empty.
    static void SetHeroine(int32_t level, int32_t hp, float escapeBonus = 0.0f) {
        PartyData& party = PartyData::Instance();
        for (int32_t slot = 0; slot < kPartySlotCount; ++slot) party.SetPartySlot(slot, chara::SYSTEM);
        party.SetPartySlot(0, chara::ORLEN);
        StatusRecord record = battletest::FightingRecord(chara::ORLEN, 100);
        record.hp = hp;
        record.level = level;
        record.SetBonus(kBonusEscape, escapeBonus);
        party.SetStatusRecord(chara::ORLEN, record);
    }
    // The field's side of an encounter: enemy slot 0 (9: none) at the level, the encounter type, map 2.
    static void SetEncounter(CHARA_ID enemy, int32_t level, int32_t encounter) {
        PlayerState& player = PlayerState::Instance();
        for (int32_t slot = 0; slot < kEnemySlots; ++slot) player.SetEnemy(chara::ENEMY_NONE, 0, slot);
        player.SetEnemy(enemy, level, 0);
        player.SetEncounterType(encounter);
        player.SetMapNo(2);
    }

    // Into the battle scene; the controller is its root.
    BattleObject* EnterBattle() {
        kovolib::SceneManager::Instance().SetNextScene(kSceneBattle);
        if (!Frame() || kovolib::SceneManager::Instance().GetCurrentScene() != kSceneBattle) return nullptr;
        return CurrentBattle();
    }
    // Frames until the condition holds, at most n.
    bool RunUntil(const std::function<bool()>& condition, int n = 600) {
        for (int i = 0; i < n; ++i) {
            if (condition()) return true;
            if (!Frame()) return false;
        }
        return condition();
    }
    bool RunUntilState(State s, int n = 600) {
        return RunUntil([&] { return CurrentBattle() && CurrentBattle()->state() == s; }, n);
    }
    bool RunUntilScene(int32_t scene, int n = 600) {
        return RunUntil([&] { return kovolib::SceneManager::Instance().GetCurrentScene() == scene; }, n);
    }
    // One frame with the key held, then one without it.
    void Press(uint8_t key) {
        input_.SetKey(key, true);
        Frame();
        input_.SetKey(key, false);
        Frame();
    }
};

TEST_F(BattleSceneTest, FourEmptyEnemySlotsAreWonAndTheResultLeavesForTheField) {
    SetHeroine(5, 80);
    SetEncounter(chara::ENEMY_NONE, 0, kEncounterNormal);
    BattleObject* battle = EnterBattle();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(kovolib::ObjectManager::Instance().FindByKind(kKindSceneRoot), battle);
    ASSERT_TRUE(RunUntilState(State::Victory));
    // A key leaves once the result has shown everything; then the fade, then the field.
    ASSERT_TRUE(RunUntil([&] {
        if (CurrentBattle() && CurrentBattle()->state() == State::Victory) Press(kKeyD);
        return !CurrentBattle() || CurrentBattle()->state() == State::LeaveBattle;
    }));
    ASSERT_TRUE(RunUntilScene(kSceneField));
    EXPECT_EQ(PartyData::Instance().GetStatusRecord(chara::ORLEN).hp, 80);
    EXPECT_EQ(BattleState::Instance().GetBattleObject(), nullptr);
    EXPECT_TRUE(errors_.reports().empty());
}

TEST_F(BattleSceneTest, AnEscapeThroughTheMenuLeavesForTheField) {
    SetHeroine(40, 100, 1.0f);
    SetEncounter(chara::FAIRY, 1, kEncounterNormal);
    ASSERT_NE(EnterBattle(), nullptr);
    ASSERT_TRUE(RunUntilState(State::PartyTurn));
    Press(kKeyEnter);
    ASSERT_EQ(CurrentBattle()->state(), State::BattleMenu);
    Press(kKeyDown);
    Press(kKeyD);
    ASSERT_EQ(CurrentBattle()->state(), State::EscapeFade);
    ASSERT_TRUE(RunUntilScene(kSceneField));
    EXPECT_TRUE(errors_.reports().empty());
}

TEST_F(BattleSceneTest, ABattleWithoutTheHeroineEndsInAGameOverAtTheTitle) {
    // The heroine has no HP left: her slot fights with a placeholder, and the first enemy phase ends it all.
    SetHeroine(5, 0);
    SetEncounter(chara::FAIRY, 1, kEncounterEnemyFirst);
    ASSERT_NE(EnterBattle(), nullptr);
    ASSERT_TRUE(RunUntilState(State::GameOver));
    ASSERT_TRUE(RunUntilScene(kSceneTitle));
    EXPECT_TRUE(errors_.reports().empty());
}

}  // namespace
}  // namespace palvo::battle
