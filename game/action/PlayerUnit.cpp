/*
 * Runs the player's character in the field as a state machine. Each Update applies gravity and
 * friction and then invokes the current state, which steps the motion, reads the buttons, moves
 * her and may choose the next state. HitTest works from the other side: it notes the talk,
 * treasure or marker target she touches for a later state to use, puts her on surfaces, and starts
 * encounters and injuries. stateFrames_, airFrames_ and moveKind_ carry over between states, so
 * the way a move began decides how it ends and how she lands.
 */
#include "game/action/PlayerUnit.h"

#include <algorithm>
#include <cmath>

#include "effects/EffectPlayer.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/action/EnemyUnit.h"
#include "game/action/FieldBase.h"
#include "game/action/FieldObjects.h"
#include "game/action/FieldSprite.h"
#include "game/action/NonPlayerUnit.h"
#include "game/data/MapData.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/event/EventState.h"
#include "game/object/EffectLauncher.h"

namespace palvo::action {
namespace {

// FreezeForTreasure and LiftTreasureFreeze have to use the same ranges, or something would stay
// frozen after a chest is opened.
constexpr uint32_t kFreezeLow = 100;
constexpr uint32_t kFreezeHigh = 1000;
constexpr uint32_t kEffectFreezeLow = 1200;
constexpr uint32_t kEffectFreezeHigh = 5000;
constexpr uint32_t kAttackEffectGroup = 5000;
constexpr int32_t kEventEffect = 1;
constexpr int32_t kEventSound = 2;
constexpr int32_t kSeGimmickStrike = 6;
constexpr int32_t kSeHurt = 10;
constexpr float kObstacleDamage = 0.1f;
constexpr float kTalkTurnMargin = 20.0f;

class InputButtons final : public PlayerButtons {
public:
    bool Held(int32_t id) const override { return ButtonHeld(id); }
    bool Pressed(int32_t id) const override { return ButtonPressed(id); }
    bool Released(int32_t id) const override { return ButtonReleased(id); }
    bool Up(int32_t id) const override {
        const kovolib::InputManager* input = SystemHub::Instance().GetInputManager();
        return input && input->IsUp(id);
    }
};

const PlayerButtons*& InstalledButtons() {
    static const PlayerButtons* installed = nullptr;
    return installed;
}

const PlayerButtons& Buttons() { return GetPlayerButtons(); }
bool Held(int32_t id) { return Buttons().Held(id); }
bool Pressed(int32_t id) { return Buttons().Pressed(id); }
bool Released(int32_t id) { return Buttons().Released(id); }
bool Up(int32_t id) { return Buttons().Up(id); }

// A step result comes as a band value or as a number; 3 to 5 counts as the active part of a motion
// and 0 to 2 as its wind-up.
bool IsActiveStep(int32_t r) { return r == kStepBandMiddle || (r >= 3 && r <= 5); }
bool IsWindUpStep(int32_t r) { return r == kStepBandLow || (r >= 0 && r <= 2); }

}  // namespace

const PlayerButtons& GetPlayerButtons() {
    static const InputButtons input;
    const PlayerButtons* installed = InstalledButtons();
    return installed ? *installed : input;
}

// The pointer is kept as given, not owned, so the object must outlive its use; null brings back
// the real input.
void SetPlayerButtons(const PlayerButtons* buttons) { InstalledButtons() = buttons; }

// ---- life ----

void PlayerUnit::Init() {
    SetMotion(kMotionIdle);
    stateFrames_ = 0;
    highJump_ = false;
    airFrames_ = 0;
    Unit::SetFacingLeft(false);
    protectCounter_ = 0;
    protectFrames_ = 0;
    treasureOpened_ = false;
    onObject_ = false;
    moveKind_ = 0;
    talkTarget_.Reset();
    treasureTarget_.Reset();
    markerTarget_.Reset();
    markerColour_ = 0;
    shadowDepth_ = 0.0f;
    hitRadius_ = kHitRadius;
    position_.Clear();
    velocity_.Clear();
    hitCentre_.Set(1000.0f, 1000.0f);
    SetState(&PlayerUnit::StateSpawn);
    LoadStatus();
    // These are the kinds HitTest switches on; a new kind has to be added in both places.
    SetCollisionParams(kKindField | kKindEnemy | kKindNonPlayer | kKindGimmick | kKindTreasureBox | kKindObstacle |
                           kKindMarker,
                       kCollisionKeyPlayer);
    kovolib::CollisionList::Instance().Add(this);
}

void PlayerUnit::Update() {
    // Gravity acts before the state runs, so even on the ground she arrives there with a small
    // downward speed. kFallThreshold has to lie below that speed, or standing would count as
    // falling.
    velocity_.y -= kGravity;
    velocity_.x -= velocity_.x * kFriction;
    ++stateFrames_;
    state_.Invoke(this);
    UpdateDrawPosition();
    // Valid for one update; HitTest has to note the marker again while she touches it.
    markerTarget_.Reset();
    RefreshScreenPosition();
    if (protectFrames_ > 0) {
        // protectFrames_ is both length and switch: with 3 the counter goes 1, 2, 0, and the third
        // update ends the protection.
        protectCounter_ = (protectCounter_ + 1) % protectFrames_;
        if (protectCounter_ == 0) protectFrames_ = 0;
    }
    onObject_ = false;
}

void PlayerUnit::RefreshScreenPosition() { hitCentre_ = FieldSpriteScreenPoint(*this); }

void PlayerUnit::Draw() {
    // Translucent while the stealth bonus keeps enemies from noticing her.
    DrawFieldSprite(*this, GetStatusRecord().GetBonus(kBonusStealth) > 0.0f ? 0.4f : 1.0f);
    RefreshScreenPosition();
}

void PlayerUnit::DrawShadow() { DrawFieldSpriteShadow(*this, shadowDepth_); }

// ---- what the field scene asks ----

void PlayerUnit::Stand() {
    SetState(&PlayerUnit::StateStand);
    stateFrames_ = 0;
    SetMotion(kMotionIdle);
}

void PlayerUnit::StartTalk() {
    SetState(&PlayerUnit::StateTalk);
    stateFrames_ = 0;
    SetMotion(kMotionIdle);
    velocity_.x = 0.0f;
}

void PlayerUnit::SetProtection(int32_t frames) {
    protectFrames_ = std::max(frames, 0);
    protectCounter_ = 0;
}

bool PlayerUnit::IsFalling() const { return state_.Is(&PlayerUnit::StateFall); }

void PlayerUnit::Land() {
    SetState(&PlayerUnit::StateLand);
    stateFrames_ = 0;
    SkipToActiveFrame();
}

kovolib::Rect PlayerUnit::GetFootBox() const {
    float height = 80.0f;
    if (GetMotion() == kMotionCrouch || GetMotion() == kMotionSlide)
        height = 40.0f;
    else if (GetMotion() == kMotionDash)
        height = 70.0f;
    // Y grows upwards, so the second value is the top: crouching at (100, 0) gives 85, 40, 115, 0.
    return {position_.x - 15.0f, position_.y + height, position_.x + 15.0f, position_.y};
}

int32_t PlayerUnit::GetTalkTargetCharaId() const {
    const auto* unit = dynamic_cast<const Unit*>(talkTarget_.Get());
    return unit ? unit->GetStatusRecord().charaId : 0;
}

void PlayerUnit::StartHurt() {
    SetState(&PlayerUnit::StateHurt);
    stateFrames_ = 0;
    SetMotion(kMotionDamage);
    velocity_.x = IsFacingLeft() ? kHurtSpeed : -kHurtSpeed;
}

void PlayerUnit::StartBounce() {
    SetState(&PlayerUnit::StateBounce);
    stateFrames_ = 0;
    SetMotion(kMotionDamage);
    velocity_.x = IsFacingLeft() ? kBounceSpeed : -kBounceSpeed;
}

// ---- movement helpers ----

void PlayerUnit::Move() {
    if (velocity_.y <= kFallClamp) velocity_.y = kFallClamp;
    position_ += velocity_;
}

// Returns true when it has changed the state. Where it is called after the buttons are read, it
// overrides the state they chose, so a fall wins over a press in the same tick.
bool PlayerUnit::FallCheck() {
    if (velocity_.y >= kFallThreshold) return false;
    SetState(&PlayerUnit::StateFall);
    SetMotion(kMotionFall);
    SkipToFrameKindAbove2();
    return true;
}

void PlayerUnit::DashControl() {
    if (Held(kButtonRight)) {
        velocity_.x = std::min(velocity_.x + kDashStep, kDashLimit);
        Unit::SetFacingLeft(false);
    } else if (Held(kButtonLeft)) {
        velocity_.x = std::max(velocity_.x - kDashStep, -kDashLimit);
        Unit::SetFacingLeft(true);
    }
}

void PlayerUnit::WalkControl() {
    if (Held(kButtonRight)) {
        // The limit also cuts a higher speed at once, so walking control ends the rest of a dash;
        // right wins when both directions are held.
        velocity_.x = std::min(velocity_.x + kWalkStep, kWalkLimit);
        Unit::SetFacingLeft(false);
    } else if (Held(kButtonLeft)) {
        velocity_.x = std::max(velocity_.x - kWalkStep, -kWalkLimit);
        Unit::SetFacingLeft(true);
    }
}

void PlayerUnit::AirControl() {
    // moveKind_ 3 marks a jump begun from standing, dashing, skidding or landing and keeps the
    // dash limits in the air; a jump from a walk has 0 and keeps the walking ones.
    if (moveKind_ == 3)
        DashControl();
    else
        WalkControl();
}

bool PlayerUnit::DirectionLetGo() const {
    const bool left = IsFacingLeft();
    // Holding both directions counts as letting go, so callers that test this first do not reach
    // their left and right branches.
    return (Released(kButtonLeft) && left) || (Released(kButtonRight) && !left) ||
           (Held(kButtonLeft) && Held(kButtonRight)) || (Up(kButtonLeft) && Up(kButtonRight));
}

void PlayerUnit::AirActions() {
    if (Pressed(kButtonAction)) {
        SetState(&PlayerUnit::StateAction);
        stateFrames_ = 0;
        SetMotion(kMotionJumpAction);
    }
    // Tested last, so the attack wins when both buttons go down together. moveKind_ stays, and
    // landing still knows how the jump began.
    if (Pressed(kButtonDecide)) {
        SetState(&PlayerUnit::StateAttack);
        stateFrames_ = 0;
        SetMotion(kMotionJumpAttack);
    }
}

void PlayerUnit::StartJump(int32_t motion, int32_t moveKind) {
    SetState(&PlayerUnit::StateJump);
    stateFrames_ = 0;
    // Counts falling time and not the rise: StateFall and the air attack and action add to it,
    // StateJump does not.
    airFrames_ = 0;
    highJump_ = false;
    SetMotion(motion);
    moveKind_ = moveKind;
}

void PlayerUnit::StartCrouch() {
    SetState(&PlayerUnit::StateCrouch);
    stateFrames_ = 0;
    SetMotion(kMotionCrouch);
}

void PlayerUnit::StartAttack() {
    SetState(&PlayerUnit::StateAttack);
    stateFrames_ = 0;
    SetMotion(kMotionAttack);
    // FinishGroundMove tells 0 from everything else, so after 6 she stands or runs, even when the
    // attack began in a walk.
    moveKind_ = 6;
}

void PlayerUnit::StandOrRun() {
    SetMotion(Held(kButtonLeft) || Held(kButtonRight) ? kMotionDash : kMotionIdle);
}

void PlayerUnit::FinishGroundMove() {
    // If the ground went away during the move she falls, and moveKind_ is kept for the air control
    // that follows.
    if (velocity_.y < kFallThreshold) {
        FallCheck();
        return;
    }
    if (moveKind_ == 0) {
        SetState(&PlayerUnit::StateWalk);
        SetMotion(kMotionWalk);
    } else {
        SetState(&PlayerUnit::StateStand);
        StandOrRun();
    }
    stateFrames_ = 0;
    moveKind_ = 0;
}

void PlayerUnit::FinishAirMove() {
    // HitTest stops her on the ground in any state but calls Land just for StateFall. An attack or
    // action that has touched down is therefore recognised here by its speed and sent into the
    // landing.
    if (velocity_.y >= kFallThreshold) {
        SetState(&PlayerUnit::StateLand);
        stateFrames_ = 0;
        SetMotion(kMotionFall);
        SkipToActiveFrame();
    } else {
        SetState(&PlayerUnit::StateFall);
        SetMotion(kMotionFall);
        SkipToFrameKindAbove2();
    }
}

bool PlayerUnit::TryTalk() {
    kovolib::Object* target = talkTarget_.Get();
    if (!target) return false;
    auto* unit = dynamic_cast<Unit*>(target);
    if (!unit || !EventState::Instance().CheckTalk(unit->GetStatusRecord().charaId)) return false;
    StartTalk();
    // She turns to the other unit and it turns to her: with it at 40 and her at 60, she faces left
    // and it faces right.
    Unit::SetFacingLeft(target->GetPosition().x <= position_.x);
    unit->SetFacingLeft(!IsFacingLeft());
    return true;
}

void PlayerUnit::FreezeForTreasure(kovolib::Object* player) {
    kovolib::ObjectManager::Instance().AddFlagsInRange(kFreezeLow, kFreezeHigh, kGroupFrozen, false);
    // The range may take her in as well, so her own flag comes off afterwards and she can go on
    // opening the chest.
    player->RemoveFlags(kGroupFrozen);
    kovolib::EffectPlayer::Instance().SetFlagsByGroup(kEffectFreezeLow, kEffectFreezeHigh, kGroupFrozen);
}

void PlayerUnit::LiftTreasureFreeze() {
    kovolib::ObjectManager::Instance().RemoveFlagsInRange(kFreezeLow, kFreezeHigh, kGroupFrozen, false);
    kovolib::EffectPlayer::Instance().ClearFlagsByGroup(kEffectFreezeLow, kEffectFreezeHigh, kGroupFrozen);
}

void PlayerUnit::StartOpenTreasure(bool crouching) {
    SetState(&PlayerUnit::StateOpenTreasure);
    treasureOpened_ = false;
    stateFrames_ = 0;
    if (crouching)
        SkipToFrameKindAbove2();
    else
        SetMotion(kMotionCrouch);
    FreezeForTreasure(this);
}

void PlayerUnit::PlaceOrTakeMarker() {
    MapData& map = MapData::Instance();
    if (auto* marker = dynamic_cast<MarkerCard*>(markerTarget_.Get())) {
        // An empty record frees the slot. The next marker gets the following colour, so taking and
        // placing again walks through the colours, with the last wrapping to 0.
        map.StoreMarker(marker->GetSlot(), MarkerRecord{});
        markerColour_ = (marker->GetColour() + 1) % kMarkerColourCount;
        marker->Kill();
        markerTarget_.Reset();
        return;
    }
    const MarkerRecord* records = map.GetAreaMarkers();
    if (!records) return;
    for (int32_t slot = 0; slot < kAreaSlotCount; ++slot) {
        if (records[slot].used) continue;
        MarkerRecord record;
        record.used = 1;
        record.position = position_;
        record.colour = markerColour_;
        // The record goes into the map data before the card is made, so the marker is remembered
        // even when no card could be created.
        map.StoreMarker(slot, record);
        MarkerCard* card = kovolib::ObjectManager::Instance().Create<MarkerCard>(nullptr);
        if (card) {
            card->SetPosition(position_);
            card->SetSlot(slot);
            card->SetColour(markerColour_);
            card->PlaceEffect(position_);
        }
        return;
    }
}

// ---- states ----

void PlayerUnit::StateSpawn() {
    StepMotion(true);
    velocity_.x = 0.0f;
    Move();
    FallCheck();
}

// Covers both standing and dashing; the motion tells them apart. The button checks run in sequence
// and each may replace the state set before it, so the later ones take precedence.
void PlayerUnit::StateStand() {
    const int32_t r = StepMotion(true);
    if (Held(kButtonSlow) && GetMotion() == kMotionDash) {
        if (IsActiveStep(r)) {
            SetState(&PlayerUnit::StateSkid);
            SkipToActiveFrame();
            // Tells StateSkid that the slow button ended the dash, so the skid leads into a walk.
            moveKind_ = 1;
        } else {
            SetState(&PlayerUnit::StateWalk);
            stateFrames_ = 0;
            SetMotion(kMotionWalk);
        }
    }
    if (DirectionLetGo()) {
        if (GetMotion() == kMotionDash) {
            SetState(&PlayerUnit::StateSkid);
            SkipToActiveFrame();
        }
    } else if (Held(kButtonRight)) {
        if (!IsFacingLeft()) {
            if (GetMotion() == kMotionIdle) SetMotion(kMotionDash);
            velocity_.x = std::min(velocity_.x + kDashStep, kDashLimit);
        } else {
            SetState(&PlayerUnit::StateSkid);
            SkipToActiveFrame();
        }
        Unit::SetFacingLeft(false);
    } else if (Held(kButtonLeft)) {
        if (IsFacingLeft()) {
            if (GetMotion() == kMotionIdle) SetMotion(kMotionDash);
            velocity_.x = std::max(velocity_.x - kDashStep, -kDashLimit);
        } else {
            SetState(&PlayerUnit::StateSkid);
            SkipToActiveFrame();
        }
        Unit::SetFacingLeft(true);
    }
    if (Pressed(kButtonDown)) StartCrouch();
    if (Pressed(kButtonJump)) StartJump(GetMotion() == kMotionDash ? kMotionStandJump : kMotionJumpUp, 3);
    if (Pressed(kButtonAction)) {
        SetState(&PlayerUnit::StateAction);
        stateFrames_ = 0;
        SetMotion(kMotionAction);
        moveKind_ = 8;
    }
    if (Pressed(kButtonDecide)) {
        // Talk comes first, then a chest, then the attack. A unit that is there but has nothing to
        // say blocks the other two, and a caption on screen blocks the attack.
        if (TryTalk()) {
        } else if (talkTarget_.Get() == nullptr && treasureTarget_.Get()) {
            StartOpenTreasure(false);
        } else if (!talkTarget_.Get() && SystemHub::Instance().GetCaptionText().empty()) {
            StartAttack();
        }
    }
    talkTarget_.Reset();
    if (!state_.Is(&PlayerUnit::StateOpenTreasure)) treasureTarget_.Reset();
    FallCheck();
    Move();
}

void PlayerUnit::StateWalk() {
    StepMotion(true);
    // A walk needs both the slow button and a direction; otherwise StateStand takes over and may
    // start a dash.
    if (DirectionLetGo() || Up(kButtonSlow)) {
        SetState(&PlayerUnit::StateStand);
        SetMotion(kMotionIdle);
    } else {
        WalkControl();
    }
    if (Pressed(kButtonDown)) StartCrouch();
    if (Pressed(kButtonJump)) StartJump(kMotionJumpUp, 0);
    if (Pressed(kButtonAction)) {
        SetState(&PlayerUnit::StateAction);
        stateFrames_ = 0;
        SetMotion(kMotionAction);
        moveKind_ = 0;
    }
    if (Pressed(kButtonDecide)) {
        // Chests are not looked at here: she has to stand or crouch to open one.
        if (talkTarget_.Get()) {
            TryTalk();
        } else if (SystemHub::Instance().GetNoticeText().empty()) {
            StartAttack();
        }
    }
    talkTarget_.Reset();
    Move();
    FallCheck();
}

void PlayerUnit::StateSkid() {
    if (StepMotion(false) == kStepMotionEnd) {
        if (velocity_.y >= kFallThreshold) {
            if (Held(kButtonSlow) && moveKind_ == 1) {
                SetState(&PlayerUnit::StateWalk);
                SetMotion(kMotionWalk);
            } else {
                SetState(&PlayerUnit::StateStand);
                SetMotion(kMotionIdle);
            }
            stateFrames_ = 0;
        } else {
            SetState(&PlayerUnit::StateFall);
            SetMotion(kMotionFall);
        }
    }
    if (Pressed(kButtonDown)) StartCrouch();
    if (Pressed(kButtonJump)) StartJump(kMotionStandJump, 3);
    Move();
}

void PlayerUnit::StateJump() {
    const int32_t r = StepMotion(true);
    if (IsWindUpStep(r)) {
        // Held at 0 through the wind-up, so the boost window is counted from take-off. Update adds
        // one before the state runs, so the first boosted tick sees 1.
        stateFrames_ = 0;
    } else {
        if (stateFrames_ < kJumpFreeBoostFrames) {
            velocity_.y = std::min(velocity_.y + kJumpBoost, kJumpRiseLimit);
        } else if (stateFrames_ <= kJumpHeldBoostEnd) {
            // Holding the button past the free frames buys more height. Letting go moves the
            // counter beyond the window, so pressing again in mid-air cannot resume the boost.
            if (Held(kButtonJump)) {
                velocity_.y = std::min(velocity_.y + kJumpBoost, kJumpRiseLimit);
                if (stateFrames_ == kJumpHeldBoostEnd) highJump_ = true;
            } else if (Up(kButtonJump)) {
                stateFrames_ = kJumpHeldBoostEnd + 1;
            }
        }
        // Tested only after the wind-up, since gravity has already made her speed negative before
        // take-off.
        if (velocity_.y <= 0.0f) {
            SetState(&PlayerUnit::StateFall);
            SetMotion(GetMotion() == kMotionStandJump && highJump_ ? kMotionHighFall : kMotionFall);
        }
    }
    AirControl();
    AirActions();
    Move();
}

void PlayerUnit::StateFall() {
    if (GetMotion() == kMotionHighFall) {
        if (StepMotionSimple()) {
            SetMotion(kMotionFall);
            SkipToFrameKindAbove2();
        }
    } else {
        StepMotion(true);
    }
    AirControl();
    AirActions();
    Move();
    ++airFrames_;
}

void PlayerUnit::StateLand() {
    // Land sets stateFrames_ to 0 and Update makes it 1, so this is the first tick of a short dash
    // landing. A heavy landing gets neither this nor the jump below.
    if (stateFrames_ <= 1 && moveKind_ == 3 && airFrames_ < kHeavyLandingFrames) {
        if (Held(kButtonLeft) || Held(kButtonRight)) {
            // A dash landing runs on.
            SetState(&PlayerUnit::StateStand);
            SetMotion(kMotionDash);
            stateFrames_ = 0;
            moveKind_ = 0;
            airFrames_ = 0;
            return;
        }
        SkipToActiveFrame();
    }
    if (Pressed(kButtonJump) && airFrames_ < kHeavyLandingFrames) {
        StartJump(kMotionJumpUp, 3);
        return;
    }
    const int32_t r = StepMotion(false);
    if (Held(kButtonDown)) StartCrouch();
    if (r == kStepMotionEnd) {
        // Landing has two parts: the rest of the fall motion, then a light or heavy landing motion
        // chosen by the time spent falling.
        if (GetMotion() == kMotionFall) {
            SetMotion(airFrames_ < kHeavyLandingFrames ? kMotionLanding : kMotionHeavyLanding);
            return;
        }
        SetState(&PlayerUnit::StateStand);
        StandOrRun();
        stateFrames_ = 0;
        moveKind_ = 0;
    }
    Move();
}

void PlayerUnit::StateCrouch() {
    Move();
    if (Held(kButtonDown)) {
        StepMotion(true);
        if (Pressed(kButtonJump)) {
            SetState(&PlayerUnit::StateSlide);
            stateFrames_ = 0;
            SetMotion(kMotionSlide);
            // StateSlide takes a speed of zero as stopped by a wall, so the slide has to start
            // with some speed.
            velocity_.x = IsFacingLeft() ? -1.0f : 1.0f;
            position_.x += velocity_.x;
        } else if (Pressed(kButtonAction) && !onObject_) {
            PlaceOrTakeMarker();
        } else if (Pressed(kButtonDecide) && treasureTarget_.Get()) {
            StartOpenTreasure(true);
        }
        return;
    }
    if (Released(kButtonDown)) {
        SkipToActiveFrame();
        // The colour sequence lasts for one crouch; the next one starts at 0 again.
        markerColour_ = 0;
        return;
    }
    if (StepMotion(false) == kStepMotionEnd) {
        SetState(&PlayerUnit::StateStand);
        SetMotion(kMotionIdle);
        stateFrames_ = 0;
        markerColour_ = 0;
    }
}

void PlayerUnit::StateSlide() {
    int32_t r = 0;
    if (stateFrames_ < kSlideFrames) {
        r = StepMotion(true);
        // A wall that stopped the slide keeps it stopped.
        if (velocity_.x != 0.0f) velocity_.x = IsFacingLeft() ? -kSlideSpeed : kSlideSpeed;
        // Cancels gravity, so she crosses gaps while the slide lasts; the fall is checked once the
        // time is up.
        velocity_.y = 0.0f;
    } else {
        r = StepMotion(false);
        if (r == kStepBandMiddle) SkipToActiveFrame();
        if (FallCheck()) {
            MoveUnclamped();
            return;
        }
    }
    MoveUnclamped();
    if (r != kStepMotionEnd) return;
    if (Up(kButtonDown) || !Held(kButtonDown)) {
        SetState(&PlayerUnit::StateGetUp);
        SetMotion(kMotionCrouch);
        SkipToActiveFrame();
        // The crouch's first ending frame is the low pose the slide ends in; getting up starts after it.
        const int32_t next = GetFrameIndex() + 1;
        for (int32_t guard = 0; guard < 1000 && GetFrameIndex() < next; ++guard)
            if (StepMotion(false) == kStepMotionEnd) break;
        stateFrames_ = 0;
    } else {
        StartCrouch();
        SkipToFrameKindAbove2();
    }
}

void PlayerUnit::StateGetUp() {
    Move();
    if (StepMotion(false) == kStepMotionEnd) {
        SetState(&PlayerUnit::StateStand);
        SetMotion(kMotionIdle);
        stateFrames_ = 0;
    }
}

void PlayerUnit::StateAttack() {
    const int32_t r = StepMotion(false);
    const FrameEvent* events = GetFrameEvents();
    for (int32_t i = 0; i < GetFrameEventCount(); ++i) {
        const FrameEvent& e = events[i];
        if (e.words[5] != GetFrameTimer()) continue;
        if (e.GetType() == kEventSound) {
            SystemHub::Instance().PlaySe(e.words[1]);
        } else if (e.GetType() == kEventEffect) {
            const kovolib::BMEffectHandle effect = kovolib::EffectPlayer::Instance().Create(
                e.words[1] == 0 ? "eff_fd_attack_00" : "eff_fd_attack_01", kAttackEffectGroup);
            if (IsFacingLeft()) effect.Scale(kovolib::Vec3(-1.0f, 1.0f, 1.0f));
            effect.Translate(position_);
            effect.ApplyTransform();
        }
    }
    // Read before the finishing calls below, because they change the motion.
    const bool air = GetMotion() == kMotionJumpAttack;
    if (r == kStepMotionEnd) {
        if (air)
            FinishAirMove();
        else
            FinishGroundMove();
    }
    Move();
    if (air) ++airFrames_;
}

void PlayerUnit::FinishAction() {
    if (GetMotion() == kMotionJumpAction)
        FinishAirMove();
    else
        FinishGroundMove();
}

void PlayerUnit::StateBounce() {
    Move();
    velocity_.x = IsFacingLeft() ? kBounceSpeed : -kBounceSpeed;
    if (stateFrames_ > 19) {
        SetMotion(kMotionHeavyLanding);
        SetState(&PlayerUnit::StateLand);
        stateFrames_ = 0;
        // Sets the fall time to the heavy limit, so StateLand allows neither running on nor a jump
        // out of it.
        airFrames_ = kHeavyLandingFrames;
        SkipToActiveFrame();
    }
}

void PlayerUnit::StateTalk() {
    StepMotion(true);
    if (EventState::Instance().IsFinished()) {
        SetState(&PlayerUnit::StateStand);
        stateFrames_ = 0;
        SetMotion(kMotionIdle);
    }
    Move();
}

void PlayerUnit::StateHurt() {
    if (stateFrames_ < 61) {
        StepMotion(true);
        // After ten ticks of being thrown back she shakes on the spot: frames 12 and 13 give -2,
        // 14 and 15 give 2, which cancel out.
        if (stateFrames_ >= 11) velocity_.x = stateFrames_ % 4 < 2 ? -2.0f : 2.0f;
    } else if (StepMotionSimple()) {
        Stand();
    }
    Move();
}

void PlayerUnit::StateOpenTreasure() {
    auto* box = dynamic_cast<TreasureBox*>(treasureTarget_.Get());
    if (!box) {
        // Reached once the box is gone: the motion plays out, and then everything else is released
        // from the freeze.
        if (StepMotionSimple()) {
            SetState(&PlayerUnit::StateStand);
            stateFrames_ = 0;
            SetMotion(kMotionIdle);
            LiftTreasureFreeze();
        }
        velocity_.Clear();
        return;
    }
    Unit::SetFacingLeft(box->GetPosition().x <= position_.x);
    const int32_t r = StepMotion(true);
    if (!treasureOpened_ && r >= 3 && r <= 5) {
        box->Open();
        treasureOpened_ = true;
    }
    // Presses before the wait is over are ignored, so the one that opened the chest cannot also
    // close it.
    if (stateFrames_ < kTreasureWaitFrames) return;
    if (Pressed(kButtonDecide)) {
        SkipToActiveFrame();
        box->Kill();
        // An empty target sends the next tick into the branch above, which ends the state.
        treasureTarget_.Reset();
        SystemHub::Instance().SetNotice("");
    }
    velocity_.Clear();
}

// ---- touches ----

bool PlayerUnit::StandOn(const kovolib::Rect& top, float z, bool pushAside) {
    kovolib::Vec2 push;
    if (!kovolib::RectOverlap(GetFootBox(), top, &push)) return false;
    // An upward push means she is above the surface. She is set on it while falling or sinking, so
    // a jump off it is not pulled back.
    if (push.y > 0.0f) {
        if (IsFalling() || velocity_.y < 0.0f) {
            position_.y += push.y;
            velocity_.y = 0.0f;
        }
        if (IsFalling()) Land();
        onObject_ = true;
        position_.z = z;
        return true;
    }
    if (pushAside) {
        if (velocity_.y > 0.0f) position_.y += push.y;
        // Pushed back just when moving into the object: speed 3 with push -5 moves her back by 5
        // and stops her, while speed -3 leaves her free to go.
        if (velocity_.x * push.x < 0.0f) {
            position_.x += push.x;
            velocity_.x = 0.0f;
        }
    }
    return false;
}

bool PlayerUnit::TouchEnemy(kovolib::Object* other) {
    auto* enemy = dynamic_cast<EnemyUnit*>(other);
    if (!enemy) return false;
    // Protection does not cover the hurt state, and touching an enemy there counts as an ambush.
    const bool hurt = state_.Is(&PlayerUnit::StateHurt);
    if (protectFrames_ > 0 && !hurt) return false;
    PlayerState& player = PlayerState::Instance();
    // Her attack is checked before body contact, so a blow that lands wins over being touched in
    // the same test. Facing the same way as the enemy means striking it from behind.
    if (AttackHitsUnit(enemy)) {
        player.SetEncounterType(enemy->IsFacingLeft() == IsFacingLeft() ? kEncounterBackStrike : kEncounterStrike);
        SetState(&PlayerUnit::StateEncounter);
        stateFrames_ = 0;
        return true;
    }
    if (enemy->IsStunned()) {
        StandOn(enemy->GetTopRect(), enemy->GetPosition().z, true);
        return false;
    }
    if (BodyHitsUnit(enemy, nullptr) && GetStatusRecord().GetBonus(kBonusStealth) <= 0.0f) {
        // Ambushed means the enemy stands behind her back and faces her: it is on the left and
        // both face right, or on the right and both face left.
        int32_t type = kEncounterContact;
        if (hurt) {
            type = kEncounterAmbushed;
        } else if (enemy->GetPosition().x < position_.x) {
            if (!enemy->IsFacingLeft() && !IsFacingLeft()) type = kEncounterAmbushed;
        } else if (enemy->IsFacingLeft() && IsFacingLeft()) {
            type = kEncounterAmbushed;
        }
        player.SetEncounterType(type);
        SetState(&PlayerUnit::StateEncounter);
        stateFrames_ = 0;
        return true;
    }
    return false;
}

bool PlayerUnit::TouchGimmick(kovolib::Object* other) {
    auto* box = dynamic_cast<GimmickBox*>(other);
    if (!box) return false;
    if (box->IsExploding() && BodyHitsRect(box->GetSideRect(), nullptr)) StartBounce();
    if (AttackHitsRect(box->GetTopRect())) {
        SystemHub::Instance().PlaySe(kSeGimmickStrike);
        return true;
    }
    StandOn(box->GetTopRect(), box->GetPosition().z, false);
    return false;
}

bool PlayerUnit::TouchObstacle(kovolib::Object* other) {
    auto* obstacle = dynamic_cast<Obstacle*>(other);
    if (!obstacle || protectFrames_ > 0) return false;
    if (!BodyHitsRect(obstacle->GetRect(), nullptr)) return false;
    // A tenth of the maximum is taken, rounded down: 57 gives 5, and 3 points left become 1. While
    // she is already hurt nothing more is lost, but the hurt state starts again.
    if (!state_.Is(&PlayerUnit::StateHurt)) {
        StatusRecord& record = PartyData::Instance().GetStatusRecord(Orlen::kCharaId);
        const int32_t loss = static_cast<int32_t>(static_cast<float>(record.maxHp) * kObstacleDamage);
        // An obstacle never takes the last hit point.
        record.hp = std::max(record.hp - loss, 1);
    }
    StartHurt();
    SystemHub::Instance().PlaySe(kSeHurt);
    EffectLauncher::Instance().PlayEffect(0, obstacle->GetPosition());
    return true;
}

bool PlayerUnit::HitTest(kovolib::Object* other) {
    if (!other) return false;
    switch (other->GetKind()) {
    case kKindField: {
        // The ground is at height 0. Her downward speed is cleared in whatever state she is, which
        // keeps standing from turning into a fall.
        if (position_.y <= 0.0f) {
            position_.y = 0.0f;
            position_.z = 0.0f;
            velocity_.y = 0.0f;
            if (IsFalling()) Land();
        }
        other->HitTest(this);
        return false;
    }
    case kKindEnemy:
        return TouchEnemy(other);
    case kKindNonPlayer: {
        auto* npc = dynamic_cast<NonPlayerUnit*>(other);
        if (!npc) return false;
        if (!EventState::Instance().IsRunning() && npc->IsIdle()) {
            const float mine = hitCentre_.x;
            const float its = npc->GetHitCentre().x;
            // Between the two tests lies a gap where the character keeps its facing: with her at
            // 100 on screen, one at 110 stays, one at 121 turns left and one at 90 turns right.
            if (mine + kTalkTurnMargin < its)
                npc->SetFacingLeft(true);
            else if (its < mine)
                npc->SetFacingLeft(false);
        }
        // A character without sprites (the talk target under its exclamation mark) has no body rectangles: its
        // talk box is what she touches.
        const bool touched = npc->GetMotionRecord().frameCount > 0
                                 ? BoxHitsUnit(npc, nullptr)
                                 : GetBox().top() < 1000.0f && kovolib::RectOverlap(GetBox(), npc->GetBox(), nullptr);
        if (!touched) return false;
        talkTarget_ = other;
        return true;
    }
    case kKindTreasureBox: {
        const kovolib::Vec2 mine(position_.x, position_.y);
        const kovolib::Vec2 its(other->GetPosition().x, other->GetPosition().y);
        const int32_t m = GetMotion();
        if (!kovolib::CircleOverlap(mine, hitRadius_, its, other->GetHitRadius())) return false;
        if (m != kMotionIdle && m != kMotionWalk && m != kMotionDash && m != kMotionCrouch) return false;
        // Left alone while a chest is being opened, so that neither another box nor the one just
        // removed is taken up again.
        if (!state_.Is(&PlayerUnit::StateOpenTreasure)) treasureTarget_ = other;
        return true;
    }
    case kKindMarker: {
        const kovolib::Vec2 mine(position_.x, position_.y);
        const kovolib::Vec2 its(other->GetPosition().x, other->GetPosition().y);
        if (!kovolib::CircleOverlap(mine, hitRadius_, its, other->GetHitRadius())) return false;
        markerTarget_ = other;
        return true;
    }
    case kKindGimmick:
        return TouchGimmick(other);
    case kKindObstacle:
        return TouchObstacle(other);
    default:
        return false;
    }
}

}  // namespace palvo::action
