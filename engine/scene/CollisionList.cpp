#include "engine/scene/CollisionList.h"

#include "engine/base/SystemLog.h"
#include "engine/scene/ObjectFactory.h"
#include "engine/scene/ObjectManager.h"

#include <typeinfo>

namespace kovolib {

CollisionList& CollisionList::Instance() {
    static CollisionList list;
    return list;
}

// Usable before the first scene with a collision pass resets it.
CollisionList::CollisionList() { Reset(); }

void CollisionList::Reset() {
    for (CollisionNode& n : nodes_) n = CollisionNode();
    nodes_[0].next = &nodes_[1];
    nodes_[1].key = kSentinelKey;
    nodes_[1].prev = &nodes_[0];
    count_ = 2;
    fullLogged_ = false;
    cursorA_ = nullptr;
    cursorB_ = nullptr;
}

void CollisionList::Add(Object* object) {
    if (!object) return;
    if (count_ >= kCollisionNodeCount) {
        // The object stays unlisted with its state unchanged: it takes no part in collisions and its removal is
        // not held back.
        if (!fullLogged_) {
            SystemLog::Instance().Printf("###Error::CollisionList::Add list full (%u objects), %s not listed",
                                         kCollisionNodeCount - 2, detail::ClassName(typeid(*object)).c_str());
            fullLogged_ = true;
        }
        return;
    }
    CollisionNode* node = nullptr;
    for (uint32_t i = 2; i < kCollisionNodeCount && !node; ++i)
        if (!nodes_[i].object) node = &nodes_[i];
    node->object = object;
    node->key = object->GetCollisionKey();

    CollisionNode* tail = &nodes_[1];
    CollisionNode* at = nodes_[0].next;
    while (at != tail && at->key <= node->key) at = at->next;
    node->next = at;
    node->prev = at->prev;
    at->prev->next = node;
    at->prev = node;
    ++count_;
    object->SetCollisionState(kCollisionListed);
}

CollisionNode* CollisionList::RemoveNode(CollisionNode* node) {
    if (!node || !node->object) return node ? node->next : nullptr;
    node->object->RemoveCollisionState(kCollisionListed);
    if (node == cursorA_) cursorA_ = node->prev;
    if (node == cursorB_) cursorB_ = node->prev;
    node->prev->next = node->next;
    node->next->prev = node->prev;
    CollisionNode* next = node->next;
    *node = CollisionNode();
    --count_;
    fullLogged_ = false;
    return next;
}

void CollisionList::Purge() {
    CollisionNode* tail = &nodes_[1];
    for (CollisionNode* n = nodes_[0].next; n != tail;) {
        if (n->object->GetCollisionState() & kCollisionKilled)
            n = RemoveNode(n);
        else
            n = n->next;
    }
}

void CollisionList::RemoveByKind(uint32_t mask) {
    CollisionNode* tail = &nodes_[1];
    for (CollisionNode* n = nodes_[0].next; n != tail;) {
        if (n->object->GetKind() & mask)
            n = RemoveNode(n);
        else
            n = n->next;
    }
}

void CollisionList::RemoveObject(Object* object) {
    CollisionNode* tail = &nodes_[1];
    for (CollisionNode* n = nodes_[0].next; n != tail;) {
        if (n->object == object)
            n = RemoveNode(n);
        else
            n = n->next;
    }
}

void CollisionList::Update() {
    // Read after the update pass has counted the freeze down: the pass runs again in the last frozen frame.
    if (ObjectManager::Instance().GetFreezeFrames() > 0) return;
    Purge();
    CollisionNode* tail = &nodes_[1];
    for (CollisionNode* a = nodes_[0].next; a != tail; a = a->next) {
        Object* tester = a->object;
        // Tested once: a tester killed by one of its hits goes on testing the nodes after it in this pass.
        if (tester->GetCollisionState() != kCollisionListed) continue;
        // With an empty hit mask no pair can match and no call is made that could change the mask: the walk
        // over the later nodes would find nothing (every bullet's mask is empty).
        if (tester->GetHitMask() == 0) continue;
        cursorA_ = a;
        for (CollisionNode* b = a->next; b != tail; b = b->next) {
            Object* tested = b->object;
            if ((tester->GetHitMask() & tested->GetKind()) == 0) continue;
            if (tested->GetCollisionState() != kCollisionListed) continue;
            cursorB_ = b;
            if (tester->HitTest(tested)) {
                tester->OnHit(tested);
                tested->OnHit(tester);
            }
            b = cursorB_;
        }
        cursorB_ = nullptr;
        a = cursorA_;
    }
    cursorA_ = nullptr;
}

}  // namespace kovolib
