// Every general enemy of the generated data in a drawn battle scene: spawned through the class table with its
// kind's motions, it attacks a level-appropriate party turn after turn exactly as the controller asks (start,
// target, bracing, waiting until no shot is left and the enemy is idle, finishing), its shots fly, hit and end,
// no attack takes more than a share of a member's HP, and the party beats it for its rewards. The party here is
// a body that enemy shots hit with their shooter's damage; once the controller and the party classes are in the
// tree, the same enemies fight the test character in the battle scene itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "effects/EffectPlayer.h"
#include "engine/base/Random.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "game/Buttons.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleClassTable.h"
#include "game/battle/BattleObject.h"
#include "game/battle/BattleState.h"
#include "game/battle/enemy/EnemyGeneralBullet.h"
#include "game/battle/enemy/GeneralEnemy.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/object/BulletBase.h"
#include "game/object/EffectLauncher.h"
#include "game/object/Fade.h"
#include "tests/game/battle/BattleControllerTestSupport.h"
#include "tests/game/battle/enemy/EnemyTestSupport.h"
#include "tests/game/object/SceneTestSupport.h"

namespace palvo::battle {
namespace {

constexpr int32_t kLevel = 10;
constexpr int32_t kPartySize = 3;
constexpr int32_t kAttacksPerEnemy = 4;
constexpr int32_t kFrameLimit = 1200;  // an attack still running then has stalled
constexpr int32_t kStrikeFrame = 5;

// A member as far as enemy shots reach it: drawn like a unit (its hit centre the screen point half a sprite
// above its feet), hit like a braced member (shots more than 30 deep in front or behind pass it by) and by enemy
// shots with their shooter's damage and status roll.
class ScenarioMember final : public battletest::TestUnit {
public:
    ScenarioMember() : TestUnit(kKindPlayerUnit, kUpdateKeyPlayerUnit, kDrawKeyPlayerUnit) {}
    void Init() override {
        TestUnit::Init();
        const enemytest::MotionSet& set = enemytest::TestMotions();
        SetMotionTable(set.motions, kBattleMotionCount, set.frames.data());
        SetCollisionParams(kKindEnemyBullet, kCollisionKeyPlayer);
        kovolib::CollisionList::Instance().Add(this);
        taken = 0;
        hits = 0;
    }
    void Draw() override {
        SetHitCentre(kovolib::RenderManager::Instance().ProjectPerspective(
            kovolib::MatrixTranslation(position_.x, position_.y, position_.z),
            kovolib::Vec3(0.0f, GetMotionRecord().halfHeight, 0.0f)));
    }
    bool HitTest(kovolib::Object* other) override {
        if (IsEmptySlot()) return false;
        auto* shot = static_cast<BulletBase*>(other);
        if (shot->HasOwnHitTest()) return shot->HitTest(this);
        const float dz = shot->GetPosition().z - position_.z;
        if (dz * dz > 900.0f) return false;
        const kovolib::Vec2& c = shot->GetHitCentre();
        const float r = shot->GetHitRadius();
        return BodyHitsRect(kovolib::Rect(c.x - r, c.y + r, c.x + r, c.y - r), nullptr);
    }
    void OnHit(kovolib::Object* other) override {
        auto* shot = static_cast<BulletBase*>(other);
        const int32_t d = shot->ComputeDamage(GetDefence());
        StatusRecord& r = GetStatusRecord();
        r.hp = std::max(0, r.hp - d);
        taken += d;
        ++hits;
        if (BattleUnit* shooter = ShooterOf(*shot)) {
            const uint32_t mask = shooter->RollStatusMask();
            for (int32_t i = 0; i < kStatusCount; ++i)
                if (mask >> i & 1u) ApplyStatus(i, shooter->GetStatusTurns());
        }
    }
    // The member's attack strikes its target once, as a unit hit, halfway through.
    void StateAttacking() override {
        if (GetFrameCounter() == kStrikeFrame) {
            if (BattleUnit* target = GetTarget()) target->OnHit(this);
        }
        TestUnit::StateAttacking();
    }
    int32_t taken = 0;
    int32_t hits = 0;
};

class GeneralEnemyBattle : public scenetest::GeneratedScene {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartScene("general enemy battle"));
        drawInterval = kSparseDrawInterval;
        kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        kovolib::CollisionList::Instance().Reset();
        objects.AddUpdateMask(kUpdateMaskBattle);
        kovolib::SeedAllRandom(1);
        BattleState& state = BattleState::Instance();
        state.Reset();
        state.ClearObjects();
        state.setBoardForTest(&board);
        PartyData::Instance().Initialize();

        RegisterBattleClasses();
        BattleClassTable& table = BattleClassTable::Instance();
        ASSERT_NE(table.reserveEnemySlotPools, nullptr);
        ASSERT_NE(table.reserveSharedShotPools, nullptr);
        table.reserveEnemySlotPools();
        table.reserveSharedShotPools();
        objects.Reserve<BattleCamera>(1);
        objects.Reserve<ScenarioMember>(kPartySize);
        enemytest::ReserveHitPools(200);
        EffectLauncher::Instance().LoadMeshes();
        BattleCamera* camera = objects.Create<BattleCamera>();
        ASSERT_NE(camera, nullptr);
        state.SetCamera(camera);

        const CHARA_ID ids[kPartySize] = {chara::ORLEN, chara::VESSA, chara::MIREL};
        for (int32_t i = 0; i < kPartySize; ++i) {
            ASSERT_TRUE(PartyData::Instance().LoadStatFile(ids[i], kLevel));
            StatusRecord r = PartyData::Instance().GetStatusRecord(ids[i]);
            r.hp = r.maxHp;
            r.attacksPerTurn = 2;
            members[i] = objects.Create<ScenarioMember>();
            ASSERT_NE(members[i], nullptr);
            members[i]->SetData(r, PartyData::Instance().GetCharacterData(ids[i]));
            members[i]->SetHome(PartyHome(i));
            board.SetPartyUnit(i, members[i]);
        }
    }
    void ReleaseScene() override {
        BattleClassTable::Instance().Clear();
        BattleState::Instance().ClearObjects();
        BattleState::Instance().Reset();
    }

    // One enemy attack as the controller runs it; the share of its MaxHP the most damaged member lost. -1 when
    // the attack did not end.
    double EnemyAttack(BattleUnit* enemy) {
        for (ScenarioMember* m : members) {
            m->GetStatusRecord().hp = m->GetStatusRecord().maxHp;
            m->taken = 0;
            m->FinishAction();
        }
        EXPECT_EQ(enemy->StartSpell(), 0);
        EXPECT_TRUE(enemy->StartAttack(true, nullptr, 0));
        const int32_t targeted = enemy->ChooseTarget(false);
        EXPECT_TRUE(targeted >= 0 && targeted < kPartySize);
        for (int32_t i = 0; i < kPartySize; ++i) {
            if (enemy->IsWholePartyAttack() || i == targeted) {
                members[i]->BeginDefend();
                members[i]->SetAttacker(enemy);
            }
        }
        kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        int frame = 0;
        for (; frame < kFrameLimit; ++frame) {
            Frame();
            if (!objects.AnyLiveOfKind(kKindEnemyBullet) && enemy->IsInState(&BattleUnit::StateIdle)) break;
        }
        if (frame == kFrameLimit) return -1.0;
        enemy->FinishAction();
        enemy->ResetAttacks();
        double worst = 0.0;
        for (ScenarioMember* m : members)
            worst = std::max(worst, static_cast<double>(m->taken) / m->GetStatusRecord().maxHp);
        return worst;
    }

    enemytest::TestBoard board;
    ScenarioMember* members[kPartySize] = {};
};

TEST_F(GeneralEnemyBattle, EveryGeneralEnemyAttacksTheLevelAppropriatePartyAndIsBeaten) {
    BattleState& state = BattleState::Instance();
    int32_t enemies = 0;
    std::set<int32_t> codes;
    for (CHARA_ID id = kFirstEnemyId; id <= kLastEnemyId; ++id) {
        if (GetBattleClass(id) != BattleClass::General) continue;
        ++enemies;
        BattleUnit* enemy = PartyData::Instance().SpawnEnemy(id, kLevel);
        ASSERT_NE(enemy, nullptr) << id;
        for (int32_t word = 34; word <= 38; ++word) codes.insert(enemy->GetStatusRecord().GetEnemyWord(word));
        enemy->SetHome(EnemyHome(0));
        board.SetEnemy(0, enemy);
        // Its kind's battle motions: the attack motion with its pre-shot flash and firing frame.
        enemy->SetMotion(7);
        ASSERT_EQ(enemy->GetMotionRecord().frameCount, 3) << id;
        ASSERT_GT(enemy->GetMotionFrame(1).events.size(), 0u) << id;
        EXPECT_GT(enemy->GetFrameTexId(), kovolib::kEmptyTexture) << id;
        enemy->SetMotion(kMotionIdle);

        int32_t hitsTaken = 0;
        for (int attack = 0; attack < kAttacksPerEnemy; ++attack) {
            const double worst = EnemyAttack(enemy);
            ASSERT_GE(worst, 0.0) << "CHARA_ID " << id << ": attack " << attack << " never ended";
            EXPECT_LT(worst, 0.6) << "CHARA_ID " << id << ": one attack took most of a member's HP";
            for (ScenarioMember* m : members) hitsTaken += m->hits;
        }
        EXPECT_GT(hitsTaken, 0) << "CHARA_ID " << id << ": its shots reach the party";
        for (ScenarioMember* m : members) m->hits = 0;

        // The party's turn: the enemy braces and falls to the first member's hits, then fades out for its pay.
        ScenarioMember* attacker = members[0];
        attacker->damage = enemy->GetStatusRecord().maxHp / 3 + 1;
        enemy->BeginDefend();
        enemy->SetAttacker(attacker);
        const int32_t expBefore = state.GetExp();
        const int32_t moneyBefore = state.GetMoney();
        for (int hit = 0; hit < 20 && enemy->GetStatusRecord().hp > 0; ++hit) enemy->TakeDamage(attacker, false);
        EXPECT_LE(enemy->GetStatusRecord().hp, 0) << id;
        EXPECT_FALSE(enemy->CheckAlive()) << "CHARA_ID " << id << " has no spell bar to fall back on";
        board.SetEnemy(0, nullptr);
        kovolib::ObjectHandle<BattleUnit> handle(enemy);
        for (int frame = 0; frame < 60 && handle.IsAlive(); ++frame) Frame();
        EXPECT_FALSE(handle.IsAlive()) << id;
        EXPECT_GT(state.GetExp(), expBefore) << id;
        EXPECT_GT(state.GetMoney(), moneyBefore) << id;
    }
    EXPECT_EQ(enemies, 12);
    // Between them the enemies use every shot family, every status variant and every support kind.
    for (int32_t family = 0; family <= 11; ++family)
        EXPECT_TRUE(std::any_of(codes.begin(), codes.end(), [&](int32_t c) { return c >= 0 && c / 10 == family; }))
            << "family " << family;
    for (int32_t variant = 0; variant <= 4; ++variant)
        EXPECT_TRUE(std::any_of(codes.begin(), codes.end(), [&](int32_t c) { return c < 1000 && c % 10 == variant; }))
            << "variant " << variant;
    for (int32_t support : {1000, 1001, 1010, 1011, 1020, 1021, 1030, 1031})
        EXPECT_EQ(codes.count(support), 1u) << support;
    EXPECT_EQ(kovolib::SystemLog::Instance().Text().find("Enemy Attack Kind Err"), std::string::npos);
}

// The common shot leaves in the update after its drawn screen point passed 800 in x or 600 in y, or -100 in
// either: the margin lies on the left and top only.
TEST_F(GeneralEnemyBattle, AShotLeavesOnceItsScreenPointIsOutsideTheScreenAndItsMargin) {
    BattleUnit* enemy = PartyData::Instance().SpawnEnemy(chara::FAIRY, kLevel);
    ASSERT_NE(enemy, nullptr);
    enemy->SetHome(EnemyHome(0));
    const kovolib::Vec3 directions[] = {{10, 0, 0}, {-10, 0, 0}, {0, 10, 0}, {0, -10, 0}};
    for (const kovolib::Vec3& v : directions) {
        auto* shot = kovolib::ObjectManager::Instance().Create<EnemyGeneralBullet>(enemy);
        ASSERT_NE(shot, nullptr);
        shot->SetKind(0);
        shot->SetPosition(enemy->GetPosition() + kovolib::Vec3(0, 60, 0));
        shot->SetVelocity(v);
        kovolib::ObjectHandle<EnemyGeneralBullet> handle(shot);
        bool outside = false;
        int frame = 0;
        for (; frame < 119 && handle.IsAlive(); ++frame) {
            Frame();
            if (!handle.IsAlive()) break;
            EXPECT_FALSE(outside) << "(" << v.x << ", " << v.y << "): alive an update after it left";
            const kovolib::Vec2 c = shot->GetHitCentre();
            outside = c.x > 800.0f || c.x < -100.0f || c.y > 600.0f || c.y < -100.0f;
        }
        EXPECT_TRUE(outside) << "(" << v.x << ", " << v.y << "): it left by the screen, not by age (frame " << frame
                             << ")";
        EXPECT_FALSE(handle.IsAlive());
    }
}

// The battle controller in a drawn scene from the generated data: the party of three members of the battle's
// level (scripted members that take enemy shots and strike their target) against one general enemy that acts
// first. The controller starts the enemy's attack, braces and settles the members and waits for its shots; then
// the party's turn, in which the members strike (through the enemy's guard) until it falls, and the battle
// ends in victory with the enemy's experience paid.
class GeneralEnemyInController : public scenetest::GeneratedScene {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartScene("general enemy in the controller"));
        drawInterval = kSparseDrawInterval;
        kovolib::ObjectManager::Instance().AddUpdateMask(kUpdateMaskBattle);
    }
    void ReleaseScene() override {
        BattleClassTable::Instance().Clear();
        BattleState::Instance().ClearObjects();
        BattleState::Instance().Reset();
        PlayerState::Instance().Reset();
    }

    static BattleUnit* CreateMember(bool) { return kovolib::ObjectManager::Instance().Create<ScenarioMember>(); }

    // A new battle against the enemy at the level: the scene emptied, the game's battle classes with the scripted
    // members in the party's rows, the members' and the enemy's records from the generated stat files.
    BattleObject* StartBattle(CHARA_ID enemy) {
        kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        objects.ClearScene();
        kovolib::CollisionList::Instance().Reset();
        kovolib::SeedAllRandom(1);
        BattleState::Instance().Reset();
        BattleState::Instance().ClearObjects();
        RegisterBattleClasses();
        for (CHARA_ID id = 0; id <= kLastPartyId; ++id) BattleClassTable::Instance().SetRow(id, {&CreateMember});
        objects.Reserve<ScenarioMember>(2 * kPartySlots);
        objects.Reserve<Fade>(2);
        objects.Reserve<BattleObject>(1);

        PartyData& party = PartyData::Instance();
        party.Initialize();
        const CHARA_ID ids[kPartySlots] = {chara::ORLEN, chara::VESSA, chara::MIREL, chara::SYSTEM};
        for (int32_t slot = 0; slot < kPartySlots; ++slot) {
            party.SetPartySlot(slot, ids[slot]);
            if (ids[slot] == chara::SYSTEM) continue;
            EXPECT_TRUE(party.LoadStatFile(ids[slot], kLevel));
            StatusRecord r = party.GetStatusRecord(ids[slot]);
            r.hp = r.maxHp;
            r.attacksPerTurn = 2;  // what their weapons give
            party.SetStatusRecord(ids[slot], r);
        }
        StatusRecord empty;
        party.SetStatusRecord(chara::SYSTEM, empty);
        PlayerState& player = PlayerState::Instance();
        player.Reset();
        player.SetEncounterType(kEncounterEnemyFirst);
        player.SetMapNo(2);
        for (int32_t slot = 0; slot < kEnemySlots; ++slot)
            player.SetEnemy(slot == 0 ? enemy : chara::ENEMY_NONE, kLevel, slot);
        return objects.Create<BattleObject>(nullptr);
    }
    void Tick(std::initializer_list<int32_t> held = {}) {
        input_.Poll(held);
        Frame();
    }

    battletest::BattleInput input_;
};

TEST_F(GeneralEnemyInController, EveryGeneralEnemyAttacksFirstAndIsBeatenInTheControllersBattle) {
    using State = BattleObject::State;
    for (CHARA_ID id = kFirstEnemyId; id <= kLastEnemyId; ++id) {
        if (GetBattleClass(id) != BattleClass::General) continue;
        SCOPED_TRACE("CHARA_ID " + std::to_string(id));
        BattleObject* battle = StartBattle(id);
        ASSERT_NE(battle, nullptr);
        BattleUnit* enemy = battle->GetEnemy(0);
        ASSERT_NE(enemy, nullptr);
        ASSERT_FALSE(enemy->IsEmptySlot());
        const int32_t enemyHp = enemy->GetStatusRecord().maxHp;
        ScenarioMember* members[3] = {};
        for (int32_t slot = 0; slot < 3; ++slot) {
            members[slot] = static_cast<ScenarioMember*>(battle->GetPartyUnit(slot));
            ASSERT_NE(members[slot], nullptr);
            members[slot]->damage = enemyHp / 3 + 1;
        }

        bool enemyAttacked = false;
        int32_t next = 0;
        int frame = 0;
        for (; frame < 3000 && battle->state() != State::Victory && battle->state() != State::GameOver; ++frame) {
            if (battle->state() == State::WaitEnemyAttack) enemyAttacked = true;
            // The party's turn: the members strike in turn, each as soon as it stands idle with an attack left.
            const bool partyActs = battle->state() == State::PartyTurn || battle->state() == State::AttackWindow;
            int32_t striker = -1;
            for (int32_t k = 0; partyActs && frame % 2 == 0 && k < 3 && striker < 0; ++k) {
                ScenarioMember* m = members[(next + k) % 3];
                if (m->IsInState(&BattleUnit::StateIdle) && m->HasAttacksLeft()) striker = (next + k) % 3;
            }
            if (striker < 0) {
                Tick();
                continue;
            }
            input_.Poll({});
            Tick({kButtonCharacter + striker});
            next = striker + 1;
        }
        ASSERT_EQ(battle->state(), State::Victory) << "after " << frame << " frames, in state "
                                                   << static_cast<int>(battle->state());
        EXPECT_TRUE(enemyAttacked);
        // One attack (its row drawn at random: a support kind fires nothing) leaves every member standing.
        for (ScenarioMember* m : members) EXPECT_GT(m->GetStatusRecord().hp, 0);
        EXPECT_GT(BattleState::Instance().GetExp(), 0) << "its experience was paid";
    }
    EXPECT_EQ(kovolib::SystemLog::Instance().Text().find("Enemy Attack Kind Err"), std::string::npos);
}

}  // namespace
}  // namespace palvo::battle
