/*
 * Freezes a range of objects and effects by setting a group bit, counts down, then clears the bit.
 * The static running_ admits one holder at a time, and started_ marks the watcher that must
 * release it. The watcher's own update key lies below the frozen range, so it keeps counting.
 */
#include "game/object/HitStopWatcher.h"

#include "effects/EffectPlayer.h"
#include "engine/scene/ObjectManager.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {

void HitStopWatcher::Init() {
    frames_ = 0;
    started_ = 0;
    unit_.Reset();
    joltFrames_ = 0;
    joltDx_ = 0.0f;
    facingLeft_ = nullptr;
    moved_ = nullptr;
}

void HitStopWatcher::MoveUnit(float dx) {
    kovolib::Object* unit = unit_.Get();
    if (!unit || !moved_) return;
    kovolib::Vec3 position = unit->GetPosition();
    position.x += dx;
    unit->SetPosition(position);
    moved_(unit);
}

void HitStopWatcher::Update() {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    kovolib::EffectPlayer& effects = kovolib::EffectPlayer::Instance();
    if ((GetFlags() & kovolib::kFlagNew) != 0 && !running_) {
        objects.AddFlagsInRange(kFrozenKeyLow, kFrozenKeyHigh, palvo::kGroupHitStop, true);
        effects.SetFlagsByGroup(kFrozenGroupLow, kFrozenGroupHigh, palvo::kGroupHitStop);
        running_ = true;
        started_ = 1;
        kovolib::Object* unit = unit_.Get();
        if (frames_ >= kJoltMinimumFrames && unit && facingLeft_) {
            joltFrames_ = kJoltFrames;
            // Pushed back, away from the side it faces.
            joltDx_ = facingLeft_(unit) ? kJolt : -kJolt;
            MoveUnit(joltDx_);
        }
    } else {
        // The freezing update does not count: with 3 frames the push comes in update 1, is undone
        // in update 3, and the field is released in update 4.
        --frames_;
        if (joltFrames_ != 0 && --joltFrames_ == 0) MoveUnit(-joltDx_);
    }
    if (frames_ <= 0) {
        // A watcher that never froze the field must not release another's stop.
        if (started_) {
            objects.RemoveFlagsInRange(kFrozenKeyLow, kFrozenKeyHigh, palvo::kGroupHitStop, true);
            effects.ClearFlagsByGroup(kFrozenGroupLow, kFrozenGroupHigh, palvo::kGroupHitStop);
            running_ = false;
            started_ = 0;
        }
        Kill();
    }
}

}  // namespace palvo
