// Party members against Kelva in a drawn battle scene of the generated data, under the real controller and class
// list: the party's button attacks in every window (the spell card whenever it is offered),
// the stick weaves through the enemies' shots and spell cards, until the battle is won.
#include <gtest/gtest.h>

#include <functional>

#include "engine/base/Random.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectFactory.h"
#include "engine/scene/ObjectManager.h"
#include "game/Buttons.h"
#include "game/battle/BattleClassTable.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleObject.h"
#include "game/battle/BattleState.h"
#include "game/battle/EnemyGeneralBullet.h"
#include "game/battle/chara/Brolla.h"
#include "game/battle/chara/Drusa.h"
#include "game/battle/chara/DrusaShot02Bullet.h"
#include "game/battle/chara/DrusaShot04Bullet.h"
#include "game/battle/chara/Kelva.h"
#include "game/battle/chara/Nivva.h"
#include "game/battle/chara/Orlen.h"
#include "game/battle/chara/Ossia.h"
#include "game/battle/chara/Pimba.h"
#include "game/battle/chara/Quilla.h"
#include "game/battle/chara/Skarvel.h"
#include "game/battle/chara/Vessa.h"
#include "game/data/ItemDatabase.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/object/Fade.h"
#include "game/object/GameObjectKeys.h"
#include "tests/game/battle/BattleControllerTestSupport.h"
#include "tests/game/object/SceneTestSupport.h"

namespace palvo::battle {
namespace {

// Adds to push a step away from each live shot of the pool within 90 pixels of the point (the nearer, the
// stronger).
template <class Shot>
void PushAwayFrom(const kovolib::Vec2& at, kovolib::Vec2& push) {
    const auto& pool = kovolib::ObjectFactory<Shot>::Instance();
    for (uint32_t i = 0; i < pool.capacity(); ++i) {
        if (!pool.IsHandedOut(i) || (pool.ObjectAt(i)->GetFlags() & kovolib::kFlagDead) != 0) continue;
        const kovolib::Vec2 d = at.Minus(pool.ObjectAt(i)->GetHitCentre());
        const float l2 = d.LengthSquared();
        if (l2 > 0.0f && l2 < 90.0f * 90.0f) push = push + d * (1.0f / l2);
    }
}

// The stick (each -1, 0 or 1, screen axes, y down) of a player dodging a card: away from the shots near the
// member, else back toward where the dodge began.
std::pair<int, int> DodgeStick(const BattleUnit& member, const kovolib::Vec2& start) {
    const kovolib::Vec2 at = member.GetHitCentre();
    kovolib::Vec2 push;
    PushAwayFrom<EnemyGeneralBullet>(at, push);
    PushAwayFrom<DrusaShot02Bullet>(at, push);
    PushAwayFrom<DrusaShot04Bullet>(at, push);
    if (push.LengthSquared() < 1e-6f) push = (start - at) * 0.001f;
    auto sign = [](float v) { return v > 0.0005f ? 1 : v < -0.0005f ? -1 : 0; };
    return {sign(push.x), sign(push.y)};
}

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
        RegisterBattleClasses();
        kovolib::ObjectManager::Instance().Reserve<Fade>(2);
        input = std::make_unique<battletest::BattleInput>();
    }
    void ReleaseScene() override {
        input.reset();
        BattleClassTable::Instance().Clear();
        ItemDatabase::Instance().Release();
        BattleState::Instance().ClearObjects();
        BattleState::Instance().Reset();
        PlayerState::Instance().Reset();
    }

    // The member alone in the party at level 30, full HP and POWER 5: with its attack type (Attacker or Shooter;
    // kOwnAttackType keeps its stat file's) and its weapon of that grade (1..3: the grade picks the spell card).
    static constexpr int32_t kOwnAttackType = -1;
    template <class Member>
    void Join(CHARA_ID id, int32_t attackType = kOwnAttackType, int32_t weaponGrade = 1) {
        PartyData& party = PartyData::Instance();
        for (int32_t slot = 1; slot < kPartySlots; ++slot) party.SetPartySlot(slot, 0);
        party.SetPartySlot(0, id);
        ASSERT_TRUE(party.LoadStatFile(id, 30));
        StatusRecord& r = party.GetStatusRecord(id);
        r.hp = r.maxHp;
        r.powerGauge = 5.0f;
        if (attackType != kOwnAttackType) r.attackType = attackType;
        r.weapon += weaponGrade - 1;  // a member's weapons are numbered by grade from the first
        ItemDatabase::Instance().Load();  // the weapons hold the spell cards
        isMember = [](BattleUnit* unit) { return dynamic_cast<Member*>(unit) != nullptr; };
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
                sawEnemyClass = sawEnemyClass || dynamic_cast<Kelva*>(e) || dynamic_cast<Brolla*>(e) ||
                                dynamic_cast<Drusa*>(e) || dynamic_cast<Skarvel*>(e);
            if (isMember && isMember(battle->GetPartyUnit(0))) sawMember = true;
            if (s == BattleObject::State::SpellRunning) sawSpell = true;
            // A short fight would end before the party's hits fill the spell gauge: it is kept full until the
            // member's card has run.
            if (fillSpellGauge && !sawSpell) BattleState::Instance().SetSpellGauge(kSpellGaugeFull);
            if (s == BattleObject::State::Dodge) sawDodge = true;
            if (s == BattleObject::State::Dodge && !inDodge) ++dodgePhases;
            inDodge = s == BattleObject::State::Dodge;
            // Every other frame a press: the member's button in the party's turn and windows, decide in the choice.
            const bool press = frame % 2 == 0;
            if (s == BattleObject::State::SpellSelect) {
                input->Poll(press ? std::initializer_list<int32_t>{kButtonCharacter} : std::initializer_list<int32_t>{});
            } else if (s == BattleObject::State::Dodge && smartDodge) {
                const BattleUnit* member = battle->GetPartyUnit(battle->GetTargetedMember());
                if (!inDodge && member) dodgeStart = member->GetHitCentre();
                const auto [x, y] = member ? DodgeStick(*member, dodgeStart) : std::pair<int, int>{0, 0};
                input->Poll({}, x, y);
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
    std::function<bool(BattleUnit*)> isMember;
    bool fillSpellGauge = false;
    bool sawMember = false, sawEnemyClass = false, sawSpell = false, sawDodge = false, inDodge = false;
    int dodgePhases = 0;  // boss spell phases the party dodged
    bool smartDodge = false;  // the stick steers away from the shots near the dodging member
    kovolib::Vec2 dodgeStart;
};

TEST_F(CharaFight, OrlenBeatsKelva) {
    Join<Orlen>(chara::ORLEN, kAttacker);
    EXPECT_EQ(Fight(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawEnemyClass);
}

// Pimba's dash and tiger, her jumping volleys and her familiar.
TEST_F(CharaFight, PimbaBeatsKelva) {
    Join<Pimba>(chara::PIMBA);
    EXPECT_EQ(Fight(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawEnemyClass);
}

// Nivva's three counted steps and her familiar.
TEST_F(CharaFight, NivvaBeatsKelva) {
    Join<Nivva>(chara::NIVVA);
    EXPECT_EQ(Fight(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawEnemyClass);
}

// Ossia's stream, floating and bouncing shots and her blinking familiar.
TEST_F(CharaFight, OssiaBeatsKelva) {
    Join<Ossia>(chara::OSSIA);
    EXPECT_EQ(Fight(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawEnemyClass);
}

// Drusa's stronger table (bits, rings of six, three fans) and its one card, dodged to its end.
TEST_F(CharaFight, OrlenBeatsDrusaThroughItsCard) {
    Join<Orlen>(chara::ORLEN, kAttacker);
    smartDodge = true;
    EXPECT_EQ(Fight(chara::DRUSA, 12, 30000), BattleObject::State::Victory);
    EXPECT_TRUE(sawEnemyClass);
    EXPECT_EQ(dodgePhases, 1);
}

// Skarvel's bursts; each of its two lost lives opens a spell phase that ends at once.
TEST_F(CharaFight, OrlenBeatsSkarvelThroughItsSpellPhases) {
    Join<Orlen>(chara::ORLEN, kAttacker);
    EXPECT_EQ(Fight(chara::SKARVEL, 12, 30000), BattleObject::State::Victory);
    EXPECT_TRUE(sawEnemyClass);
    EXPECT_EQ(dodgePhases, 2);
}

// Each attack set once, and each of her two cards (the first weapon's, and the second weapon's for the party).
TEST_F(CharaFight, VessaShootingWithHerFirstCardBeatsKelva) {
    Join<Vessa>(chara::VESSA, kShooter, 1);
    fillSpellGauge = true;
    EXPECT_EQ(Fight(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawSpell);
}

TEST_F(CharaFight, VessaStrikingWithThePartyCardBeatsKelva) {
    Join<Vessa>(chara::VESSA, kAttacker, 2);
    fillSpellGauge = true;
    EXPECT_EQ(Fight(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawSpell);
}

TEST_F(CharaFight, QuillaShootingWithHerCardBeatsKelva) {
    Join<Quilla>(chara::QUILLA, kShooter);
    fillSpellGauge = true;
    EXPECT_EQ(Fight(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
    EXPECT_TRUE(sawSpell);
}

TEST_F(CharaFight, QuillaStrikingBeatsKelva) {
    Join<Quilla>(chara::QUILLA, kAttacker);
    EXPECT_EQ(Fight(chara::KELVA, 10, 20000), BattleObject::State::Victory);
    EXPECT_TRUE(sawMember);
}

}  // namespace
}  // namespace palvo::battle
