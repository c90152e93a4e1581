#pragma once
// What the party-side tests share: a small test character (a Player with a motion set built in code, steps that
// log themselves and end after a few frames, a spell card that ends after a few frames) with its familiar, an
// enemy shot, the enemy target given a body, the slow button, and a fixture that mounts the effects and
// weapons the member uses. The scenarios drive the member through the slot table as the controller does, so
// they read the same under the real controller.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/InputManager.h"
#include "game/battle/party/OptionUnitBase.h"
#include "game/battle/party/Player.h"
#include "game/data/MotionData.h"
#include "game/object/BulletBase.h"
#include "platform/Input.h"
#include "tests/game/battle/BattleTestSupport.h"

namespace playertest {

using palvo::battle::BattleUnit;
using palvo::battle::OptionUnitBase;
using palvo::battle::Player;

// The test motion set (29 motions, every one with frames): the sizes and frame kinds the states react to.
//   0 IDLE      2 frames of kind 0, 10 each          1 FLOAT   1 frame, 8
//   2 DASH      kinds 2, 4, 6 for 6, 8, 6            3 BACK    kinds 0, 4, 6 for 4, 30, 4
//   4-6 ATTACK  kinds 0, 3 (a blow), 6 for 4, 6, 4   7-9 SHOT  the same without the blow
//   10 SPELLON  kinds 0, 6 for 10, 20                12 DAMAGE 1 frame of kind 0, 12
//   others      1 frame of kind 0, 10
// Every frame: the sprite 64 x 96 (half sizes 32, 48), the centre in its middle, one body rectangle
// x 16..48 of the sprite.
struct TestMotions {
    palvo::MotionRecord records[palvo::kBattleMotionCount];
    std::vector<palvo::MotionFrame> frames;
    TestMotions();
};
const TestMotions& Motions();
// The same set with the body rectangle replaced (x1, x2), for a target of another width.
std::unique_ptr<TestMotions> MotionsWithBody(float x1, float x2);

constexpr float kHalfWidth = 32.0f;
constexpr float kHalfHeight = 48.0f;
// Frames the test steps and spell card run before they end.
constexpr int32_t kStepFrames = 6;
constexpr int32_t kSpellFrames = 10;

class TestFamiliar;

// The test character: CHARA_ID from its record, steps of both sets.
class TestCharacter final : public Player {
public:
    TestCharacter();

    void InitCharacter() override;
    void StateSpellAttack() override;

    void AttackBeginA() override { BeginStep("AttackBeginA"); }
    void AttackBeginB() override { BeginStep("AttackBeginB"); }
    void AttackBeginC() override { BeginStep("AttackBeginC"); }
    void AttackUpdateA() override { RunStep("AttackUpdateA", true); }
    void AttackUpdateB() override { RunStep("AttackUpdateB", true); }
    void AttackUpdateC() override { RunStep("AttackUpdateC", true); }
    void ShotBeginA() override { BeginStep("ShotBeginA"); }
    void ShotBeginB() override { BeginStep("ShotBeginB"); }
    void ShotBeginC() override { BeginStep("ShotBeginC"); }
    void ShotUpdateA() override { RunStep("ShotUpdateA", false); }
    void ShotUpdateB() override { RunStep("ShotUpdateB", false); }
    void ShotUpdateC() override { RunStep("ShotUpdateC", false); }

    // Knobs, read when the object is made (the class's statics) or by the steps.
    static bool withFamiliar;  // InitCharacter makes a TestFamiliar
    float stepReach = 0.0f;     // the reach every begin step sets

    // The protected state, for the tests.
    TestFamiliar* familiar() const;
    int32_t currentStep() const { return currentStep_; }
    int32_t returnFrames() const { return returnFrames_; }
    const kovolib::Vec2& returnStep() const { return returnStep_; }
    bool trailVisible() const { return trailVisible_; }
    bool hitLanded() const { return hitLanded_; }
    kovolib::BMEffect* hitPointEffect() const { return hitPointEffect_; }
    // As if the marker's effect file were missing.
    void DropHitPointEffect() { OnRemove(); }
    bool attackSubStateIs(void (Player::*entry)()) const { return attackSubState_.Is(entry); }
    void SetHitEffect(int32_t id) { hitEffect_ = id; }
    void SetHitPause(int32_t frames) { hitPauseFrames_ = frames; }
    void SetDamageMultiplier(float m) { damageMultiplier_ = m; }
    void SetSpellFlag(bool on) { spellFlag_ = on; }
    void SetFullPower(bool on) { fullPower_ = on; }

    std::vector<std::string> log;

private:
    void BeginStep(const char* name);
    void RunStep(const char* name, bool melee);
};

// The familiar: three images, frames per image and image count as set (0 is refused at set-up), and a log of
// its shots.
class TestFamiliar final : public OptionUnitBase {
public:
    void SetUp() override;
    void FireShot() override { ++shots; }

    static uint32_t nextFramesPerImage;
    static uint32_t nextImageCount;
    int shots = 0;

    float shownFactor() const { return scale_.x; }
    float power() const { return power_; }
    int32_t shotsToFire() const { return shotsToFire_; }
    bool hidden() const { return hidden_ != 0; }
    uint32_t framesPerImage() const { return framesPerImage_; }
    uint32_t imageCount() const { return imageCount_; }
    uint32_t imageIndex() const { return imageIndex_; }
    int32_t frameCounter() const { return frameCounter_; }
};

// An enemy shot standing where it is put; hit radius 5. It may test its hits itself, with a fixed answer.
class TestEnemyShot final : public palvo::BulletBase {
public:
    TestEnemyShot();
    void Init() override;
    bool HitTest(kovolib::Object*) override { return ownAnswer_; }

    void PlaceHitCentre(const kovolib::Vec2& c) { hitCentre_ = c; }
    void UseOwnHitTest(bool answer) {
        spareFlag_ = 1;
        ownAnswer_ = answer;
    }

private:
    bool ownAnswer_ = false;
};

// The slow button (15) held or not, through a fake input backend in the SystemHub.
class SlowButton {
public:
    SlowButton();
    ~SlowButton();
    SlowButton(const SlowButton&) = delete;
    SlowButton& operator=(const SlowButton&) = delete;
    void Hold(bool held);

private:
    platform::FakeInputBackend fake_;
    std::unique_ptr<kovolib::InputManager> input_;
};

// Weapons of the mounted table.
constexpr int32_t kWeaponCard2 = 100;  // spell card 2; POISON and BURN, 3 turns
constexpr int32_t kWeaponCard9 = 101;  // a spell card index past the eight names
constexpr int32_t kWeaponNoCard = 102;

// A party record for the test character: HP, attacks per turn 3, attack type and order, lives 2, weapon.
palvo::StatusRecord MemberRecord(int32_t charaId, int32_t attackType, int32_t attackOrder = 0, int32_t hp = 100);

// The files a member needs: the weapon table above and every effect it plays.
wrappertest::Files MemberFiles();
// The pools of the test character, its familiar and the enemy shot; the knobs of the classes at their defaults.
void ReserveMemberPools();

// The battle fixture with the member's effects and weapons mounted, the test classes' pools reserved, and the
// interface objects the member creates.
class PlayerFixture : public battletest::BattleTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A member made from its pool with the record (SetData) and placed at home.
    TestCharacter* MakeMember(const palvo::StatusRecord& record, const kovolib::Vec3& home = {80.0f, 0.0f, 0.0f});
    // An enemy with the test motion set (or the one given), facing right toward the party, at the point.
    battletest::TestEnemyUnit* MakeEnemy(const kovolib::Vec3& at, const TestMotions* motions = nullptr);
    // How many listed effects of the name (without folder or extension) play.
    static int EffectsListed(const std::string& name);
    // How many objects not yet killed have a kind sharing a bit with the mask.
    static int LiveCount(uint32_t kind);
    // Frames until the member is in the state (at most limit); the frames it took, or -1.
    int FramesUntil(const BattleUnit* unit, void (BattleUnit::*state)(), int limit = 600);
};

}  // namespace playertest
