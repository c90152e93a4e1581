#pragma once
// The base of every thing that lives in a scene. Objects come from their class's pool (ObjectFactory) and are
// brought to life by ObjectManager::Create, which links them into the update and draw lists and calls Init;
// the same object is initialised many times over its life, so the constructor fixes only the kind and keys.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/MemoryManager.h"
#include "engine/scene/ObjectConstants.h"

namespace kovolib {

class ObjectManager;

class Object : public ObjectHeapAllocated {
public:
    Object(uint32_t kind, uint32_t updateKey, uint32_t drawKey)
        : kind_(kind), updateKey_(updateKey), drawKey_(drawKey) {}
    virtual ~Object() = default;

    // Once per creation, after the object is linked into the lists and before it is marked new.
    virtual void Init() = 0;
    // Just before the object goes back to its pool: undo what this use changed outside the object.
    virtual void OnRemove() {}
    // Once per frame in update-key order, unless masked, dead or frozen.
    virtual void Update() = 0;
    virtual void PreDraw() {}
    virtual void DrawShadow() {}
    // Drawn just before Draw by an object flagged as a hold line (kFlagHoldLine): what it lays over the picture
    // under it (a shade), kept with that picture by the renderer's held frame, so the same for as long as the
    // object lives.
    virtual void DrawUnder() {}
    virtual void Draw() {}
    // Whether the object, though its updates run, draws the same picture frame after frame for now, with a
    // value naming that picture in *look (the renderer's held frame). By default an updating object may change.
    virtual bool IsStill(uint64_t* look) const {
        (void)look;
        return false;
    }
    // Whether drawing itself moves the object's picture (an animation stepped per drawn frame), so that even
    // frozen by the update mask it differs from one frame to the next (the renderer's held frame).
    virtual bool IsAnimatedByDraw() const { return false; }
    // Asked only of the earlier object of a pair in the collision list.
    virtual bool HitTest(Object* other) {
        (void)other;
        return false;
    }
    virtual void OnHit(Object* other) { (void)other; }
    // Overrides clean up first and then call this.
    virtual void Kill() {
        collisionState_ |= kCollisionKilled;
        flags_ |= kFlagDead;
    }

    // The pool's hooks: a class's load hook loads what it draws and reserves the pools of what it spawns; its
    // release hook gives that back. A class that needs them declares its own (a subclass with a pool of its
    // own should declare both, or it runs its parent's).
    static void LoadResources() {}
    static void ReleaseResources() {}

    void SetOwner(Object* owner) { owner_ = owner; }
    Object* GetOwner() const { return owner_; }
    void SetFlags(uint32_t bits) { flags_ = bits; }
    void AddFlags(uint32_t bits) { flags_ |= bits; }
    uint32_t RemoveFlags(uint32_t bits) { return flags_ &= ~bits; }
    uint32_t GetFlags() const { return flags_; }
    void SetCollisionState(uint32_t value) { collisionState_ = value; }
    void AddCollisionState(uint32_t bits) { collisionState_ |= bits; }
    uint32_t RemoveCollisionState(uint32_t bits) { return collisionState_ &= ~bits; }
    uint32_t GetCollisionState() const { return collisionState_; }
    void SetCollisionParams(uint32_t hitMask, uint32_t collisionKey) {
        hitMask_ = hitMask;
        collisionKey_ = collisionKey;
    }
    void AddHitMask(uint32_t bits) { hitMask_ |= bits; }
    uint32_t GetHitMask() const { return hitMask_; }
    uint32_t GetCollisionKey() const { return collisionKey_; }
    uint32_t GetKind() const { return kind_; }
    uint32_t GetUpdateKey() const { return updateKey_; }
    uint32_t GetDrawKey() const { return drawKey_; }
    void SetPosition(const Vec3& p) { position_ = p; }
    void SetPosition(float x, float y, float z) { position_.Set(x, y, z); }
    const Vec3& GetPosition() const { return position_; }
    void SetVelocity(const Vec3& v) { velocity_ = v; }
    void SetVelocity(float x, float y, float z) { velocity_.Set(x, y, z); }
    const Vec3& GetVelocity() const { return velocity_; }
    const Vec2& GetHitCentre() const { return hitCentre_; }
    float GetHitRadius() const { return hitRadius_; }

    // What the object manager knows of this object's current life: its table entry and the serial number of
    // this creation (0 while the object is not in the table). Handles compare these.
    uint32_t GetEntryIndex() const { return entryIndex_; }
    uint64_t GetEntrySerial() const { return entrySerial_; }

protected:
    uint32_t kind_;
    uint32_t updateKey_;
    uint32_t drawKey_;
    Object* owner_ = nullptr;
    uint32_t flags_ = 0;
    uint32_t hitMask_ = 0;
    uint32_t collisionState_ = 0;
    uint32_t collisionKey_ = 0;
    Vec3 position_;
    Vec2 hitCentre_;       // screen point for 2D hit tests
    float hitRadius_ = 0;  // half the side of the square 2D hit box
    Vec3 velocity_;

private:
    friend class ObjectManager;
    uint32_t entryIndex_ = 0;
    uint64_t entrySerial_ = 0;
};

// True while the object table's entry still holds the creation with that serial number.
bool IsObjectEntryCurrent(uint32_t entryIndex, uint64_t serial);

// A reference to a pooled object that may be kept across frames: it answers null once the object has left
// the object manager (removed, its scene cleared, the manager reset), even after the pool hands the same
// object out again or has been released. The check reads only the object manager's table, never the object.
template <class T>
class ObjectHandle {
public:
    ObjectHandle() = default;
    ObjectHandle(T* object) {  // NOLINT: implicit on purpose, handles replace raw pointers
        if (object && object->GetEntrySerial() != 0) {
            object_ = object;
            entryIndex_ = object->GetEntryIndex();
            serial_ = object->GetEntrySerial();
        }
    }

    // The object while it holds its table entry (dead but not yet removed included), else null.
    T* Get() const { return object_ && IsObjectEntryCurrent(entryIndex_, serial_) ? object_ : nullptr; }
    // Held and not killed.
    bool IsAlive() const {
        T* o = Get();
        return o && (o->GetFlags() & kFlagDead) == 0;
    }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = ObjectHandle(); }
    bool operator==(const ObjectHandle& other) const {
        return object_ == other.object_ && serial_ == other.serial_;
    }

private:
    T* object_ = nullptr;
    uint32_t entryIndex_ = 0;
    uint64_t serial_ = 0;
};

}  // namespace kovolib
