#pragma once
// The objects that take part in collisions, ordered by collision key (equal keys in the order of adding) in a
// fixed table of 1024 nodes: node 0 the head, node 1 the tail, so at most 1022 objects. Once per frame, after
// the object update, the pass walks every ordered pair: the earlier object tests the later one when the later
// one's kind is in its hit mask, and when its HitTest says they touch both are told through OnHit.
#include <cstdint>

#include "engine/scene/Object.h"
#include "engine/scene/ObjectConstants.h"

namespace kovolib {

struct CollisionNode {
    Object* object = nullptr;
    uint32_t key = 0;
    CollisionNode* next = nullptr;
    CollisionNode* prev = nullptr;
};

class CollisionList {
public:
    static CollisionList& Instance();

    // Empties the list. Start of every scene with a collision pass, before its objects exist.
    void Reset();
    // Lists the object by its collision key and sets its collision state to exactly 0x40000000. Ignored (and
    // logged) when every object node is in use.
    void Add(Object* object);
    // The collision pass: skipped while the object manager is frozen; purges the nodes of killed objects,
    // then tests the pairs.
    void Update();
    // Removes the nodes of every listed object whose kind shares a bit with the mask.
    void RemoveByKind(uint32_t mask);
    // Removes the nodes of every object whose collision state has 0x80000000.
    void Purge();
    // Removes one node (clearing 0x40000000 from its object's state); returns the next node.
    CollisionNode* RemoveNode(CollisionNode* node);
    // Removes the nodes of one object, found by address only: nodes left from an earlier scene are never read.
    void RemoveObject(Object* object);

    // Nodes in use, the two sentinels included.
    uint32_t GetNodeCount() const { return count_; }
    const CollisionNode& Head() const { return nodes_[0]; }
    const CollisionNode& Tail() const { return nodes_[1]; }

private:
    CollisionList();
    ~CollisionList() = default;
    CollisionList(const CollisionList&) = delete;
    CollisionList& operator=(const CollisionList&) = delete;

    CollisionNode nodes_[kCollisionNodeCount];
    uint32_t count_ = 2;
    bool fullLogged_ = false;
    // The nodes of the pair under test. A node removed meanwhile (by an OnHit) moves its cursor back to the
    // node before it, so the walk never follows cleared links.
    CollisionNode* cursorA_ = nullptr;
    CollisionNode* cursorB_ = nullptr;
};

}  // namespace kovolib
