/*
 * Builds the shared set-up of the party tests: a motion table made in code, a test member with its
 * familiar, an enemy shot, a faked key, and the fixture that mounts the files and reserves the
 * pools. The fixture's SetUp mounts and loads first; MakeMember and MakeEnemy then draw units from
 * the pools, and FramesUntil steps the scene until a unit reaches a state. Member, enemy and
 * familiar options partly live in class statics, which must be set before the object is made and
 * which ReserveMemberPools puts back to their defaults.
 */
#include "tests/game/battle/party/PlayerTestSupport.h"

#include "engine/scene/ObjectConstants.h"
#include "engine/scene/ObjectManager.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/battle/interface/AbnormalStatusMassage.h"
#include "game/battle/interface/DamageDraw.h"
#include "game/data/EffectId.h"
#include "game/data/ItemDatabase.h"
#include "game/data/PartyData.h"
#include "game/data/WeaponItemFile.h"
#include "game/object/GameObjectKeys.h"
#include "game/widget/NumberFont.h"
#include "platform/Keys.h"

namespace playertest {
namespace {

using palvo::MotionFrame;
using palvo::MotionRecord;

struct FrameSpec {
    int32_t kind;
    int32_t duration;
    bool blow = false;
};

// Appends the frames to the one vector all motions share. firstFrame is the vector's size before
// the first push, so it must be taken ahead of the loop: motion 0 gets first frame 0 and count 2,
// motion 1 then starts at 2, motion 2 at 3.
void AddMotion(TestMotions& m, int32_t motion, std::initializer_list<FrameSpec> frames) {
    MotionRecord& r = m.records[motion];
    r.model = motion + 1;
    r.firstFrame = static_cast<int32_t>(m.frames.size());
    r.frameCount = static_cast<int32_t>(frames.size());
    r.halfWidth = kHalfWidth;
    r.halfHeight = kHalfHeight;
    for (const FrameSpec& spec : frames) {
        MotionFrame f;
        f.image = 100 + motion;
        f.duration = spec.duration;
        f.centreX = kHalfWidth;
        f.centreY = kHalfHeight;
        f.kind = spec.kind;
        f.bodyRects.push_back({16.0f, 0.0f, 48.0f, 80.0f});
        // The attack rectangle starts 10 left of the sprite and reaches to x 30, overlapping the
        // body rectangle between 16 and 30.
        if (spec.blow) f.attackRects.push_back({-10.0f, 20.0f, 30.0f, 70.0f});
        m.frames.push_back(f);
    }
}

}  // namespace

// Each motion gets at least one frame, so none has an empty range. The 29 motions come to 47
// frames, within the 64 reserved; the default branch gives one still frame to any index not named.
TestMotions::TestMotions() {
    frames.reserve(64);
    for (int32_t motion = 0; motion < palvo::kBattleMotionCount; ++motion) {
        switch (motion) {
            case 0:
                AddMotion(*this, motion, {{0, 10}, {0, 10}});
                break;
            case 1:
                AddMotion(*this, motion, {{0, 8}});
                break;
            case 2:
                AddMotion(*this, motion, {{2, 6}, {4, 8}, {6, 6}});
                break;
            case 3:
                AddMotion(*this, motion, {{0, 4}, {4, 30}, {6, 4}});
                break;
            case 4:
            case 5:
            case 6:
                AddMotion(*this, motion, {{0, 4}, {3, 6, true}, {6, 4}});
                break;
            case 7:
            case 8:
            case 9:
                AddMotion(*this, motion, {{0, 4}, {3, 6}, {6, 4}});
                break;
            case 10:
                AddMotion(*this, motion, {{0, 10}, {6, 20}});
                break;
            case 12:
                AddMotion(*this, motion, {{0, 12}});
                break;
            default:
                AddMotion(*this, motion, {{0, 10}});
                break;
        }
    }
}

// Built on first use and kept for the whole run, because units are handed raw pointers to its
// records and frames.
const TestMotions& Motions() {
    static const TestMotions motions;
    return motions;
}

// The caller owns the set. MakeEnemy passes pointers into it, so keep it as long as the enemy that
// was given it. Index 0 exists in every frame since AddMotion pushes one body rectangle each; its
// height stays 0 to 80.
std::unique_ptr<TestMotions> MotionsWithBody(float x1, float x2) {
    auto m = std::make_unique<TestMotions>();
    for (MotionFrame& f : m->frames) {
        f.bodyRects[0].x1 = x1;
        f.bodyRects[0].x2 = x2;
    }
    return m;
}

// ---- the test character ----

bool TestCharacter::withFamiliar = false;

TestCharacter::TestCharacter() {
    const TestMotions& m = Motions();
    SetMotionTable(m.records, palvo::kBattleMotionCount, m.frames.data());
}

// Members come from a pool, so the log and the reach are cleared here rather than trusted from the
// last use. A test that wants another stepReach sets it after the member is made, but withFamiliar
// before.
void TestCharacter::InitCharacter() {
    log.clear();
    stepReach = 0.0f;
    if (withFamiliar) optionUnit_ = kovolib::ObjectManager::Instance().Create<TestFamiliar>(this);
}

// The unchecked cast holds because InitCharacter puts a TestFamiliar there; without a familiar the
// null pointer passes through.
TestFamiliar* TestCharacter::familiar() const { return static_cast<TestFamiliar*>(GetOptionUnit()); }

void TestCharacter::BeginStep(const char* name) {
    log.push_back(name);
    reach_ = stepReach;
}

// Runs once a frame but logs a name only when it differs from the last entry, so a step of several
// updates leaves one line after its begin line. At stateFrames_ 6 it hands over to
// StateAttackFinished, a melee step with the back motion and a shot step with the idle one.
void TestCharacter::RunStep(const char* name, bool melee) {
    if (log.empty() || log.back() != name) log.push_back(name);
    if (stateFrames_ < kStepFrames) return;
    ChangeState(&BattleUnit::StateAttackFinished, melee ? palvo::battle::kMotionBack : palvo::battle::kMotionIdle);
}

// Stands in for a real card: nothing happens until stateFrames_ reaches 10, then the member goes
// idle.
void TestCharacter::StateSpellAttack() {
    if (stateFrames_ < kSpellFrames) return;
    ChangeState(&BattleUnit::StateIdle, palvo::battle::kMotionIdle);
}

// ---- the familiar ----

uint32_t TestFamiliar::nextFramesPerImage = 2;
uint32_t TestFamiliar::nextImageCount = 3;

// The image array is static because images_ keeps pointing at it after this returns. It holds
// three entries, so nextImageCount must not exceed 3. Clearing shots makes a familiar reused from
// the pool count from 0.
void TestFamiliar::SetUp() {
    static const kovolib::TEX_ID kImages[3] = {11, 12, 13};
    images_ = kImages;
    framesPerImage_ = nextFramesPerImage;
    imageCount_ = nextImageCount;
    model_ = 7;
    shots = 0;
}

// ---- the shot ----

TestEnemyShot::TestEnemyShot()
    : BulletBase(palvo::kKindEnemyBullet, palvo::kUpdateKeyEnemyBullet, palvo::kDrawKeyEnemyBullet) {}

// The base Init runs first so that the values below are the ones that stay.
void TestEnemyShot::Init() {
    BulletBase::Init();
    hitRadius_ = 5.0f;
    ownAnswer_ = false;
    // Off the screen and away from the (1000, 1000) of units not drawn yet, which the tests never draw.
    hitCentre_ = kovolib::Vec2(-500.0f, -500.0f);
}

// ---- the slow button ----

SlowButton::SlowButton() {
    platform::SetInputBackend(&fake_);
    input_ = std::make_unique<kovolib::InputManager>();
    EXPECT_TRUE(input_->Initialize(nullptr, 30, 4, 1, 6, 1, 6));
    EXPECT_TRUE(input_->Bind({palvo::kButtonSlow, 0, 0, platform::key::LShift}));
    palvo::SystemHub::Instance().SetInputManager(input_.get());
}

// Undoes the constructor in reverse: the hub lets go of the manager before it is destroyed, and
// the backend is unset while fake_, a member, still exists.
SlowButton::~SlowButton() {
    palvo::SystemHub::Instance().SetInputManager(nullptr);
    input_.reset();
    platform::SetInputBackend(nullptr);
}

// Update comes after the key change so that the manager samples the new state.
void SlowButton::Hold(bool held) {
    fake_.ReleaseAllKeys();
    fake_.SetKey(platform::key::LShift, held);
    input_->Update();
}

// ---- records and the fixture ----

palvo::StatusRecord MemberRecord(int32_t charaId, int32_t attackType, int32_t attackOrder, int32_t hp) {
    palvo::StatusRecord r = battletest::FightingRecord(charaId, hp);
    r.attacksPerTurn = 3;
    r.attackType = attackType;
    r.attackOrder = attackOrder;
    r.lives = 2;
    r.maxLives = 2;
    r.weapon = kWeaponCard2;
    r.power = 10;
    r.intelligence = 10;
    return r;
}

wrappertest::Files MemberFiles() {
    palvo::WeaponItem card2, card9, noCard;
    card2.SetId(kWeaponCard2);
    card2.SetSpellCard(2);
    card2.SetStatusMask(1u << palvo::status::POISON | 1u << palvo::status::BURN);
    card2.SetStatusTurns(3);
    card9.SetId(kWeaponCard9);
    card9.SetSpellCard(9);
    noCard.SetId(kWeaponNoCard);
    wrappertest::Files files = {{"game/item/weapon_item.wep", palvo::WriteWeaponItems({card2, card9, noCard})},
                                {wrappertest::EffectEntry("eff_zako_shot"), wrappertest::EffectFile()}};
    // Every effect id gets an entry with the same effect content, so a newly added id is covered
    // without a change here.
    for (palvo::EFFECT_ID id = 0; id < palvo::kEffectIdCount; ++id)
        files.push_back({wrappertest::EffectEntry(palvo::GetEffectName(id)), wrappertest::EffectFile()});
    return files;
}

void ReserveMemberPools() {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<TestCharacter>(4);
    objects.Reserve<TestFamiliar>(4);
    objects.Reserve<TestEnemyShot>(8);
    // Statics outlive a test, so a knob changed by one would otherwise carry over into the next.
    TestCharacter::withFamiliar = false;
    TestFamiliar::nextFramesPerImage = 2;
    TestFamiliar::nextImageCount = 3;
}

void PlayerFixture::SetUp() {
    BattleTest::SetUp();
    // Tests outside the battle may leave members in the party: every slot starts empty here.
    palvo::PartyData& party = palvo::PartyData::Instance();
    for (int32_t slot = 0; slot < palvo::kPartySlotCount; ++slot) party.SetPartySlot(slot, 0);
    // Mounting must precede Load, which reads the weapon table from the mounted files.
    Mount(MemberFiles());
    palvo::ItemDatabase::Instance().Load();

    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    ReserveMemberPools();
    objects.Reserve<battletest::TestEnemyUnit>(4);
    objects.Reserve<palvo::battle::DamageDraw>(50);
    objects.Reserve<palvo::NumberFont>(50);
    objects.Reserve<palvo::battle::AbnormalStatusMassage>(8);
}

void PlayerFixture::TearDown() {
    palvo::SystemHub::Instance().ClearCaptions();
    // The scene is emptied before the item data is released, so no unit is left when the weapons
    // go.
    kovolib::ObjectManager::Instance().ClearScene();
    palvo::ItemDatabase::Instance().Release();
    // The bound is inclusive because kLastPartyId is itself a party id.
    for (palvo::CHARA_ID id = 0; id <= palvo::kLastPartyId; ++id)
        palvo::PartyData::Instance().SetStatusRecord(id, palvo::StatusRecord());
    TestCharacter::withFamiliar = false;
    BattleTest::TearDown();
}

TestCharacter* PlayerFixture::MakeMember(const palvo::StatusRecord& record, const kovolib::Vec3& home) {
    TestCharacter* member = Make<TestCharacter>();
    EXPECT_NE(member, nullptr);
    // EXPECT_NE records the failure but carries on, and ASSERT_NE cannot be used in a function
    // that returns a value, hence the explicit return.
    if (!member) return nullptr;
    member->SetData(record, palvo::CharacterData());
    member->SetHome(home);
    return member;
}

battletest::TestEnemyUnit* PlayerFixture::MakeEnemy(const kovolib::Vec3& at, const TestMotions* motions) {
    battletest::TestEnemyUnit* enemy = Make<battletest::TestEnemyUnit>();
    EXPECT_NE(enemy, nullptr);
    if (!enemy) return nullptr;
    const TestMotions& m = motions ? *motions : Motions();
    enemy->SetMotionTable(m.records, palvo::kBattleMotionCount, m.frames.data());
    enemy->SetFacingLeft(false);
    enemy->SetStatusRecord(battletest::FightingRecord(10));
    enemy->SetHome(at);
    return enemy;
}

// Matches by substring, so a name that is part of a longer effect name counts both. Narrowing each
// char16_t keeps plain ASCII names intact.
int PlayerFixture::EffectsListed(const std::string& name) {
    int n = 0;
    for (const kovolib::BMEffect* e : wrappertest::player().effects()) {
        std::string listed;
        for (char16_t c : e->GetName()) listed.push_back(static_cast<char>(c));
        if (listed.find(name) != std::string::npos) ++n;
    }
    return n;
}

int PlayerFixture::LiveCount(uint32_t kind) {
    const kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    int n = 0;
    // Walks the update list between its head and tail sentinels; killed objects may still be
    // linked there, so the dead flag is tested as well.
    for (const kovolib::ObjectEntry* e = objects.Head().updateNext; e && e != &objects.Tail(); e = e->updateNext) {
        if (e->object && (e->object->GetKind() & kind) && !(e->object->GetFlags() & kovolib::kFlagDead)) ++n;
    }
    return n;
}

// The state is tested before a frame is run, so a unit already there gives 0, and with the default
// limit a state reached on frame 600 still counts.
int PlayerFixture::FramesUntil(const BattleUnit* unit, void (BattleUnit::*state)(), int limit) {
    for (int n = 0; n <= limit; ++n) {
        if (unit->IsInState(state)) return n;
        Frame();
    }
    return -1;
}

}  // namespace playertest
