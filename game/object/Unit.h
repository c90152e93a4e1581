#pragma once
// The base of every animated character: battle party members and enemies, the field heroine and field enemies,
// non-player characters and the camp menu's figures. A unit carries its character's data and its own copy of
// the status record, steps through its class's motions frame by frame, places its sprite, answers hit tests
// with the rectangles of the current frame, and shows its statuses as a pulsing tint, an icon and one of two
// aura effects. Everything is counted in frames and runs on the main thread inside the object passes.
//
// The class's motion table and frame array are shared by all its units and owned by the class (loaded by its
// pool's load hook, freed by its release hook with FreeMotionFrames). A motion without frames (a section the
// motion file lacks) has no current frame: its frame reads as an empty one and stepping it reports the
// motion's end at once.
#include <cstdint>

#include "effects/BMEffect.h"
#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "game/data/CharacterData.h"
#include "game/data/EffectId.h"
#include "game/data/MotionData.h"
#include "game/data/StatusRecord.h"
#include "game/data/UseItem.h"

namespace palvo {

// What StepMotion reports while a frame is showing, by the band of its kind.
constexpr int32_t kStepBandLow = -1;     // kinds 0 to 2
constexpr int32_t kStepBandMiddle = -2;  // kinds 3 to 5 (and any kind outside 0..8)
constexpr int32_t kStepBandHigh = -3;    // kinds 6 to 8
// What StepMotion reports when the motion has run past its last frame.
constexpr int32_t kStepMotionEnd = 8;

// The tint cycle: each active status shows for this many frames.
constexpr int32_t kTintCycleFrames = 120;

class Unit : public kovolib::Object, public UseItemTarget {
public:
    // Facing left, the record zeroed, no motions, no tint, no auras.
    Unit(uint32_t kind, uint32_t updateKey, uint32_t drawKey);

    // Removes both auras at once, then the object's kill.
    void Kill() override;

    // ---- motions ----
    // The class's motions: count records and the frame array they index (both may be null: no motions).
    // Keeps the current motion number and restarts its frame.
    void SetMotionTable(const MotionRecord* motions, int32_t count, const MotionFrame* frames);
    // Another motion starts at frame 0 with its timer at 0; the current one keeps running.
    void SetMotion(int32_t motion);
    // One frame of the animation: the band code while a frame shows, else the kind of the frame just left
    // (5 when a kind-5 frame loops back), or kStepMotionEnd past the last frame (back to frame 0 with loop,
    // parked on the last frame without). A duration of 0 counts as 1.
    int32_t StepMotion(bool loop);
    // One frame, always looping and blind to kinds; true on the frame at which the motion wraps to frame 0.
    bool StepMotionSimple();
    // The first frame of the current motion whose kind is at least 3 (at least 6); the timer goes to 0 and the
    // frame stays when none qualifies.
    void SkipToFrameKindAbove2();
    void SkipToActiveFrame();

    int32_t GetMotion() const { return motion_; }
    int32_t GetFrameIndex() const { return frame_; }
    int32_t GetFrameTimer() const { return frameTimer_; }
    // The current motion's record (an empty one for a motion outside the table).
    const MotionRecord& GetMotionRecord() const;
    // The current frame (an empty one when the motion has no frames); frame i of the current motion (an
    // empty one outside the motion).
    const MotionFrame& GetCurrentFrame() const;
    const MotionFrame& GetMotionFrame(int32_t i) const;
    kovolib::MDL_ID GetMotionModelId() const { return GetMotionRecord().model; }
    kovolib::TEX_ID GetFrameTexId() const { return GetCurrentFrame().image; }
    int32_t GetFrameEventCount() const { return static_cast<int32_t>(GetCurrentFrame().events.size()); }
    const FrameEvent* GetFrameEvents() const { return GetCurrentFrame().events.data(); }
    // The current frame's centre point, in the sprite from its top-left corner (y down).
    kovolib::Vec2 GetFrameOffset() const;
    const HitRect* GetBodyRects() const { return GetCurrentFrame().bodyRects.data(); }
    int32_t GetBodyRectCount() const { return static_cast<int32_t>(GetCurrentFrame().bodyRects.size()); }
    const HitRect* GetAttackRects() const { return GetCurrentFrame().attackRects.data(); }
    int32_t GetAttackRectCount() const { return static_cast<int32_t>(GetCurrentFrame().attackRects.size()); }

    // ---- placement ----
    // Draw position := position moved by the current frame's draw offset (mirrored when facing right).
    void UpdateDrawPosition();
    const kovolib::Vec3& GetDrawPosition() const { return drawPosition_; }
    const kovolib::Vec3* GetAnchor() const { return &drawPosition_; }
    // The current frame's centre point in the unit's coordinates; the artwork faces left, so facing right
    // mirrors it about the sprite's centre line.
    kovolib::Vec3& GetCenter(kovolib::Vec3& out) const;
    bool IsFacingLeft() const { return facingLeft_ != 0; }
    void SetFacingLeft(bool left) { facingLeft_ = left ? 1 : 0; }
    const kovolib::Vec3& GetHome() const { return home_; }
    void SetHome(const kovolib::Vec3& home) { home_ = home; }
    void SetHitCentre(const kovolib::Vec2& centre) { hitCentre_ = centre; }

    // ---- hit tests (true at the first overlapping pair; touching edges do not overlap) ----
    // The box: the current motion's half sizes around the 2D hit centre (y up).
    kovolib::Rect GetBox() const;
    bool AttackHitsRect(const kovolib::Rect& r) const;
    bool BodyHitsRect(const kovolib::Rect& r, kovolib::Vec2* push) const;
    bool AttackHitsUnit(const Unit* other) const;
    bool BodyHitsUnit(const Unit* other, kovolib::Vec2* push) const;
    bool BoxHitsUnit(const Unit* other, kovolib::Vec2* push) const;

    // ---- records ----
    void SetStatusRecord(const StatusRecord& record) { record_ = record; }
    StatusRecord& GetStatusRecord() override { return record_; }
    const StatusRecord& GetStatusRecord() const { return record_; }
    void SetCharacterData(const CharacterData& data) { data_ = data; }
    const CharacterData& GetCharacterData() const { return data_; }

    // ---- status ailments (UnitStatus.cpp) ----
    // Applies a status for turns by the rules of guards, permanence, length and opposites; true when applied.
    // Ids outside 0..17 are refused.
    bool ApplyStatus(STATUS_ID id, int32_t turns) override;
    // Counter := 0 unless permanent; ids outside 0..17 do nothing.
    void CureStatus(STATUS_ID id) override;
    // Every positive counter := 0; permanent ones stay.
    void ClearTimedStatuses();
    // Pinch: a pinch status active (permanent included), else HP / MaxHP at most 0.2 (never with MaxHP 0).
    void UpdatePinch();
    bool IsPinch() const { return pinch_ != 0; }
    // Tint timer := 120, tint status := 0: the next frame moves on to the lowest active status above 0.
    void ResetTint() override;
    // One frame of the tint cycle.
    void CycleStatusTint();
    // Tint timer := 0: the tint ends, the status shown stays.
    void StopTint() { tintTimer_ = 0; }
    // The current motion's quad with the current frame's image as set by the caller: with vertex alpha alpha,
    // or tinted by the status shown (the texture stage's colour operation put back afterwards).
    void DrawTinted(float alpha);
    // The icon of the status shown, above the unit, while a tint runs.
    void DrawStatusIcon();
    // The aura that matches the tint and the pinch: none without a tint, the bad-status aura in a pinch, the
    // good-status aura otherwise.
    void UpdateAura();
    int32_t GetTintStatus() const { return tintStatus_; }
    int32_t GetTintTimer() const { return tintTimer_; }
    // The colour the tint draws with this frame (alpha byte from alpha); 0 without a tint.
    uint32_t GetTintColor(float alpha) const;

    // ---- auras ----
    // Starts the effect at the unit (id 20 raised by the centre y of motion 0's first frame) when the handle
    // holds no live effect, else moves the running one there.
    void PlayAura(kovolib::BMEffectHandle& handle, EFFECT_ID id);
    // Removes the effect at once and empties the handle.
    void StopAura(kovolib::BMEffectHandle& handle);
    // Lets the effect run out by itself and empties the handle.
    void ReleaseEffectHandle(kovolib::BMEffectHandle& handle);
    kovolib::BMEffectHandle& GetBadAura() { return badAura_; }
    kovolib::BMEffectHandle& GetGoodAura() { return goodAura_; }

    // ---- what the use items ask of a battle unit ----
    void PlayHealMeshes() override;
    void PlayEffectAtUnit(int32_t effectId) override;

protected:
    int32_t stateFrames_ = 0;  // frames in the subclass's current state; the subclass counts and resets it

private:
    bool MotionHasFrames() const;
    // A rectangle of the current frame placed from the box's bottom edge and left (or, facing right, mirrored
    // from its right) edge.
    kovolib::Rect PlaceFromBox(const HitRect& r, const kovolib::Rect& box) const;

    CharacterData data_;
    StatusRecord record_;
    const MotionRecord* motions_ = nullptr;
    int32_t motionCount_ = 0;
    const MotionFrame* frames_ = nullptr;
    int32_t motion_ = 0;
    int32_t frame_ = 0;
    int32_t frameTimer_ = 0;
    int32_t tintStatus_ = 0;
    int32_t tintTimer_ = 0;
    kovolib::BMEffectHandle badAura_;
    kovolib::BMEffectHandle goodAura_;
    kovolib::Vec3 home_;
    kovolib::Vec3 drawPosition_;
    uint8_t facingLeft_ = 1;
    uint8_t pinch_ = 0;
};

}  // namespace palvo
