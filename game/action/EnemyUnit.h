#pragma once
// A field enemy: the visible enemy of one placement, in one of seven appearances, moving by one of nine AI kinds
// (wander across or up and down, float, chase the player when near, rush at it from home, or stand). The
// talisman stuns it for a while, during which the player can stand on it; touching it writes its battle group
// into the PlayerState and marks its placement defeated. Main thread; lives for one area visit.
#include <cstdint>

#include "engine/base/StateFunction.h"
#include "game/action/FieldPlayerLink.h"
#include "game/data/PlayerState.h"
#include "game/object/GameObjectKeys.h"
#include "game/object/Unit.h"

namespace palvo::action {

// AI kinds.
constexpr int32_t kAiNone = 0;
constexpr int32_t kAiXMove = 1;
constexpr int32_t kAiYMove = 2;
constexpr int32_t kAiXHoming = 3;
constexpr int32_t kAiYHoming = 4;
constexpr int32_t kAiFloat = 5;
constexpr int32_t kAiFloatHoming = 6;
constexpr int32_t kAiJump = 7;
constexpr int32_t kAiStraight = 8;

class EnemyUnit final : public Unit, public FieldBodyLink {
public:
    static constexpr int32_t kEnemyMotionCount = 19;
    static constexpr int32_t kAppearanceCount = 7;
    static constexpr int32_t kDefaultKind = 20;
    static constexpr int32_t kStunFrames = 180;
    static constexpr int32_t kStunShakeFrom = 150;
    static constexpr int32_t kChaseFrames = 180;
    static constexpr float kChaseRangeSquared = 40000.0f;

    // Move states.
    static constexpr int32_t kMoveIdle = 0;
    static constexpr int32_t kMovePositive = 1;
    static constexpr int32_t kMoveNegative = 2;
    static constexpr int32_t kMoveStopping = 4;

    EnemyUnit() : Unit(kKindEnemy, kUpdateKeyEnemy, kDrawKeyEnemy) {}

    // The seven appearances' motion tables (the field motion files of CHARA_IDs 20, 22, 24, 25, 19, 32, 33).
    static void LoadResources();
    static void ReleaseResources() {}

    void Init() override;
    void Update() override;
    void DrawShadow() override;
    void Draw() override;
    bool HitTest(kovolib::Object* other) override;
    void OnHit(kovolib::Object* other) override;

    // Kinds 19, 22, 24, 25, 32 and 33 take their own motions; any other keeps kind 20's.
    void SetKind(int32_t kind);
    // The AI kind's base state becomes current; a value outside 0..8 stands still like AI_NONE.
    void SetAI(int32_t ai);
    // The home point and the limits by the AI kind.
    void SetHome(float x, float y, float p, float q);
    void SetGroup(const int32_t ids[kEnemySlotCount], const int32_t levels[kEnemySlotCount]);
    void SetSerial(int32_t serial) { serial_ = serial; }
    int32_t GetBobPhase() const { return bobPhase_; }
    void SetBobPhase(int32_t degrees) { bobPhase_ = ((degrees % 360) + 360) % 360; }
    // Out of the collision pass (the ambush's enemy).
    void LeaveCollisions();

    bool IsStunned() const { return state_.Is(&EnemyUnit::StateStun); }
    // The platform a stunned enemy offers the player (world units, y up).
    kovolib::Rect GetTopRect() const;
    // The box walls push the enemy out of: the motion's half sizes around its position's centre.
    kovolib::Rect GetBodyBox() const override;

    // Inspection (tests).
    int32_t moveState() const { return moveState_; }
    int32_t period() const { return period_; }
    int32_t aiKind() const { return ai_; }
    int32_t kind() const { return kind_; }
    int32_t stateTimer() const { return stateFrames_; }
    float limitLow() const { return limitLow_; }
    float limitHigh() const { return limitHigh_; }
    bool IsChasing() const { return state_.Is(&EnemyUnit::StateChase); }
    bool IsReturning() const { return state_.Is(&EnemyUnit::StateReturn); }
    bool IsInBaseState() const { return !IsChasing() && !IsReturning() && !IsStunned(); }
    void SetMoveState(int32_t s) { moveState_ = s; }
    void SetStateTimer(int32_t t) { stateFrames_ = t; }

    void StateIdle();
    void StateWander();
    void StateWanderY();
    void StateFloat();
    void StateHomingX();
    void StateHomingY();
    void StateHomingFloat();
    void StateChase();
    void StateReturn();
    void StateRush();
    void StateStun();
    void StateCaught() {}

private:
    // One wander step along an axis (0 x, 1 y); returns whether the stopping motion just ended.
    bool WanderStep(int axis);
    void Decide();
    bool Homing();
    kovolib::Object* FindPlayer() const;

    kovolib::StateFunction<EnemyUnit> state_;
    kovolib::StateFunction<EnemyUnit> base_;
    int32_t moveState_ = 0;
    int32_t ai_ = kAiXMove;
    int32_t kind_ = kDefaultKind;
    float acceleration_ = 0.6f;
    float maxSpeed_ = 1.6f;
    float homeX_ = 0.0f, homeY_ = 0.0f;
    float limitLow_ = 0.0f, limitHigh_ = 0.0f;
    int32_t bobPhase_ = 0;
    int32_t period_ = 30;
    bool stunEffectShown_ = false;
    int32_t serial_ = 0;
    int32_t ids_[kEnemySlotCount] = {};
    int32_t levels_[kEnemySlotCount] = {};
};

}  // namespace palvo::action
