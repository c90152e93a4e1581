#pragma once
// Every live object of the current scene, in one fixed table of 1024 entries (0 the head and 1 the tail of
// both lists) threaded by two ordered lists: the update list by update key and the draw list by draw key,
// equal keys in creation order. Once per frame the update pass runs each object's Update; the draw pass runs
// PreDraw over everything and Draw in three bands (below 1000 in key order, 1000 to 9999 re-sorted by depth
// every frame, 10000 and above in key order) with the particle effects between the second and third band.
// Nothing in a pass allocates.
#include <cstdint>
#include <functional>
#include <typeinfo>

#include "engine/scene/EffectPlayerHooks.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectConstants.h"
#include "engine/scene/ObjectFactory.h"

namespace kovolib {

struct ObjectEntry {
    Object* object = nullptr;
    FactoryBase* pool = nullptr;
    uint32_t updateKey = 0;
    uint32_t drawKey = 0;  // 0: not in the draw list
    ObjectEntry* updateNext = nullptr;
    ObjectEntry* updatePrev = nullptr;
    ObjectEntry* drawNext = nullptr;
    ObjectEntry* drawPrev = nullptr;
    uint64_t serial = 0;     // numbers this creation for handles; 0 while free
    bool removing = false;   // its OnRemove is running
};

class ObjectManager {
public:
    static ObjectManager& Instance();

    // Empties the table and sets update mask 0, draw mask 0x80000000, freeze frames 0. Every scene start.
    void Reset();

    // Gives T's pool n objects for the current scene.
    template <class T>
    void Reserve(uint32_t n) {
        ObjectFactory<T>::Instance().Reserve(n);
    }

    // Takes an object from T's pool, links it into the lists by the keys it carries now, calls Init and marks
    // it new. Null, logged once per pool and frame, when the pool is unreserved or exhausted or every one of
    // the 1022 object entries is taken; callers check and skip.
    template <class T>
    T* Create(Object* owner = nullptr);

    // The update pass (scene update): each unmasked live object's Update in update-key order, removal of dead
    // objects the collision list has let go, then the particle effects' update. While frozen it only counts
    // the freeze down.
    void Update();
    // The draw pass (scene draw); atHoldLine, when given, is called between the hold line's (HoldLine)
    // DrawUnder and its Draw.
    void Draw(const std::function<void()>& atHoldLine = {});
    // The main pass from the hold line on: the Draw of the line and of every later object of the upper band.
    // Nothing without a line.
    void DrawFromHoldLine();
    // The first object of the upper band drawn in the main pass with kFlagHoldLine; null when none.
    const Object* HoldLine() const;
    // The post pass's hold line, when the main pass has none: its first object with kFlagHoldLine; null when
    // none.
    const Object* PostHoldLine() const;
    // DrawShadow of every drawable object (the renderer's shadow-map pass).
    void DrawShadowPass();
    // Draw of the post-pass objects (DrawUnder first for those flagged kFlagHoldLine; atHoldLine, when given,
    // between the post pass's hold line's DrawUnder and its Draw), then the particle-effect manager's frame flag
    // reset (the renderer's end).
    void DrawPostPass(const std::function<void()>& atHoldLine = {});
    // The post pass from its hold line on (the line's DrawUnder left out), then the frame flag reset; only the
    // reset without a line.
    void DrawPostPassFromHoldLine();
    // What the main pass would draw, for the renderer's held frame: a value that changes when an object drawn
    // in the main pass comes, goes or changes its flags, and whether every such object (and every effect drawn
    // in the main pass) is frozen by the update mask and none steps an animation as it is drawn, so that its
    // picture cannot change. Objects flagged as a hold line count by their coming, going and flags only: they
    // are drawn anew over a held frame. With the post pass's hold line, the post-pass objects before it count
    // as the main pass's do.
    uint64_t MainPassSignature(bool* still) const;

    // Removes one entry at once (OnRemove, back to its pool, unlinked); returns the next entry of the update
    // list.
    ObjectEntry* Remove(ObjectEntry* entry);
    // Removes every object, dead or alive.
    void RemoveAll();
    // RemoveAll, then releases every pool of the scene. Every scene end.
    void ClearScene();
    // Kills and removes at once every object whose kind shares a bit with the mask, together with its nodes
    // in the collision list.
    void KillByKind(uint32_t mask);
    // The first object in update order whose kind equals the argument exactly (dead ones included).
    Object* FindByKind(uint32_t kind) const;
    // Whether any object not yet killed has a kind sharing a bit with the mask (what a wait for "no object of
    // that kind left" asks).
    bool AnyLiveOfKind(uint32_t mask) const;

    // Group bits on the objects whose update key lies in low..high (inclusive) or whose kind shares a bit with
    // the mask; with the collision option also on their collision state.
    void AddFlagsInRange(uint32_t low, uint32_t high, uint32_t bits, bool collision);
    void RemoveFlagsInRange(uint32_t low, uint32_t high, uint32_t bits, bool collision);
    void AddFlagsByKind(uint32_t mask, uint32_t bits, bool collision);
    void RemoveFlagsByKind(uint32_t mask, uint32_t bits, bool collision);

    void AddUpdateMask(uint32_t bits) { updateMask_ |= bits; }
    void ClearUpdateMask() { updateMask_ = 0; }
    void AddDrawMask(uint32_t bits) { drawMask_ |= bits; }
    void ResetDrawMask() { drawMask_ = kDrawMaskReset; }
    uint32_t GetUpdateMask() const { return updateMask_; }
    uint32_t GetDrawMask() const { return drawMask_; }
    void SetFreezeFrames(int32_t frames) { freezeFrames_ = frames; }
    int32_t GetFreezeFrames() const { return freezeFrames_; }

    // The particle-effect player the passes call; null puts back the one that does nothing.
    void SetEffectPlayer(IEffectPlayer* player);
    IEffectPlayer& GetEffectPlayer() const { return *effects_; }

    // Entries in use, the two sentinels included.
    uint32_t GetObjectCount() const { return count_; }
    const ObjectEntry& Head() const { return entries_[0]; }
    const ObjectEntry& Tail() const { return entries_[1]; }
    bool IsEntryCurrent(uint32_t index, uint64_t serial) const {
        return serial != 0 && index < kObjectTableSize && entries_[index].serial == serial;
    }

private:
    ObjectManager();
    ~ObjectManager() = default;
    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;

    ObjectEntry* FindFreeEntry();
    void Enter(ObjectEntry* entry, Object* object, FactoryBase* pool);
    void LogTableFull(const std::type_info& type);
    void LogPoolRefused(FactoryBase& pool, const std::type_info& type, bool reserved, uint32_t capacity);
    ObjectEntry* SortByDepth(ObjectEntry* first, ObjectEntry* end);
    ObjectEntry* HoldLineEntry() const;
    ObjectEntry* PostHoldLineEntry() const;
    // The post pass from e on; atLine between line's DrawUnder and Draw.
    void DrawPostPassFrom(ObjectEntry* e, const ObjectEntry* line, const std::function<void()>& atLine);
    ObjectEntry* MergeByDepth(ObjectEntry* left, ObjectEntry* right);
    template <class Fn>
    void ForEachInUpdateOrder(Fn fn);

    ObjectEntry entries_[kObjectTableSize];
    ObjectEntry mergeHead_;  // head of the list the depth merge builds
    uint32_t count_ = 2;
    uint32_t updateMask_ = 0;
    uint32_t drawMask_ = kDrawMaskReset;
    int32_t freezeFrames_ = 0;

    IEffectPlayer* effects_;
    uint64_t nextSerial_ = 1;     // never restarts, so a handle from before a reset never matches again
    uint64_t updateCount_ = 0;    // update passes run, for once-per-frame logging
    uint64_t tableFullLogFrame_ = ~uint64_t{0};
    // The entry whose Update (or draw call) is running. When that entry is removed meanwhile, the walk goes
    // on from the entry before it instead of following the cleared links.
    ObjectEntry* updateCursor_ = nullptr;
    ObjectEntry* drawCursor_ = nullptr;
};

template <class T>
T* ObjectManager::Create(Object* owner) {
    ObjectFactory<T>& pool = ObjectFactory<T>::Instance();
    ObjectEntry* entry = FindFreeEntry();
    if (!entry) {
        LogTableFull(typeid(T));
        return nullptr;
    }
    T* created = pool.AllocateObject();
    if (!created) {
        LogPoolRefused(pool, typeid(T), pool.IsReserved(), pool.capacity());
        return nullptr;
    }
    Object* object = created;
    object->SetOwner(owner);
    object->SetFlags(0);
    object->SetCollisionState(kCollisionNone);
    Enter(entry, object, &pool);
    object->Init();
    // Objects created inside Init got their new bit already; keep what Init set.
    object->AddFlags(kFlagNew);
    return created;
}

}  // namespace kovolib
