#pragma once
// The short freeze of a strong hit. On its first update a watcher stops the objects of the play field (update
// keys 50 to 20000) and the particle effects of groups 100 to 900000 with the hit-stop group bit, and pushes the
// unit that was hit 3 units back for two frames; after its frames it lets them go and removes itself. Only one
// hit stop runs at a time: a watcher that starts while another one holds the field only counts its frames down.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/scene/Object.h"
#include "engine/scene/ObjectConstants.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {

class HitStopWatcher : public kovolib::Object {
public:
    static constexpr uint32_t kFrozenKeyLow = 50;
    static constexpr uint32_t kFrozenKeyHigh = 20000;
    static constexpr uint32_t kFrozenGroupLow = 100;
    static constexpr uint32_t kFrozenGroupHigh = 900000;
    static constexpr float kJolt = 3.0f;
    static constexpr int32_t kJoltFrames = 2;
    static constexpr int32_t kJoltMinimumFrames = 3;  // shorter stops do not jolt

    HitStopWatcher()
        : Object(palvo::kKindHitStopWatcher, palvo::kUpdateKeyHitStopWatcher, kovolib::kDrawKeyNone) {}

    // Both hooks clear the program-wide running flag, so every scene starts without a hit stop; a scene change
    // during a stop releases nothing itself (the next scene resets the object manager's groups).
    static void LoadResources() { running_ = false; }
    static void ReleaseResources() { running_ = false; }
    static bool IsRunning() { return running_; }

    void Init() override;
    void Update() override;

    // Called right after the watcher is created. The unit is kept by handle: a unit removed meanwhile is simply
    // no longer jolted back. U is the unit's class: an object with IsFacingLeft() and UpdateDrawPosition().
    template <class U>
    void Start(int32_t frames, U* unit) {
        static_assert(std::is_base_of_v<kovolib::Object, U>, "the unit is a scene object");
        frames_ = frames;
        unit_ = kovolib::ObjectHandle<kovolib::Object>(unit);
        facingLeft_ = &FacingLeft<U>;
        moved_ = &Moved<U>;
    }
    void Start(int32_t frames, std::nullptr_t) {
        frames_ = frames;
        unit_.Reset();
    }

    int32_t GetFrames() const { return frames_; }
    int32_t GetJoltFrames() const { return joltFrames_; }
    bool HasStarted() const { return started_ != 0; }

private:
    template <class U>
    static bool FacingLeft(const kovolib::Object* unit) {
        return static_cast<const U*>(unit)->IsFacingLeft();
    }
    template <class U>
    static void Moved(kovolib::Object* unit) {
        static_cast<U*>(unit)->UpdateDrawPosition();
    }
    // Moves the unit (while it is still in the scene) by dx in x and updates its draw position.
    void MoveUnit(float dx);

    static inline bool running_ = false;

    int32_t frames_ = 0;
    uint8_t started_ = 0;  // this watcher froze the field and must let it go
    kovolib::ObjectHandle<kovolib::Object> unit_;
    int32_t joltFrames_ = 0;
    float joltDx_ = 0.0f;  // the push given, taken back when the jolt ends
    bool (*facingLeft_)(const kovolib::Object*) = nullptr;
    void (*moved_)(kovolib::Object*) = nullptr;
};

}  // namespace palvo
