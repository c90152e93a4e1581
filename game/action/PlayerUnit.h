#pragma once
// The field heroine: reads the logical buttons every frame, runs one of seventeen movement states, integrates
// its velocity with gravity and friction, and decides what each touch with another field object means (the
// floor, a field enemy, a character to talk to, a treasure box, a marker, a gimmick box, an obstacle).
// PlayerUnit holds the movement and the touches; Orlen adds the talisman throw and where her status comes from.
//
// Buttons are read through PlayerButtons: the logical buttons of the input manager unless a test installs its
// own. Main thread only; the unit lives for one field visit.
#include <cstdint>

#include "engine/base/StateFunction.h"
#include "engine/scene/Object.h"
#include "game/action/FieldPlayerLink.h"
#include "game/data/CharaId.h"
#include "game/object/GameObjectKeys.h"
#include "game/object/Unit.h"

namespace palvo::action {

// What the player asks of the buttons: held, pressed this frame, released this frame and up (not held; false
// for an unbound button).
class PlayerButtons {
public:
    virtual ~PlayerButtons() = default;
    virtual bool Held(int32_t id) const = 0;
    virtual bool Pressed(int32_t id) const = 0;
    virtual bool Released(int32_t id) const = 0;
    virtual bool Up(int32_t id) const = 0;
};

// The buttons the field player reads: the installed ones, else the input manager's logical buttons. The
// installed object must outlive its installation (null puts the input manager back).
const PlayerButtons& GetPlayerButtons();
void SetPlayerButtons(const PlayerButtons* buttons);

constexpr int32_t kButtonJump = 11;
constexpr int32_t kButtonAction = 12;

// Encounter types written into the PlayerState when the player touches a field enemy.
constexpr int32_t kEncounterStrike = 1;      // the attack struck an enemy facing it
constexpr int32_t kEncounterContact = 2;     // plain body contact
constexpr int32_t kEncounterBackStrike = 3;  // the attack struck an enemy from behind
constexpr int32_t kEncounterAmbushed = 4;    // touched from behind, or while staggering

class PlayerUnit : public Unit, public FieldPlayerLink {
public:
    static constexpr float kGravity = 0.9f;
    static constexpr float kFriction = 0.15f;
    static constexpr float kFallClamp = -8.0f;
    static constexpr float kFallThreshold = -1.0f;
    static constexpr float kDashStep = 1.0f;
    static constexpr float kDashLimit = 5.0f;
    static constexpr float kWalkStep = 0.6f;
    static constexpr float kWalkLimit = 2.2f;
    static constexpr float kJumpBoost = 10.0f;
    static constexpr float kJumpRiseLimit = 8.0f;
    static constexpr int32_t kJumpFreeBoostFrames = 4;
    static constexpr int32_t kJumpHeldBoostEnd = 13;
    static constexpr uint32_t kHeavyLandingFrames = 45;
    static constexpr float kSlideSpeed = 10.0f;
    static constexpr int32_t kSlideFrames = 15;
    static constexpr float kHurtSpeed = 5.0f;
    static constexpr float kBounceSpeed = 10.0f;
    static constexpr float kHitRadius = 32.0f;
    static constexpr int32_t kTreasureWaitFrames = 31;
    static constexpr uint32_t kGroupFrozen = kGroupPlayerAction;

    // Motions.
    static constexpr int32_t kMotionIdle = 0;
    static constexpr int32_t kMotionWalk = 1;
    static constexpr int32_t kMotionDash = 2;
    static constexpr int32_t kMotionJumpUp = 3;
    static constexpr int32_t kMotionFall = 4;
    static constexpr int32_t kMotionLanding = 5;
    static constexpr int32_t kMotionAttack = 6;
    static constexpr int32_t kMotionJumpAttack = 7;
    static constexpr int32_t kMotionAction = 8;
    static constexpr int32_t kMotionJumpAction = 9;
    static constexpr int32_t kMotionDamage = 10;
    static constexpr int32_t kMotionHeavyLanding = 11;
    static constexpr int32_t kMotionCrouch = 12;
    static constexpr int32_t kMotionStandJump = 13;
    static constexpr int32_t kMotionHighFall = 14;
    static constexpr int32_t kMotionSlide = 18;

    PlayerUnit() : Unit(kKindPlayerUnit, kUpdateKeyPlayerUnit, kDrawKeyPlayerUnit) {}

    void Init() override;
    void Update() override;
    void DrawShadow() override;
    void Draw() override;
    bool HitTest(kovolib::Object* other) override;

    // ---- FieldPlayerLink ----
    kovolib::Object* AsObject() override { return this; }
    void Stand() override;
    void StartTalk() override;
    void SetProtection(int32_t frames) override;
    bool IsFalling() const override;
    void Land() override;
    void SetShadowDepth(float z) override { shadowDepth_ = z; }
    float GetShadowDepth() const override { return shadowDepth_; }
    // 30 wide around x, from y up by 80 (40 crouching or sliding, 70 running).
    kovolib::Rect GetFootBox() const override;
    float GetDrawY() const override { return GetDrawPosition().y; }
    uint8_t GetFacingLeft() const override { return IsFacingLeft() ? 1 : 0; }
    void SetFacingLeft(uint8_t facingLeft) override { Unit::SetFacingLeft(facingLeft != 0); }
    int32_t GetTalkTargetCharaId() const override;
    void LoadStatus() override = 0;

    void StartHurt();
    void StartBounce();

    // States, run once per frame by Update.
    void StateEncounter() {}
    void StateSpawn();
    void StateOpenTreasure();
    void StateStand();
    void StateWalk();
    void StateSkid();
    void StateJump();
    void StateFall();
    void StateLand();
    void StateCrouch();
    void StateSlide();
    void StateGetUp();
    void StateAttack();
    virtual void StateAction() = 0;
    void FinishAction();
    void StateBounce();
    void StateTalk();
    void StateHurt();

    // Inspection (tests).
    template <class D>
    bool InState(void (D::*s)()) const {
        return state_.Is(s);
    }
    bool highJump() const { return highJump_; }
    uint32_t airFrames() const { return airFrames_; }
    int32_t protectFrames() const { return protectFrames_; }
    int32_t moveKind() const { return moveKind_; }
    int32_t markerColour() const { return markerColour_; }
    bool onObject() const { return onObject_; }
    int32_t stateTimer() const { return stateFrames_; }
    kovolib::Object* treasureTarget() const { return treasureTarget_.Get(); }

protected:
    template <class D>
    void SetState(void (D::*s)()) {
        state_.Set(s);
    }
    // The point the screen transitions centre on: the draw position projected, raised by the motion's half
    // height.
    void RefreshScreenPosition();
    // Vertical speed clamped at -8, then position += velocity.
    void Move();
    void MoveUnclamped() { position_ += velocity_; }
    bool FallCheck();
    void DashControl();
    void WalkControl();
    void AirControl();
    // Action and decide in the air: the jump throw and the jump attack.
    void AirActions();
    void StartJump(int32_t motion, int32_t moveKind);
    void StartCrouch();
    void StartAttack();
    // The end of a ground attack or action: fall, walk or stand.
    void FinishGroundMove();
    // The end of an air attack or action: land or fall.
    void FinishAirMove();
    void StandOrRun();
    // Decide with a character touched: true when its talk event started.
    bool TryTalk();
    void StartOpenTreasure(bool crouching);
    void PlaceOrTakeMarker();
    static void FreezeForTreasure(kovolib::Object* player);
    static void LiftTreasureFreeze();
    bool DirectionLetGo() const;
    bool TouchEnemy(kovolib::Object* other);
    bool TouchGimmick(kovolib::Object* other);
    bool TouchObstacle(kovolib::Object* other);
    // The foot box against a platform's top: lands on it (true) or is pushed aside.
    bool StandOn(const kovolib::Rect& top, float z, bool pushAside);

    kovolib::StateFunction<PlayerUnit> state_;
    bool highJump_ = false;
    uint32_t airFrames_ = 0;
    int32_t protectCounter_ = 0;
    int32_t protectFrames_ = 0;
    int32_t moveKind_ = 0;
    kovolib::ObjectHandle<kovolib::Object> talkTarget_;
    kovolib::ObjectHandle<kovolib::Object> treasureTarget_;
    kovolib::ObjectHandle<kovolib::Object> markerTarget_;
    int32_t markerColour_ = 0;
    bool treasureOpened_ = false;
    bool onObject_ = false;
    float shadowDepth_ = 0.0f;
};

// The heroine of the field: her 27 motions from "data/character/orlen/orlen.pdat", the talisman throw.
class Orlen : public PlayerUnit {
public:
    static constexpr CHARA_ID kCharaId = 1;
    static constexpr int32_t kBulletPool = 5;

    // Her field motions (through the party's field graphics), 5 talismans, the two attack effects.
    static void LoadResources();
    static void ReleaseResources() {}

    void Init() override;
    // The party's record of CHARA_ID 1.
    void LoadStatus() override;
    void StateAction() override;
};

}  // namespace palvo::action
