#pragma once
// Recording objects for the object-system tests: every life-cycle call is appended to one trace as
// "event:name", and the tests compare the trace of a frame with the order they expect.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/CollisionList.h"
#include "engine/scene/EffectPlayerHooks.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectFactory.h"
#include "engine/scene/ObjectManager.h"
#include "game/object/GameObjectKeys.h"

namespace objtest {

inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

inline void Record(const std::string& event) { Trace().push_back(event); }

// The trace entries that start with one of the prefixes, joined by spaces.
inline std::string Events(std::initializer_list<std::string> prefixes) {
    std::string out;
    for (const std::string& e : Trace()) {
        for (const std::string& p : prefixes) {
            if (e.compare(0, p.size(), p) == 0) {
                out += (out.empty() ? "" : " ") + e;
                break;
            }
        }
    }
    return out;
}

class RecordingEffects final : public kovolib::IEffectPlayer {
public:
    void UpdateAll() override { Record("fx:update"); }
    void DrawAll() override { Record("fx:draw"); }
    void ResetFrameFlag() override { Record("fx:reset"); }
};

// Set by the test before a Create; the new object's Init takes them.
struct NextLife {
    std::string name;
    std::function<void(kovolib::Object&)> onInit;
};
inline NextLife& Next() {
    static NextLife next;
    return next;
}

// What every probe records; the pooled classes below differ only in kind, keys and pool.
class ProbeBase : public kovolib::Object {
public:
    using Object::Object;
    ~ProbeBase() override { Record("dtor:" + name); }

    void Init() override {
        name = Next().name;
        auto init = std::move(Next().onInit);
        Next().onInit = nullptr;
        onUpdate = nullptr;
        onDraw = nullptr;
        onHit = nullptr;
        onRemove = nullptr;
        hitTest = nullptr;
        Record("init:" + name);
        if (init) init(*this);
    }
    void OnRemove() override {
        Record("remove:" + name);
        if (onRemove) onRemove(*this);
    }
    void Update() override {
        Record("update:" + name);
        if (onUpdate) onUpdate(*this);
    }
    void PreDraw() override { Record("pre:" + name); }
    void DrawShadow() override { Record("shadow:" + name); }
    void DrawUnder() override { Record("under:" + name); }
    void Draw() override {
        Record("draw:" + name);
        if (onDraw) onDraw(*this);
    }
    bool HitTest(Object* other) override {
        Record("test:" + name + ">" + NameOf(other));
        return hitTest ? hitTest(other) : true;
    }
    void OnHit(Object* other) override {
        Record("hit:" + name + ">" + NameOf(other));
        if (onHit) onHit(*this, other);
    }

    // Lists the object in the collision list, as colliding classes do from their Init.
    void Collide(uint32_t hitMask, uint32_t key) {
        SetCollisionParams(hitMask, key);
        kovolib::CollisionList::Instance().Add(this);
    }

    static std::string NameOf(Object* o) {
        auto* p = dynamic_cast<ProbeBase*>(o);
        return p ? p->name : "?";
    }

    std::string name;
    int marker = 0;  // survives a return to the pool
    std::function<void(ProbeBase&)> onUpdate;
    std::function<void(ProbeBase&)> onDraw;
    std::function<void(ProbeBase&, Object*)> onHit;
    std::function<void(ProbeBase&)> onRemove;
    std::function<bool(Object*)> hitTest;
};

// A pooled class of its own for every (kind, update key, draw key, tag), counting its constructions,
// destructions and hooks.
template <uint32_t Kind, uint32_t UpdateKey, uint32_t DrawKey, int Tag = 0>
class Probe : public ProbeBase {
public:
    Probe() : ProbeBase(Kind, UpdateKey, DrawKey) { ++constructed; }
    ~Probe() override { ++destroyed; }

    static void LoadResources() {
        ++loads;
        Record("load:" + std::to_string(Tag));
        if (loadHook) loadHook();
    }
    static void ReleaseResources() {
        ++releases;
        Record("unload:" + std::to_string(Tag));
    }

    static inline int constructed = 0;
    static inline int destroyed = 0;
    static inline int loads = 0;
    static inline int releases = 0;
    static inline std::function<void()> loadHook;
};

// Creates a T named name (Init runs inside Create, so the name is handed over first).
template <class T>
T* Make(const std::string& name, kovolib::Object* owner = nullptr,
        std::function<void(kovolib::Object&)> onInit = nullptr) {
    Next().name = name;
    Next().onInit = std::move(onInit);
    return kovolib::ObjectManager::Instance().Create<T>(owner);
}

// The families used by the tests (kind, update key, draw key as the game's classes have them).
using Root = Probe<palvo::kKindSceneRoot, 10, 300000>;
using Field = Probe<palvo::kKindField, 50, 200>;
using Player = Probe<palvo::kKindPlayerUnit, 100, 1200>;
using Attack = Probe<palvo::kKindPlayerAttack, 200, 0>;
using Enemy = Probe<palvo::kKindEnemy, 500, 1100>;
using Bullet = Probe<palvo::kKindEnemyBullet, 600, 3000>;
using Npc = Probe<palvo::kKindNonPlayer, 700, 260>;
using Effect = Probe<palvo::kKindEffect, 1000, 5000>;
using Widget = Probe<palvo::kKindWidget, 5000, 400000>;
using Fade = Probe<palvo::kKindFade, 10000, 900000>;
using Camera = Probe<palvo::kKindCamera, 20000, 100>;

// Fresh object manager and collision list, a recording effect player, and every pool released afterwards.
class ObjectSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Trace().clear();
        manager().Reset();
        collisions().Reset();
        manager().SetEffectPlayer(&effects_);
    }
    void TearDown() override {
        manager().ClearScene();
        manager().Reset();
        collisions().Reset();
        manager().SetEffectPlayer(nullptr);
        Trace().clear();
    }

    static kovolib::ObjectManager& manager() { return kovolib::ObjectManager::Instance(); }
    static kovolib::CollisionList& collisions() { return kovolib::CollisionList::Instance(); }

    // One frame as a scene with a collision pass runs it: update pass, collision pass, draw pass.
    void Frame(bool collision = true) {
        manager().Update();
        if (collision) collisions().Update();
        manager().Draw();
    }
    // The trace of one frame only.
    std::string FrameTrace(std::initializer_list<std::string> prefixes, bool collision = true) {
        Trace().clear();
        Frame(collision);
        return Events(prefixes);
    }

    RecordingEffects effects_;
};

}  // namespace objtest
