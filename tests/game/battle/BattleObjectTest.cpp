// The battle controller's set-up and the party's side of its state machine, on scripted test units: the unit
// table with its placeholders, the encounter types, the target cursor, the attack windows, the spell-card
// choice, the escape roll through the battle menu, and the victory with its result and fade.
#include <gtest/gtest.h>

#include "engine/base/Random.h"

#include <string>

#include "engine/scene/ObjectConstants.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleObject.h"
#include "game/battle/interface/HpMeter.h"
#include "game/battle/interface/MenuObject.h"
#include "game/battle/interface/PlayerStatus.h"
#include "game/battle/interface/ResultObject.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/data/StatusId.h"
#include "game/object/Fade.h"
#include "platform/Cp932.h"
#include "tests/game/battle/BattleControllerTestSupport.h"

namespace palvo::battle {
namespace {

using battletest::ControllerTest;
using battletest::Fighter;
using battletest::TestUnit;
using State = BattleObject::State;

constexpr int32_t kSlot0 = kButtonCharacter;
constexpr int32_t kSlot1 = kButtonCharacter + 1;

// A drop lying on the field: the victory waits until it has been collected.
using LyingDrop = battletest::Lingering<kKindDrop>;

class BattleObjectTest : public ControllerTest {
protected:
    // The party's first turn of a normal encounter: the HP meter has slid in.
    void ToPartyTurn() { ASSERT_TRUE(RunUntil(State::PartyTurn, 60)); }
    // Member `slot` opens the attack window on the target.
    void OpenWindow(int32_t slot) {
        ToPartyTurn();
        ASSERT_EQ(Press(kButtonCharacter + slot), State::AttackWindow);
    }
};

TEST_F(BattleObjectTest, TheSetUpFillsEveryTableSlotAndTakesTheEnemySlotsFromTheField) {
    SetParty({{chara::ORLEN}, {chara::VESSA}, {chara::SYSTEM}, {chara::MIREL}});
    // Slot 3 asks for a party member as an enemy: the spawner refuses it and the placeholder stands in.
    SetEnemies({{chara::FAIRY, 3}, {chara::ENEMY_NONE, 7}, {chara::BROLLA, 5}, {chara::PIMBA, 4}});
    StartBattle();

    for (int32_t i = 0; i < kPartySlots; ++i) {
        ASSERT_NE(Party(i), nullptr);
        EXPECT_EQ(Party(i)->GetPosition(), PartyHome(i)) << i;
        EXPECT_EQ(Party(i)->IsEmptySlot(), i == 2) << i;
        // A panel for each member, none for the empty slot.
        EXPECT_EQ(battle()->statusPanel(i) != nullptr, i != 2) << i;
        if (battle()->statusPanel(i)) {
            EXPECT_EQ(battle()->statusPanel(i)->GetUnit(), Party(i));
        }
    }
    for (int32_t j = 0; j < kEnemySlots; ++j) {
        ASSERT_NE(Enemy(j), nullptr);
        EXPECT_EQ(Enemy(j)->GetPosition(), EnemyHome(j)) << j;
        EXPECT_EQ(Enemy(j)->IsEmptySlot(), j == 1 || j == 3) << j;
        // The field's enemy slots are emptied for the next battle.
        EXPECT_EQ(PlayerState::Instance().GetEnemyId(j), chara::ENEMY_NONE);
        EXPECT_EQ(PlayerState::Instance().GetEnemyLevel(j), 0);
    }
    EXPECT_EQ(Enemy(0)->GetStatusRecord().level, 3);
    EXPECT_EQ(Enemy(1)->GetStatusRecord().level, 0);  // an empty slot fights at level 0
    EXPECT_NE(Log().find("###Error::BattleObject::Init enemy slot 3: CHARA_ID 6 refused"), std::string::npos);
    // An enemy below id 20 takes part.
    EXPECT_TRUE(battle()->IsEscapeForbidden());

    BattleState& state = BattleState::Instance();
    EXPECT_EQ(state.GetBattleObject(), battle());
    EXPECT_EQ(current::Board(), battle());
    EXPECT_NE(state.GetCamera(), nullptr);
    EXPECT_NE(state.GetHpMeter(), nullptr);
    EXPECT_NE(state.GetHitCountDraw(), nullptr);
    EXPECT_EQ(state.GetSpellMeter(), nullptr);  // nobody holds a spell card
    EXPECT_EQ(state.GetSpellBonus(), BattleState::kSpellBonusAtStart);
    // Map 2 has no stage: the spell cards darken nothing.
    EXPECT_EQ(battle()->GetBattleField(), nullptr);
    EXPECT_NE(battle()->GetFlags() & kovolib::kFlagPostPass, 0u);
    EXPECT_EQ(battle()->state(), State::Start);
}

TEST_F(BattleObjectTest, AMemberWithASpellCardBringsTheSpellMeter) {
    SetParty({{chara::ORLEN}});
    PartyData::Instance().GetStatusRecord(chara::ORLEN).weapon = 12;
    SetEnemies({{chara::FAIRY}});
    StartBattle();
    EXPECT_NE(BattleState::Instance().GetSpellMeter(), nullptr);
}

TEST_F(BattleObjectTest, TheEncounterTypeDecidesWhoActsFirstAndWhoIsTurnedAway) {
    struct Case {
        int32_t encounter;
        bool vigilant;
        State first;
        bool partyFacesEnemies, enemiesFaceParty;
        int32_t encounterAfter;
    } cases[] = {
        {kEncounterNormal, false, State::BeginPartyTurn, true, true, kEncounterNormal},
        {kEncounterEnemyFirst, false, State::BeginEnemyPhase, true, true, kEncounterEnemyFirst},
        {kEncounterSurprise, false, State::BeginPartyTurn, true, false, kEncounterSurprise},
        {kEncounterAmbush, false, State::BeginEnemyPhase, false, true, kEncounterAmbush},
        // A vigilant member turns the ambush into the enemies simply acting first.
        {kEncounterAmbush, true, State::BeginEnemyPhase, true, true, kEncounterEnemyFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encounter);
        NewCase();
        SetParty({{chara::ORLEN}, {chara::VESSA}});
        PartyData::Instance().GetStatusRecord(chara::VESSA).SetBonus(kBonusVigilance, c.vigilant ? 0.5f : 0.0f);
        SetEnemies({{chara::FAIRY}, {chara::FAIRY2}});
        StartBattle(c.encounter);
        // The party stands on +x: facing the enemies is facing left.
        EXPECT_EQ(Party(0)->IsFacingLeft(), c.partyFacesEnemies);
        EXPECT_EQ(Enemy(0)->IsFacingLeft(), !c.enemiesFaceParty);
        EXPECT_EQ(PlayerState::Instance().GetEncounterType(), c.encounterAfter);
        Tick();
        EXPECT_EQ(battle()->state(), c.first);
        // The meter slides in for the party, or out (already out of sight) for the enemies.
        const HpMeter* meter = BattleState::Instance().GetHpMeter();
        EXPECT_EQ(meter->GetMode(), c.first == State::BeginPartyTurn ? HpMeter::kSlideIn : HpMeter::kHidden);
    }
}

TEST_F(BattleObjectTest, TheStartWaitsForTheScenesFade) {
    SetParty({{chara::ORLEN}});
    SetEnemies({{chara::FAIRY}});
    StartBattle();
    Fade* fade = Make<Fade>();
    battle()->SetFade(fade);
    Ticks(30);
    EXPECT_EQ(battle()->state(), State::Start);
    ASSERT_TRUE(RunUntil(State::BeginPartyTurn, 40));
}

TEST_F(BattleObjectTest, ThePartyTurnAimsAtTheFirstFilledEnemyAndTheDirectionsStepPastEmptySlots) {
    SetParty({{chara::ORLEN}});
    SetEnemies({{chara::ENEMY_NONE}, {chara::FAIRY, 4}, {chara::ENEMY_NONE}, {chara::FAIRY2}});
    StartBattle();
    Tick();
    // The meter slides in over 15 frames; the turn waits for it.
    Ticks(14);
    EXPECT_EQ(battle()->state(), State::BeginPartyTurn);
    Tick();
    ASSERT_EQ(battle()->state(), State::PartyTurn);
    EXPECT_EQ(battle()->GetTarget(), 1);
    EXPECT_EQ(battle()->GetPhaseCount(), 1);
    EXPECT_EQ(SystemHub::Instance().GetCaptionText(), "Enemy 20  Level 4");
    EXPECT_EQ(battle()->GetPosition(), CursorPointOver(*Enemy(1)));
    Tick();
    EXPECT_EQ(BattleState::Instance().GetHpMeter()->GetUnit(), Enemy(1));

    const int32_t expected[] = {3, 1, 3};
    for (int32_t t : expected) {
        EXPECT_EQ(Press(kButtonRight), State::PartyTurn);
        EXPECT_EQ(battle()->GetTarget(), t);
    }
    // One enemy left: the cursor stays on it.
    Enemy(3)->GetStatusRecord().attacksPerTurn = 0;
    Press(kButtonLeft);
    EXPECT_EQ(battle()->GetTarget(), 1);
    Press(kButtonDown);
    EXPECT_EQ(battle()->GetTarget(), 1);
}

TEST_F(BattleObjectTest, AMemberWhoseAttackIsRefusedLeavesThePartyTurnAsItWas) {
    SetParty({{chara::ORLEN}, {chara::VESSA}});
    SetEnemies({{chara::FAIRY}});
    StartBattle();
    ToPartyTurn();
    Party(1)->SetAttacksUsed(1);  // no attacks left
    EXPECT_EQ(Press(kSlot1), State::PartyTurn);
    EXPECT_TRUE(Party(1)->IsInState(&BattleUnit::StateIdle));
    // An empty slot's button does nothing.
    EXPECT_EQ(Press(kButtonCharacter + 3), State::PartyTurn);
}

TEST_F(BattleObjectTest, AnAttackOpensTheWindowOnTheTargetThatClosesAfterOneHundredAndEightyFrames) {
    SetParty({{chara::ORLEN}, {chara::VESSA}});
    SetEnemies({{chara::FAIRY}});
    StartBattle();
    OpenWindow(0);
    // The target braces for the attacker; the meter shows it; the camera follows the Attacker onto it.
    EXPECT_TRUE(Enemy(0)->IsInState(&BattleUnit::StateBrace));
    EXPECT_EQ(Enemy(0)->GetAttacker(), Party(0));
    EXPECT_EQ(Party(0)->GetTarget(), Enemy(0));
    EXPECT_EQ(BattleState::Instance().GetHpMeter()->GetUnit(), Enemy(0));
    EXPECT_FALSE(BattleState::Instance().GetCamera()->IsIdle());
    EXPECT_EQ(SystemHub::Instance().GetCaptionText(), "");
    // Its only attack is spent: its window is closed at once. The other member's runs.
    EXPECT_EQ(battle()->attackWindow(0), kAttackWindowFrames);
    EXPECT_EQ(battle()->attackWindow(1), 0);
    Ticks(kAttackWindowFrames - 1);
    EXPECT_EQ(battle()->state(), State::AttackWindow);
    EXPECT_EQ(battle()->attackWindow(1), kAttackWindowFrames - 1);
    Tick();
    // The step that ended is finished, and the attack phase resolves with its totals cleared.
    EXPECT_EQ(battle()->state(), State::ResolvePartyAction);
    EXPECT_TRUE(Party(0)->IsInState(&BattleUnit::StateIdle));
    EXPECT_EQ(BattleState::Instance().GetHitCount(), 0);
}

TEST_F(BattleObjectTest, AWindowDoesNotRunWhileItsMemberAttacksAndAStepReopensEveryWindowWithAttacksLeft) {
    SetParty({{chara::ORLEN}, {chara::VESSA}});
    SetEnemies({{chara::FAIRY}});
    PartyData::Instance().GetStatusRecord(chara::ORLEN).attacksPerTurn = 3;
    StartBattle();
    ToPartyTurn();
    Party(0)->attackFrames = 100;
    ASSERT_EQ(Press(kSlot0), State::AttackWindow);
    Ticks(50);
    EXPECT_EQ(battle()->attackWindow(0), 0);
    EXPECT_EQ(battle()->attackWindow(1), 50);
    ASSERT_TRUE(RunUntil([&] { return Party(0)->IsInState(&BattleUnit::StateAttackFinished); }));
    Ticks(5);
    EXPECT_GT(battle()->attackWindow(0), 0);
    // The next step from the attack-finished state: every window with attacks left opens again.
    Tick({kSlot0});
    EXPECT_TRUE(Party(0)->IsInState(&BattleUnit::StateAttacking));
    EXPECT_EQ(Party(0)->GetAttacksUsed(), 2);
    EXPECT_EQ(battle()->attackWindow(0), 0);
    EXPECT_EQ(battle()->attackWindow(1), 1);  // opened again before its own count of this frame
    EXPECT_GE(battle()->attackWindow(2), kAttackWindowFrames);  // an empty slot has no attacks
}

TEST_F(BattleObjectTest, AnIdleMemberMayOpenItsFirstAttackOnlyInTheFirstTwoHundredAndFortyFrames) {
    // Member 0 keeps the windows open by chaining steps; member 1 presses once, early or late.
    for (const int pressAt : {240, 241}) {
        SCOPED_TRACE(pressAt);
        NewCase();
        SetParty({{chara::ORLEN}, {chara::VESSA}});
        SetEnemies({{chara::FAIRY}});
        PartyData::Instance().GetStatusRecord(chara::ORLEN).attacksPerTurn = 5;
        StartBattle();
        ToPartyTurn();
        Party(0)->attackFrames = 60;
        ASSERT_EQ(Press(kSlot0), State::AttackWindow);
        for (int frame = 1; frame < pressAt; ++frame) {
            const bool chain = Party(0)->IsInState(&BattleUnit::StateAttackFinished);
            Tick(chain ? std::initializer_list<int32_t>{kSlot0} : std::initializer_list<int32_t>{});
        }
        ASSERT_EQ(battle()->GetFrameCount(), pressAt - 1);
        ASSERT_LT(battle()->attackWindow(1), kAttackWindowFrames);
        Tick({kSlot1});
        EXPECT_EQ(Party(1)->IsInState(&BattleUnit::StateAttacking), pressAt <= 240);
    }
}

TEST_F(BattleObjectTest, StartClosesEveryOpenWindow) {
    SetParty({{chara::ORLEN}, {chara::VESSA}});
    SetEnemies({{chara::FAIRY}});
    StartBattle();
    OpenWindow(0);
    Ticks(20);
    Tick({kButtonStart});
    EXPECT_EQ(battle()->attackWindow(1), kAttackWindowFrames);
    EXPECT_EQ(battle()->state(), State::ResolvePartyAction);
}

TEST_F(BattleObjectTest, ABackRowAttackerGetsNoWindowAndBelowOnePowerDoesNotHoldTheTurn) {
    struct Case {
        int32_t attackType;
        float power;
        State after;
    } cases[] = {
        {kAttacker, 0.5f, State::WaitPartyIdleForEnemy},
        {kAttacker, 1.0f, State::PartyTurn},  // it may still use items through the menu
        {kShooter, 0.0f, State::PartyTurn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.after));
        NewCase();
        SetParty({{chara::ORLEN}, {chara::SYSTEM}, {chara::SYSTEM}, {chara::QUILLA}});
        StatusRecord& back = PartyData::Instance().GetStatusRecord(chara::QUILLA);
        back.attackType = c.attackType;
        back.powerGauge = c.power;
        SetEnemies({{chara::FAIRY}});
        StartBattle();
        OpenWindow(0);
        Tick();
        EXPECT_EQ(battle()->attackWindow(3), c.attackType == kAttacker ? kAttackWindowFrames : 1);
        Tick({kButtonStart});
        ASSERT_TRUE(RunUntil(State::ResolvePartyAction));
        ASSERT_TRUE(RunUntil([&] { return battle()->state() != State::ResolvePartyAction; }));
        ASSERT_EQ(battle()->state(), State::PartyTurn);
        Tick();
        EXPECT_EQ(battle()->state(), c.after);
    }
}

TEST_F(BattleObjectTest, AFullGaugeOffersTheSpellCardsAndIsLostWhenNobodyCanCast) {
    for (const bool ready : {false, true}) {
        SCOPED_TRACE(ready);
        NewCase();
        SetParty({{chara::ORLEN}, {chara::VESSA}});
        SetEnemies({{chara::FAIRY}, {chara::FAIRY2}});
        StartBattle();
        OpenWindow(0);
        Party(1)->SetSpellFlag(ready);
        BattleState::Instance().SetSpellGauge(kSpellGaugeFull);
        Tick({kButtonStart});
        // The gauge waits for the attack step to end.
        ASSERT_TRUE(RunUntil([&] { return battle()->state() != State::AttackWindow; }));
        if (!ready) {
            EXPECT_EQ(battle()->state(), State::ResolvePartyAction);
            EXPECT_EQ(BattleState::Instance().GetSpellGauge(), 0);
            continue;
        }
        EXPECT_EQ(battle()->state(), State::SpellPrelude);
        Ticks(kSpellPreludeFrames);
        EXPECT_EQ(battle()->state(), State::SpellPrelude);
        Tick();
        EXPECT_EQ(battle()->state(), State::SpellSelect);
        EXPECT_TRUE(battle()->IsSpellSelect());
    }
}

TEST_F(BattleObjectTest, ASpellCardHidesTheOthersUntilTheCasterIsIdleAgain) {
    struct Case {
        int32_t kind;
        bool otherEnemyShown;
    } cases[] = {{1, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        NewCase();
        SetParty({{chara::ORLEN}, {chara::VESSA}});
        SetEnemies({{chara::FAIRY}, {chara::FAIRY2}});
        StartBattle();
        OpenWindow(0);
        Party(1)->SetSpellFlag(true);
        Party(1)->spellKind = c.kind;
        Party(1)->spellFrames = 40;
        BattleState::Instance().SetSpellGauge(kSpellGaugeFull);
        Tick({kButtonStart});
        ASSERT_TRUE(RunUntil(State::SpellSelect));
        ASSERT_EQ(Press(kSlot1), State::SpellRunning);
        EXPECT_TRUE(battle()->IsSpellRunning());
        EXPECT_EQ(battle()->caster(), 1);
        EXPECT_EQ(battle()->spellKind(), c.kind);
        EXPECT_EQ(Party(0)->GetBodyFade(), kFadeOutStart);
        EXPECT_EQ(Party(1)->GetBodyFade(), kFadeSteady);
        EXPECT_EQ(Enemy(0)->GetBodyFade(), c.kind == 1 ? kFadeSteady : kFadeOutStart);  // the target
        EXPECT_EQ(Enemy(1)->GetBodyFade(), kFadeOutStart);
        EXPECT_EQ(BattleState::Instance().GetHpMeter()->GetMode(), HpMeter::kSlideOut);
        Party(1)->SetSpellFlag(false);  // its card is spent
        ASSERT_TRUE(RunUntil(State::EndSpellPhase, 60));
        EXPECT_EQ(Party(0)->GetBodyFade(), kFadeInStart);
        EXPECT_EQ(Enemy(1)->GetBodyFade(), c.otherEnemyShown ? kFadeInStart : kFadeOutStart);
        Tick();
        EXPECT_EQ(battle()->state(), State::ResolvePartyAction);
        EXPECT_EQ(BattleState::Instance().GetSpellGauge(), 0);
    }
}

TEST_F(BattleObjectTest, AnotherReadyCardBringsTheLongerPreludeAndTheChoiceEndsUnchosenAfterOneHundredAndEighty) {
    SetParty({{chara::ORLEN}, {chara::VESSA}});
    SetEnemies({{chara::FAIRY}});
    StartBattle();
    OpenWindow(0);
    Party(0)->SetSpellFlag(true);
    Party(1)->SetSpellFlag(true);
    BattleState::Instance().SetSpellGauge(kSpellGaugeFull);
    Tick({kButtonStart});
    ASSERT_TRUE(RunUntil(State::SpellSelect));
    ASSERT_EQ(Press(kSlot1), State::SpellRunning);
    ASSERT_TRUE(RunUntil(State::SpellPrelude));
    // Member 0 can still cast: the prelude counts from -30.
    EXPECT_EQ(battle()->GetFrameCount(), -kSpellPreludeFrames);
    ASSERT_TRUE(RunUntil(State::SpellSelect, 2 * kSpellPreludeFrames + 1));
    Ticks(kSpellSelectFrames - 1);
    EXPECT_EQ(battle()->state(), State::SpellSelect);
    Tick();
    EXPECT_EQ(battle()->state(), State::EndSpellPhase);
}

TEST_F(BattleObjectTest, AFallenTargetIsReplacedAndTheVictoryWaitsForEveryUnitTheCameraAndTheDrops) {
    SetParty({{chara::ORLEN}});
    SetEnemies({{chara::FAIRY}});
    StartBattle();
    OpenWindow(0);
    Party(0)->GetStatusRecord().status[status::REGENE] = 3;
    Party(0)->GetStatusRecord().status[status::POISON] = 2;
    Party(0)->GetStatusRecord().hp = 60;
    kovolib::ObjectManager::Instance().Reserve<LyingDrop>(1);
    LyingDrop* drop = Make<LyingDrop>();
    TestUnit* fallen = Enemy(0);
    fallen->GetStatusRecord().hp = 0;
    ASSERT_TRUE(RunUntil(State::ResolvePartyAction));
    // The fallen enemy goes through its defeat outside the table; an empty slot takes its place.
    EXPECT_TRUE(fallen->IsInState(&BattleUnit::StateDefeat));
    ASSERT_NE(Enemy(0), fallen);
    EXPECT_TRUE(Enemy(0)->IsEmptySlot());
    // The camera glides home and the drop still lies there: no victory yet.
    Ticks(120);
    EXPECT_TRUE(BattleState::Instance().GetCamera()->IsIdle());
    EXPECT_EQ(battle()->state(), State::ResolvePartyAction);
    drop->Kill();
    Tick();
    ASSERT_EQ(battle()->state(), State::Victory);
    EXPECT_TRUE(battle()->IsVictory());
    ASSERT_NE(battle()->result(), nullptr);
    // Every record goes back to the party store, with the battle's statuses ended.
    const StatusRecord& stored = PartyData::Instance().GetStatusRecord(chara::ORLEN);
    EXPECT_EQ(stored.hp, 60);
    EXPECT_EQ(stored.status[status::REGENE], 0);
    EXPECT_EQ(stored.status[status::POISON], 2);

    // A key leaves only once the result has shown everything.
    EXPECT_EQ(Press(kButtonDecide), State::Victory);
    ASSERT_TRUE(RunUntil([&] { return battle()->result()->IsFinished(); }));
    EXPECT_EQ(Press(kButtonDecide), State::LeaveBattle);
    // The victory's own fade is the one waited for.
    const Fade* fade = battle()->GetFade();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->GetMode(), Fade::kCover);
    EXPECT_EQ(fade->GetFrames(), 60);
    Ticks(30);
    EXPECT_EQ(kovolib::SceneManager::Instance().GetNextScene(), kovolib::kSceneNone);
    ASSERT_TRUE(RunUntil([] { return kovolib::SceneManager::Instance().GetNextScene() == kSceneField; }, 40));
}

// An enemy pays its experience and money at the end of its defeat, so the last one's defeat must end before the
// victory settles the rewards, however soon the party and the camera are ready.
TEST_F(BattleObjectTest, TheVictoryWaitsForTheLastEnemysDefeatToPlayOut) {
    SetParty({{chara::ORLEN}});
    SetEnemies({{chara::FAIRY}});
    StartBattle();
    OpenWindow(0);
    TestUnit* fallen = Enemy(0);
    fallen->GetStatusRecord().hp = 0;
    fallen->defeatStep = 0.0f;
    ASSERT_TRUE(RunUntil(State::ResolvePartyAction));
    Ticks(200);
    ASSERT_TRUE(BattleState::Instance().GetCamera()->IsIdle());
    EXPECT_EQ(battle()->state(), State::ResolvePartyAction);
    fallen->defeatStep = 2.0f;
    EXPECT_TRUE(RunUntil(State::Victory, 2));
}

TEST_F(BattleObjectTest, FourEmptyEnemySlotsEndInVictoryWhoeverActsFirst) {
    for (const int32_t encounter : {kEncounterNormal, kEncounterEnemyFirst}) {
        SCOPED_TRACE(encounter);
        NewCase();
        SetParty({{chara::ORLEN}});
        SetEnemies({{chara::ENEMY_NONE}, {chara::ENEMY_NONE}, {chara::ENEMY_NONE}, {chara::ENEMY_NONE}});
        StartBattle(encounter);
        EXPECT_TRUE(RunUntil(State::Victory, 200));
    }
}

class BattleEscapeTest : public BattleObjectTest {
protected:
    // The battle menu opened in the party turn, its escape entry chosen.
    void ChooseEscape() {
        ASSERT_EQ(Press(kButtonStart), State::BattleMenu);
        ASSERT_NE(battle()->menu(), nullptr);
        Press(kButtonDown);
        Press(kButtonDecide);
    }
};

TEST_F(BattleEscapeTest, TheEscapeChanceComesFromTheLevelsAndTheEscapeBonus) {
    struct Case {
        int32_t encounter;
        int32_t partyLevel, enemyLevel;
        float escapeBonus;
        bool escapes;
    } cases[] = {
        {kEncounterNormal, 40, 40, 1.0f, true},    // 100 in 100
        {kEncounterNormal, 1, 40, 0.0f, false},    // 50 - 5 x (10 - 0): none
        {kEncounterSurprise, 1, 40, 0.0f, true},   // the first turn of a surprise attack
        {kEncounterNormal, 80, 1, -1.0f, true},    // 0 + 5 x (20 - 0)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.encounter << " " << c.partyLevel << " " << c.enemyLevel);
        NewCase();
        SetParty({{chara::ORLEN, c.partyLevel}});
        PartyData::Instance().GetStatusRecord(chara::ORLEN).SetBonus(kBonusEscape, c.escapeBonus);
        SetEnemies({{chara::FAIRY, c.enemyLevel}});
        StartBattle(c.encounter);
        ToPartyTurn();
        ChooseEscape();
        EXPECT_EQ(battle()->state(), c.escapes ? State::EscapeFade : State::ResolvePartyAction);
        Tick();
        EXPECT_EQ(battle()->menu(), nullptr);
    }
}

// At the threshold: chance = truncate(50 x (1 + bonus)) + (P - E) x 5 with P and E the levels / 4; the roll
// must fall below it. The escape bonus puts the chance exactly at the roll (caught) or one above it (away), with
// the levels two steps apart either way (party 12 against 4, or 4 against 12: 10 more or 10 less).
TEST_F(BattleEscapeTest, TheRollMustFallBelowTheChanceWithFiveAStepOfLevels) {
    struct Case {
        int32_t partyLevel, enemyLevel;
        int32_t levelTerm;  // (P - E) x 5
        int32_t overRoll;   // chance - roll
        bool escapes;
    } cases[] = {
        {12, 4, 10, 0, false},
        {12, 4, 10, 1, true},
        {4, 12, -10, 0, false},
        {4, 12, -10, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.partyLevel << " " << c.enemyLevel << " " << c.overRoll);
        NewCase();
        SetParty({{chara::ORLEN, c.partyLevel}});
        SetEnemies({{chara::FAIRY, c.enemyLevel}});
        StartBattle();
        ToPartyTurn();
        ASSERT_EQ(Press(kButtonStart), State::BattleMenu);
        Press(kButtonDown);
        // The roll the escape is about to draw: the generator is put back afterwards.
        const kovolib::Mt19937 saved = kovolib::GlobalRandom();
        const int32_t roll = static_cast<int32_t>(kovolib::RandomInt(100));
        kovolib::GlobalRandom() = saved;
        const int32_t base = roll + c.overRoll - c.levelTerm;  // truncate(50 x (1 + bonus))
        if (base < 0) continue;  // a roll too low for the case: the chance cannot be placed on it
        Party(0)->GetStatusRecord().SetBonus(kBonusEscape, (static_cast<float>(base) + 0.5f) / 50.0f - 1.0f);
        Press(kButtonDecide);
        EXPECT_EQ(battle()->state(), c.escapes ? State::EscapeFade : State::ResolvePartyAction) << "roll " << roll;
    }
}

TEST_F(BattleEscapeTest, ASuccessfulEscapeCoversTheScreenThenGivesTheMembersRecordsBack) {
    SetParty({{chara::ORLEN, 40}, {chara::SYSTEM}, {chara::VESSA, 40}});
    PartyData::Instance().GetStatusRecord(chara::ORLEN).SetBonus(kBonusEscape, 1.0f);
    SetEnemies({{chara::FAIRY, 1}});
    StartBattle();
    ToPartyTurn();
    Party(0)->GetStatusRecord().hp = 35;
    Party(0)->GetStatusRecord().status[status::BLESS] = 2;
    ChooseEscape();
    ASSERT_EQ(battle()->state(), State::EscapeFade);
    const Fade* fade = battle()->GetFade();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->GetMode(), Fade::kCoverMosaic);
    EXPECT_EQ(fade->GetFrames(), 60);
    // The interface goes under the mosaic.
    EXPECT_EQ(BattleState::Instance().GetHpMeter()->GetFlags() & kovolib::kFlagPostPass, 0u);
    EXPECT_EQ(PartyData::Instance().GetStatusRecord(chara::ORLEN).hp, 100);
    // The mosaic grows for 60 frames, then the screen darkens over 30.
    Ticks(60);
    EXPECT_EQ(PartyData::Instance().GetStatusRecord(chara::ORLEN).hp, 100);
    ASSERT_TRUE(RunUntil([] { return kovolib::SceneManager::Instance().GetNextScene() == kSceneField; }, 40));
    const StatusRecord& stored = PartyData::Instance().GetStatusRecord(chara::ORLEN);
    EXPECT_EQ(stored.hp, 35);
    EXPECT_EQ(stored.status[status::BLESS], 0);
    // Only the filled slots: the empty slot's record stays as it was.
    EXPECT_EQ(PartyData::Instance().GetStatusRecord(chara::SYSTEM).attacksPerTurn, 0);
}

TEST_F(BattleEscapeTest, AFailedEscapeCostsThePartyItsTurnWithANotice) {
    SetParty({{chara::ORLEN, 1}, {chara::VESSA, 1}});
    SetEnemies({{chara::FAIRY, 40}});
    StartBattle();
    ToPartyTurn();
    ChooseEscape();
    EXPECT_EQ(battle()->state(), State::ResolvePartyAction);
    EXPECT_EQ(SystemHub::Instance().GetNoticeText(), platform::Cp932("逃走に失敗"));
    EXPECT_FALSE(Party(0)->HasAttacksLeft());
    EXPECT_FALSE(Party(1)->HasAttacksLeft());
    ASSERT_TRUE(RunUntil(State::WaitPartyIdleForEnemy));
}

TEST_F(BattleEscapeTest, ASurprisesLaterTurnsRollLikeAnyOther) {
    SetParty({{chara::ORLEN, 1}});
    SetEnemies({{chara::FAIRY, 40}});
    StartBattle(kEncounterSurprise);
    ToPartyTurn();
    // The first turn ends through the menu; the enemy attacks; the party's second turn is the phase 3.
    ASSERT_EQ(Press(kButtonStart), State::BattleMenu);
    Press(kButtonUp);
    Press(kButtonDecide);
    ASSERT_EQ(battle()->state(), State::ResolvePartyAction);
    ASSERT_TRUE(RunUntil(State::PartyTurn));
    EXPECT_EQ(battle()->GetPhaseCount(), 3);
    ChooseEscape();
    EXPECT_EQ(battle()->state(), State::ResolvePartyAction);
}

TEST_F(BattleEscapeTest, AnEnemyBelowTwentyOnlyLetsTheMenuClose) {
    SetParty({{chara::ORLEN, 40}});
    PartyData::Instance().GetStatusRecord(chara::ORLEN).SetBonus(kBonusEscape, 1.0f);
    SetEnemies({{chara::BROLLA, 1}});
    StartBattle();
    ToPartyTurn();
    ChooseEscape();
    EXPECT_EQ(battle()->state(), State::BattleMenu);
    Tick();
    EXPECT_EQ(battle()->state(), State::PartyTurn);
    EXPECT_TRUE(Party(0)->HasAttacksLeft());
}

TEST_F(BattleEscapeTest, TheMenusEndOfTurnAndCancelReturnWhereTheyShould) {
    SetParty({{chara::ORLEN}});
    SetEnemies({{chara::FAIRY}});
    StartBattle();
    ToPartyTurn();
    ASSERT_EQ(Press(kButtonStart), State::BattleMenu);
    Press(kButtonCancel);
    Tick();
    EXPECT_EQ(battle()->state(), State::PartyTurn);
    EXPECT_EQ(SystemHub::Instance().GetCaptionText(), "Enemy 20  Level 1");
}

}  // namespace
}  // namespace palvo::battle
