/*
 * Gives the enemy tests a small battle with known numbers: motion tables built in code, units that
 * act for a fixed count of frames, and a fixture that mounts effect files, reserves pools and puts
 * its board into BattleState. The motion sets are built once and shared by the units that point at
 * them. SetUp has to mount the effects and reserve the pools before a test makes any unit, and
 * TearDown clears the scene before it takes the board away. Members reach the enemy through the
 * board, while shots are found by looking through their pool.
 */
#include "tests/game/battle/enemy/EnemyTestSupport.h"

#include "effects/EffectPlayer.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleState.h"
#include "game/battle/enemy/DropPiece.h"
#include "game/battle/enemy/DummyEnemy.h"
#include "game/battle/enemy/EnemyGeneralBullet.h"
#include "game/battle/enemy/GeneralEnemy.h"
#include "game/battle/enemy/Treasure.h"
#include "game/battle/interface/AbnormalStatusMassage.h"
#include "game/battle/interface/DamageDraw.h"
#include "game/data/EffectId.h"
#include "game/object/BulletBase.h"
#include "game/object/HitStopWatcher.h"
#include "game/object/ShimmerEffect.h"
#include "game/widget/NumberFont.h"

namespace enemytest {
namespace {

using palvo::FrameEvent;
using palvo::HitRect;
using palvo::MotionFrame;

// These index the motion table, so they must match the motions that the battle code plays; the
// attack row test, for one, expects motion 7.
constexpr int32_t kShotMotion = 7;
constexpr int32_t kSpellOnMotion = 10;
constexpr int32_t kDamageMotion = 12;

MotionFrame Frame(int32_t duration, int32_t kind, std::vector<FrameEvent> events = {}) {
    MotionFrame f;
    f.duration = duration;
    f.kind = kind;
    f.centreX = 32.0f;
    f.centreY = 32.0f;
    // The body is a 64 by 64 square, and the centre at 32, 32 puts the unit's position in its
    // middle.
    f.bodyRects.push_back(HitRect{0.0f, 0.0f, 64.0f, 64.0f});
    f.events = std::move(events);
    return f;
}

MotionSet BuildSet(int32_t fireEvents) {
    MotionSet set;
    for (int32_t m = 0; m < palvo::kBattleMotionCount; ++m) {
        std::vector<MotionFrame> frames;
        if (m == palvo::battle::kMotionIdle) {
            frames = {Frame(10, 0), Frame(10, 0)};
        } else if (m == kShotMotion) {
            // All the fire events sit on one frame, so BuildSet(2) fires twice at the same moment
            // rather than one after the other.
            std::vector<FrameEvent> fire(static_cast<size_t>(fireEvents), battletest::Event(3, 0, 0, 10.0f, 20.0f));
            // The fire frame starts after the 12 ticks of the first one, and the whole motion
            // lasts 12 + 130 + 10 = 152.
            frames = {Frame(12, 0, {battletest::Event(1, 0, 6, 0.0f, 0.0f)}), Frame(130, 4, fire), Frame(10, 6)};
        } else if (m == kSpellOnMotion) {
            // The two frames add up to 30, so the motion wraps at 30, 60 and 90. The spell card
            // test counts on this when it expects the attack to begin on frame 90.
            frames = {Frame(10, 0), Frame(20, 6)};
        } else if (m == kDamageMotion) {
            frames = {Frame(4, 0), Frame(4, 6)};
        } else {
            frames = {Frame(10, 0)};
        }
        palvo::MotionRecord& r = set.motions[m];
        // The frames of all motions lie end to end in one list, so the start must be taken before
        // this motion's frames are appended. With 8 frames stored, a motion of three gets
        // firstFrame 8 and the next one starts at 11.
        r.firstFrame = static_cast<int32_t>(set.frames.size());
        r.frameCount = static_cast<int32_t>(frames.size());
        r.halfWidth = 32.0f;
        r.halfHeight = 32.0f;
        for (MotionFrame& f : frames) set.frames.push_back(std::move(f));
    }
    return set;
}

}  // namespace

const MotionSet& TestMotions() {
    // Being static, the set is built on first use and then stays at one address, so the frame
    // pointer that units receive from it remains valid between tests.
    static const MotionSet set = BuildSet(1);
    return set;
}

const MotionSet& TwoEventMotions() {
    static const MotionSet set = BuildSet(2);
    return set;
}

void TestEnemy::InitCharacter() {
    const MotionSet& set = TestMotions();
    SetMotionTable(set.motions, palvo::kBattleMotionCount, set.frames.data());
    // These defaults are set at every initialisation, so a test that wants other lengths must
    // change them after the enemy is made.
    attackFrames = 10;
    spellFrames = 10;
    spellPhases.clear();
}

void TestEnemy::AttackUpdate1() {
    if (GetFrameCounter() >= attackFrames) ChangeState(&BattleUnit::StateAttackFinished, palvo::battle::kMotionIdle);
}

void TestEnemy::SpellStep1() {
    // The comparison has to be >=, since the counter runs on while a caught enemy's steps are held
    // and can pass spellFrames unseen.
    if (GetFrameCounter() >= spellFrames) ChangeState(&BattleUnit::StateIdle, palvo::battle::kMotionIdle);
}

void TargetEnemy::Init() {
    TestUnit::Init();
    const MotionSet& set = TestMotions();
    SetMotionTable(set.motions, palvo::kBattleMotionCount, set.frames.data());
    SetCollisionParams(palvo::kKindPlayerBullet, palvo::kCollisionKeyEnemy);
    // Without this entry in the list, shots would have nothing to collide with.
    kovolib::CollisionList::Instance().Add(this);
    hitFrames.clear();
}

bool TargetEnemy::HitTest(kovolib::Object* other) {
    // The cast is unchecked, so only bullets may arrive here; the kind given in Init asks for
    // player bullets. The shot itself decides the hit, and one without its own hit test never
    // hits.
    auto* shot = static_cast<palvo::BulletBase*>(other);
    return shot->HasOwnHitTest() && shot->HitTest(this);
}

// A hit does no damage and changes no state. It only notes the frame, so a test can read both how
// many hits came and when.
void TargetEnemy::OnHit(kovolib::Object*) { hitFrames.push_back(GetFrameCounter()); }

int CountListedEffects(const char* name) {
    int n = 0;
    for (const kovolib::BMEffect* e : kovolib::EffectPlayer::Instance().effects())
        if (e->GetName() == wrappertest::NameFromAscii(name)) ++n;
    return n;
}

palvo::StatusRecord EnemyRecord(int32_t charaId, int32_t hp) {
    // The fields set below are what the tests calculate with: level 3 pays a score of 300, and the
    // spell bonus of 1000 becomes 2000 on the second card.
    palvo::StatusRecord r = battletest::FightingRecord(charaId, hp);
    r.level = 3;
    r.attack = 20;
    r.experience = 30;
    r.SetEnemyWord(palvo::kEnemyWordMoney, 50);
    r.SetEnemyWord(palvo::kEnemyWordTreasure, -1);
    r.SetEnemyWord(palvo::kEnemyWordRareTreasure, -1);
    r.SetEnemyWord(palvo::kEnemyWordSpellBonus, 1000);
    return r;
}

void ReserveHitPools(uint32_t pieces) {
    // The sizes are limits that tests can reach on purpose, such as the single ShimmerEffect that
    // one spell card uses up.
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<palvo::battle::DamageDraw>(50);
    objects.Reserve<palvo::NumberFont>(50);
    objects.Reserve<palvo::battle::AbnormalStatusMassage>(8);
    objects.Reserve<palvo::HitStopWatcher>(10);
    objects.Reserve<palvo::battle::Treasure>(5);
    objects.Reserve<palvo::battle::PowerPiece>(pieces);
    objects.Reserve<palvo::battle::PointPiece>(pieces);
    objects.Reserve<palvo::ShimmerEffect>(1);
}

void EnemyTest::SetUp() {
    BattleTest::SetUp();
    wrappertest::Files files;
    // Every effect id gets a file of its own name, and the names listed after the loop are added
    // beside them. All must be collected before Mount, which takes the list over.
    for (palvo::EFFECT_ID id = 0; id < palvo::kEffectIdCount; ++id)
        files.emplace_back(wrappertest::EffectEntry(palvo::GetEffectName(id)), wrappertest::EffectFile());
    for (const char* name :
         {"eff_zako_shot", "eff_shot_kunai", "eff_shot_oodama", "eff_shot_kusabi", "eff_fairy_pre_shot_00"})
        files.emplace_back(wrappertest::EffectEntry(name), wrappertest::EffectFile());
    Mount(std::move(files));

    ReserveHitPools(20);
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    palvo::battle::EnemyGeneralBullet::ReservePool();
    palvo::battle::ReserveEnemySlotPools();
    objects.Reserve<TestEnemy>(2);
    objects.Reserve<TargetEnemy>(2);
    objects.Reserve<TestMember>(4);
    palvo::battle::BattleState::Instance().setBoardForTest(&board);
    shotsSeen_.clear();
}

void EnemyTest::TearDown() {
    // The shots destroy their own effects while the effect manager still lives.
    kovolib::ObjectManager::Instance().ClearScene();
    // BattleState outlives the fixture, so it must not keep a pointer to the board that goes away
    // with it.
    palvo::battle::BattleState::Instance().setBoardForTest(nullptr);
    BattleTest::TearDown();
}

TestMember* EnemyTest::MakeMember(int32_t slot, int32_t hp) {
    auto* member = Make<TestMember>();
    // With all four reserved members in use this returns null and leaves the board as it was.
    if (!member) return nullptr;
    member->SetData(battletest::FightingRecord(palvo::chara::ORLEN + slot, hp), palvo::CharacterData());
    member->SetHome(palvo::battle::PartyHome(slot));
    board.SetPartyUnit(slot, member);
    return member;
}

int32_t EnemyTest::NewShots() {
    const auto& pool = kovolib::ObjectFactory<palvo::battle::EnemyGeneralBullet>::Instance();
    int32_t made = 0;
    for (uint32_t i = 0; i < pool.capacity(); ++i) {
        const palvo::battle::EnemyGeneralBullet* shot = pool.ObjectAt(i);
        // A place in the pool that holds no object, or one whose serial is still 0, is not
        // counted.
        if (!shot || shot->GetEntrySerial() == 0) continue;
        // Serials are remembered instead of addresses, because a later shot may take over the
        // place of an earlier one. If three shots appear, the first call returns 3 and a second
        // call right after it returns 0.
        if (shotsSeen_.insert(shot->GetEntrySerial()).second) ++made;
    }
    return made;
}

}  // namespace enemytest
