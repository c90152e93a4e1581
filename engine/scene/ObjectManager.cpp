/*
 * Links each created object into the update and draw lists and walks those lists to update, draw,
 * search and remove objects. Create takes a free entry and a pool object, and Enter sorts the
 * entry in before Init runs; Remove unlinks it and gives the object back to its pool. Both may
 * happen while a pass is running, so a pass keeps the entry it stands on in updateCursor_ or
 * drawCursor_, which Remove moves back when that entry goes. Draw also re-sorts the depth band,
 * and the other draw walks use the order it left. ClearScene ends a scene, Reset starts the next.
 */
#include "engine/scene/ObjectManager.h"

#include "engine/base/SystemLog.h"
#include "engine/scene/CollisionList.h"

namespace kovolib {
namespace {

// Stands in whenever no player is set, so effects_ is never null and the passes call it without a
// check.
NullEffectPlayer g_nullEffects;

}  // namespace

bool IsObjectEntryCurrent(uint32_t entryIndex, uint64_t serial) {
    return ObjectManager::Instance().IsEntryCurrent(entryIndex, serial);
}

ObjectManager& ObjectManager::Instance() {
    static ObjectManager manager;
    return manager;
}

// Usable before the first scene start resets it.
ObjectManager::ObjectManager() : effects_(&g_nullEffects) { Reset(); }

// Forgets the entries without running OnRemove or giving objects back to their pools, so a scene
// that still has objects goes through ClearScene first. The serial counter, the update count and
// the effect player carry over.
void ObjectManager::Reset() {
    for (ObjectEntry& e : entries_) e = ObjectEntry();
    ObjectEntry& head = entries_[0];
    ObjectEntry& tail = entries_[1];
    head.updateNext = &tail;
    head.drawNext = &tail;
    tail.updatePrev = &head;
    tail.drawPrev = &head;
    tail.updateKey = kSentinelKey;
    // MergeByDepth knows the end of a run by a draw key of kUpperBandBegin or more, not by
    // pointer, so the tail needs such a key for a band that reaches the end of the list.
    tail.drawKey = kSentinelKey;
    mergeHead_ = ObjectEntry();
    count_ = 2;
    updateMask_ = 0;
    drawMask_ = kDrawMaskReset;
    freezeFrames_ = 0;
    updateCursor_ = nullptr;
    drawCursor_ = nullptr;
}

void ObjectManager::SetEffectPlayer(IEffectPlayer* player) { effects_ = player ? player : &g_nullEffects; }

// A null object marks a free entry. The entry found is not claimed until Enter fills it, which
// Create does before Init, so a Create nested in Init finds a different one.
ObjectEntry* ObjectManager::FindFreeEntry() {
    for (uint32_t i = 2; i < kObjectTableSize; ++i)
        if (!entries_[i].object) return &entries_[i];
    return nullptr;
}

// The keys are copied into the entry here and the lists are ordered by these copies, so an object
// whose own key changes later keeps its place.
void ObjectManager::Enter(ObjectEntry* entry, Object* object, FactoryBase* pool) {
    entry->object = object;
    entry->pool = pool;
    entry->updateKey = object->GetUpdateKey();
    entry->drawKey = object->GetDrawKey();
    entry->serial = nextSerial_++;
    entry->removing = false;
    object->entryIndex_ = static_cast<uint32_t>(entry - entries_);
    object->entrySerial_ = entry->serial;

    ObjectEntry* tail = &entries_[1];
    // After every entry with a key not greater than the new one: equal keys keep creation order.
    ObjectEntry* at = entries_[0].updateNext;
    while (at != tail && at->updateKey <= entry->updateKey) at = at->updateNext;
    // With update keys 10, 20, 20, 30 in the list, a new 20 stops at the 30 and goes in before it.
    // The old neighbour is reached through at->updatePrev, so that link is overwritten last.
    entry->updateNext = at;
    entry->updatePrev = at->updatePrev;
    at->updatePrev->updateNext = entry;
    at->updatePrev = entry;

    // An entry without a draw key keeps null draw links, and Remove makes the same test before it
    // touches them.
    if (entry->drawKey != kDrawKeyNone) {
        // In the depth band the list is in depth order; this place only decides the order among equal depths.
        at = entries_[0].drawNext;
        while (at != tail && at->drawKey <= entry->drawKey) at = at->drawNext;
        entry->drawNext = at;
        entry->drawPrev = at->drawPrev;
        at->drawPrev->drawNext = entry;
        at->drawPrev = entry;
    }
    ++count_;
}

void ObjectManager::LogTableFull(const std::type_info& type) {
    // The mark starts at the largest value, so a failure before the first update pass is logged
    // too. It is shared by all classes: a second class refused in the same frame is not named.
    if (tableFullLogFrame_ == updateCount_) return;
    tableFullLogFrame_ = updateCount_;
    SystemLog::Instance().Printf("###Error::ObjectManager::Create object table full (%u objects), %s not created",
                                 kMaxObjects, detail::ClassName(type).c_str());
}

void ObjectManager::LogPoolRefused(FactoryBase& pool, const std::type_info& type, bool reserved, uint32_t capacity) {
    // The mark lives in the pool, so two pools that fail in the same frame each get their line.
    if (pool.lastFailureLogFrame == updateCount_) return;
    pool.lastFailureLogFrame = updateCount_;
    if (!reserved)
        SystemLog::Instance().Printf("###Error::ObjectManager::Create pool of %s not reserved",
                                     detail::ClassName(type).c_str());
    else
        SystemLog::Instance().Printf("###Error::ObjectManager::Create pool of %s exhausted (capacity %u)",
                                     detail::ClassName(type).c_str(), capacity);
}

// OnRemove runs while the entry is still linked and filled, and it may create or remove other
// objects. The neighbours are therefore read only after it, both for the unlinking and for the
// entry returned.
ObjectEntry* ObjectManager::Remove(ObjectEntry* entry) {
    // The sentinels and free entries hold no object and are left untouched, so neither end of the
    // lists can be unlinked.
    if (!entry || !entry->object) return entry ? entry->updateNext : nullptr;
    // An OnRemove that reaches its own entry again (a kill by its own kind) finds it already on the way out.
    if (entry->removing) return entry->updateNext;
    entry->removing = true;
    Object* object = entry->object;
    object->OnRemove();
    if (entry->pool) entry->pool->Free(object);

    // With A, B, C in the list and B removing itself in its Update, the cursor moves to A, and the
    // walk goes on to A's new next entry, C. For the first entry it moves to the head, which works
    // the same way.
    if (entry == updateCursor_) updateCursor_ = entry->updatePrev;
    if (entry == drawCursor_) drawCursor_ = entry->drawPrev;
    entry->updatePrev->updateNext = entry->updateNext;
    entry->updateNext->updatePrev = entry->updatePrev;
    if (entry->drawKey != kDrawKeyNone) {
        entry->drawPrev->drawNext = entry->drawNext;
        entry->drawNext->drawPrev = entry->drawPrev;
    }
    ObjectEntry* next = entry->updateNext;
    // The object is still constructed after Free, since the pool only clears its occupancy bit.
    // Serial 0 never counts as current, so a handle to the removed object stops matching, also
    // once the entry is used again.
    object->entryIndex_ = 0;
    object->entrySerial_ = 0;
    *entry = ObjectEntry();
    --count_;
    return next;
}

void ObjectManager::Update() {
    ++updateCount_;
    // SetFreezeFrames(2) makes two calls return here and the third run the pass. Frozen calls
    // still advance updateCount_, so the once-per-frame logging goes on.
    if (freezeFrames_ > 0) {
        --freezeFrames_;
        return;
    }
    ObjectEntry* tail = &entries_[1];
    ObjectEntry* e = entries_[0].updateNext;
    while (e != tail) {
        Object* object = e->object;
        const uint32_t flags = object->GetFlags();
        if (flags & kFlagDead) {
            // Whatever its group bits; a listed object waits until the collision pass has dropped its node.
            if ((object->GetCollisionState() & kCollisionListed) == 0) {
                e = Remove(e);
                continue;
            }
        } else if ((flags & updateMask_) == 0) {
            updateCursor_ = e;
            object->Update();
            ObjectEntry* at = updateCursor_;
            updateCursor_ = nullptr;
            // An object keeps its new mark through the first Update that really runs, and a masked
            // one keeps it until then. If the cursor moved, the object was removed and may already
            // serve another creation, so its flags are left alone.
            if (at == e) object->RemoveFlags(kFlagNew);
            e = at;
        }
        // Read after the call: objects created by it with a key not smaller than this one are met later in
        // this pass.
        e = e->updateNext;
    }
    effects_->UpdateAll();
}

void ObjectManager::Draw(const std::function<void()>& atHoldLine) {
    ObjectEntry* tail = &entries_[1];
    const uint32_t hidden = drawMask_ | kFlagDead;

    // PreDraw runs over the whole list, post-pass objects included, before anything is drawn, so a
    // position it changes still counts in this frame's depth sort.
    for (ObjectEntry* e = entries_[0].drawNext; e != tail;) {
        if ((e->object->GetFlags() & hidden) == 0) {
            drawCursor_ = e;
            e->object->PreDraw();
            e = drawCursor_;
        }
        e = e->drawNext;
    }

    const uint32_t skipped = hidden | kFlagPostPass;
    // Stays null while the two lower bands are drawn and is looked up just before the upper band,
    // so that flags changed or objects removed by earlier draw calls are taken into account.
    const ObjectEntry* line = nullptr;
    auto drawOne = [&](ObjectEntry* e) -> ObjectEntry* {
        const uint32_t flags = e->object->GetFlags();
        if ((flags & skipped) == 0) {
            drawCursor_ = e;
            if ((flags & kFlagHoldLine) != 0 && e->drawKey >= kUpperBandBegin) {
                e->object->DrawUnder();
                if (e == line && atHoldLine) atHoldLine();
            }
            e->object->Draw();
            e = drawCursor_;
        }
        return e->drawNext;
    };

    ObjectEntry* e = entries_[0].drawNext;
    while (e != tail && e->drawKey < kDepthBandBegin) e = drawOne(e);

    // The depth band, re-sorted from last frame's order: equal depths keep their places.
    ObjectEntry* before = e->drawPrev;
    // From here before is the last entry ahead of the band, or the head, and end the first entry
    // behind it, or the tail. Both stay in place while the band between them is relinked.
    ObjectEntry* end = e;
    while (end != tail && end->drawKey < kUpperBandBegin) end = end->drawNext;
    ObjectEntry* first = SortByDepth(e, end);
    before->drawNext = first;
    // The sort rewrites only drawNext, so the back links are rebuilt here, up to and including the
    // one of end. For an empty band first equals end, and the loop just links before and end
    // again.
    for (ObjectEntry* prev = before, *at = first;; prev = at, at = at->drawNext) {
        at->drawPrev = prev;
        if (at == end) break;
    }
    drawCursor_ = nullptr;

    e = first;
    while (e != tail && e->drawKey < kUpperBandBegin) e = drawOne(e);
    effects_->DrawAll();
    line = atHoldLine ? HoldLineEntry() : nullptr;
    while (e != tail) e = drawOne(e);
    drawCursor_ = nullptr;
}

// Judged by the flags of the moment, so the line can move to another object between two calls when
// one is hidden, killed or reflagged.
ObjectEntry* ObjectManager::HoldLineEntry() const {
    const ObjectEntry* tail = &entries_[1];
    const uint32_t skipped = drawMask_ | kFlagDead | kFlagPostPass;
    for (ObjectEntry* e = entries_[0].drawNext; e != tail; e = e->drawNext) {
        const uint32_t flags = e->object->GetFlags();
        if (e->drawKey >= kUpperBandBegin && (flags & skipped) == 0 && (flags & kFlagHoldLine) != 0) return e;
    }
    return nullptr;
}

const Object* ObjectManager::HoldLine() const {
    const ObjectEntry* line = HoldLineEntry();
    return line ? line->object : nullptr;
}

// Both flags must be set, not just one of them. Unlike the main pass's line, this one may have any
// draw key.
ObjectEntry* ObjectManager::PostHoldLineEntry() const {
    if (HoldLineEntry()) return nullptr;
    const ObjectEntry* tail = &entries_[1];
    const uint32_t hidden = drawMask_ | kFlagDead;
    for (ObjectEntry* e = entries_[0].drawNext; e != tail; e = e->drawNext) {
        const uint32_t flags = e->object->GetFlags();
        if ((flags & hidden) == 0 && (flags & (kFlagPostPass | kFlagHoldLine)) == (kFlagPostPass | kFlagHoldLine))
            return e;
    }
    return nullptr;
}

const Object* ObjectManager::PostHoldLine() const {
    const ObjectEntry* line = PostHoldLineEntry();
    return line ? line->object : nullptr;
}

// Runs no PreDraw, no depth sort and no effects: it continues the picture of an earlier Draw.
// Without a line the loop does not start.
void ObjectManager::DrawFromHoldLine() {
    ObjectEntry* tail = &entries_[1];
    const uint32_t skipped = drawMask_ | kFlagDead | kFlagPostPass;
    ObjectEntry* const line = HoldLineEntry();
    for (ObjectEntry* e = line; e && e != tail;) {
        const uint32_t flags = e->object->GetFlags();
        if ((flags & skipped) == 0) {
            drawCursor_ = e;
            // The line's own layer under it is in the kept picture.
            if ((flags & kFlagHoldLine) != 0 && e != line) e->object->DrawUnder();
            e->object->Draw();
            e = drawCursor_;
        }
        e = e->drawNext;
    }
    drawCursor_ = nullptr;
}

// Top-down merge sort of first .. end (end excluded) over the draw links; the left run takes the larger half.
ObjectEntry* ObjectManager::SortByDepth(ObjectEntry* first, ObjectEntry* end) {
    if (first == end || first->drawNext == end) return first;
    ObjectEntry* slow = first;
    ObjectEntry* fast = first->drawNext;
    if (fast != end) fast = fast->drawNext;
    // Fast moves two entries for each one of slow. For five entries a to e, slow stops at c when
    // fast reaches end, which gives the runs a, b, c and d, e.
    while (fast != end) {
        slow = slow->drawNext;
        fast = fast->drawNext;
        if (fast != end) fast = fast->drawNext;
    }
    ObjectEntry* right = slow->drawNext;
    // Cuts the left run off so that it finishes at end, as the right run already does. Each merge
    // has returned its list before the next one starts, so all of them can share mergeHead_.
    slow->drawNext = end;
    right = SortByDepth(right, end);
    ObjectEntry* left = SortByDepth(first, end);
    return MergeByDepth(left, right);
}

// Larger z first (back to front for the default camera, which looks along +z); on equal z the left run first,
// so the sort is stable. Both runs end at the first entry of the upper band.
ObjectEntry* ObjectManager::MergeByDepth(ObjectEntry* left, ObjectEntry* right) {
    // Depths 9, 5 on the left and 7, 5 on the right come out as 9, 7, left 5, right 5.
    ObjectEntry* tail = &mergeHead_;
    while (left->drawKey < kUpperBandBegin && right->drawKey < kUpperBandBegin) {
        if (left->object->GetPosition().z >= right->object->GetPosition().z) {
            tail->drawNext = left;
            tail = left;
            left = left->drawNext;
        } else {
            tail->drawNext = right;
            tail = right;
            right = right->drawNext;
        }
    }
    // One run is used up; the rest of the other is already sorted and leads on to end, so it is
    // attached whole.
    tail->drawNext = left->drawKey < kUpperBandBegin ? left : right;
    return mergeHead_.drawNext;
}

// Post-pass objects are not left out here; only the draw mask and the dead flag hide an object
// from this pass.
void ObjectManager::DrawShadowPass() {
    ObjectEntry* tail = &entries_[1];
    const uint32_t hidden = drawMask_ | kFlagDead;
    for (ObjectEntry* e = entries_[0].drawNext; e != tail;) {
        if ((e->object->GetFlags() & hidden) == 0) {
            drawCursor_ = e;
            e->object->DrawShadow();
            e = drawCursor_;
        }
        e = e->drawNext;
    }
    drawCursor_ = nullptr;
}

void ObjectManager::DrawPostPass(const std::function<void()>& atHoldLine) {
    // The line is looked up only when there is a function to call, so DrawPostPassFrom can call
    // atLine at a match without testing it; calling an empty std::function would throw.
    const ObjectEntry* line = atHoldLine ? PostHoldLineEntry() : nullptr;
    DrawPostPassFrom(entries_[0].drawNext, line, atHoldLine);
}

void ObjectManager::DrawPostPassFromHoldLine() {
    ObjectEntry* line = PostHoldLineEntry();
    // The line's own layer under it is in the kept picture.
    if (line) line->object->Draw();
    // Without a line the walk starts at the tail, so nothing is drawn but the frame flag is still
    // reset.
    DrawPostPassFrom(line ? line->drawNext : &entries_[1], nullptr, {});
}

void ObjectManager::DrawPostPassFrom(ObjectEntry* e, const ObjectEntry* line, const std::function<void()>& atLine) {
    ObjectEntry* tail = &entries_[1];
    const uint32_t hidden = drawMask_ | kFlagDead;
    while (e != tail) {
        const uint32_t flags = e->object->GetFlags();
        if ((flags & hidden) == 0 && (flags & kFlagPostPass) != 0) {
            drawCursor_ = e;
            if ((flags & kFlagHoldLine) != 0) {
                e->object->DrawUnder();
                if (e == line) atLine();
            }
            e->object->Draw();
            e = drawCursor_;
        }
        e = e->drawNext;
    }
    drawCursor_ = nullptr;
    effects_->ResetFrameFlag();
}

uint64_t ObjectManager::MainPassSignature(bool* still) const {
    const ObjectEntry* tail = &entries_[1];
    bool frozen = effects_->IsMainPassStill();
    // FNV-1a over each drawn object's serial and flags, then the effects' own value.
    uint64_t h = 14695981039346656037ull;
    // Takes the eight bytes of v from the lowest up. The result depends on the order of the
    // values, so two objects that swap places in the depth band change the signature as well.
    auto mix = [&h](uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    // The post pass's objects before its line are kept with the main pass's picture.
    const ObjectEntry* postLine = PostHoldLineEntry();
    bool beforePostLine = postLine != nullptr;
    for (const ObjectEntry* e = entries_[0].drawNext; e != tail; e = e->drawNext) {
        const uint32_t flags = e->object->GetFlags();
        if (e == postLine) beforePostLine = false;
        if ((flags & (drawMask_ | kFlagDead)) != 0) continue;
        if ((flags & kFlagPostPass) != 0 && !beforePostLine && e != postLine) continue;
        // Hold-line objects leave frozen untouched and are not asked for a look value, so one that
        // moves does not end a held frame.
        if (e == postLine || ((flags & kFlagHoldLine) != 0 && e->drawKey >= kUpperBandBegin)) {
            mix(e->serial);
            mix(flags);
            continue;
        }
        uint64_t look = 0;
        // An object that animates as it is drawn always clears frozen. Otherwise the update mask
        // is enough to count it as still, and only an unmasked object is asked through IsStill;
        // for the others look stays 0.
        if (e->object->IsAnimatedByDraw() || ((flags & updateMask_) == 0 && !e->object->IsStill(&look)))
            frozen = false;
        mix(look);
        mix(e->serial);
        mix(flags);
    }
    mix(effects_->MainPassSignature());
    if (still) *still = frozen;
    return h;
}

void ObjectManager::RemoveAll() {
    ObjectEntry* tail = &entries_[1];
    for (ObjectEntry* e = entries_[0].updateNext; e != tail;) e = Remove(e);
}

// The order matters: OnRemove and the return to the pool need the objects alive, and releasing the
// pools destroys them.
void ObjectManager::ClearScene() {
    RemoveAll();
    FactoryRegistry::Instance().ReleaseAll();
}

void ObjectManager::KillByKind(uint32_t mask) {
    ObjectEntry* tail = &entries_[1];
    for (ObjectEntry* e = entries_[0].updateNext; e != tail;) {
        Object* object = e->object;
        // An OnRemove may call this again for its own kind; the entry already on its way out is
        // passed over, so its object is not killed a second time.
        if ((object->GetKind() & mask) == 0 || e->removing) {
            e = e->updateNext;
            continue;
        }
        object->Kill();
        // The node would outlive the object's entry, and the pool may hand the object out again before the
        // next purge: the new life would then be listed twice.
        if (object->GetCollisionState() & kCollisionListed) CollisionList::Instance().RemoveObject(object);
        e = Remove(e);
    }
}

// An object of kind 3 is not found by asking for 1, whereas AnyLiveOfKind(1) counts it while it is
// not dead.
Object* ObjectManager::FindByKind(uint32_t kind) const {
    const ObjectEntry* tail = &entries_[1];
    for (const ObjectEntry* e = entries_[0].updateNext; e != tail; e = e->updateNext)
        if (e->object && e->object->GetKind() == kind) return e->object;
    return nullptr;
}

bool ObjectManager::AnyLiveOfKind(uint32_t mask) const {
    const ObjectEntry* tail = &entries_[1];
    for (const ObjectEntry* e = entries_[0].updateNext; e != tail; e = e->updateNext)
        if (e->object && (e->object->GetKind() & mask) != 0 && (e->object->GetFlags() & kFlagDead) == 0) return true;
    return false;
}

template <class Fn>
void ObjectManager::ForEachInUpdateOrder(Fn fn) {
    ObjectEntry* tail = &entries_[1];
    // The next link is read after fn returns, so fn must not remove the entry it is given: a
    // removed entry has blank links.
    for (ObjectEntry* e = entries_[0].updateNext; e != tail; e = e->updateNext) fn(e);
}

void ObjectManager::AddFlagsInRange(uint32_t low, uint32_t high, uint32_t bits, bool collision) {
    ForEachInUpdateOrder([&](ObjectEntry* e) {
        // Compares the key copied at creation, as the list order does. A low above high matches
        // nothing.
        if (e->updateKey < low || e->updateKey > high) return;
        e->object->AddFlags(bits);
        if (collision) e->object->AddCollisionState(bits);
    });
}

void ObjectManager::RemoveFlagsInRange(uint32_t low, uint32_t high, uint32_t bits, bool collision) {
    ForEachInUpdateOrder([&](ObjectEntry* e) {
        if (e->updateKey < low || e->updateKey > high) return;
        e->object->RemoveFlags(bits);
        if (collision) e->object->RemoveCollisionState(bits);
    });
}

// Marking a group this way and passing the same bits to AddUpdateMask or AddDrawMask pauses or
// hides it. The kind is asked for at the call, and objects created afterwards do not get the bits.
void ObjectManager::AddFlagsByKind(uint32_t mask, uint32_t bits, bool collision) {
    ForEachInUpdateOrder([&](ObjectEntry* e) {
        if ((e->object->GetKind() & mask) == 0) return;
        e->object->AddFlags(bits);
        if (collision) e->object->AddCollisionState(bits);
    });
}

// Dead objects still in the list are changed too, and a mask of 0 matches none.
void ObjectManager::RemoveFlagsByKind(uint32_t mask, uint32_t bits, bool collision) {
    ForEachInUpdateOrder([&](ObjectEntry* e) {
        if ((e->object->GetKind() & mask) == 0) return;
        e->object->RemoveFlags(bits);
        if (collision) e->object->RemoveCollisionState(bits);
    });
}

}  // namespace kovolib
