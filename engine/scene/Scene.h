#pragma once
// The abstract scene and the registry that maps a scene id to the function creating that scene.
#include <cstddef>
#include <cstdint>
#include <map>

#include "engine/base/MemoryManager.h"

namespace kovolib {

// A game mode. Concrete scenes hold no data of their own: their state lives in the engine's singletons and in
// their objects. Scenes live on the object heap.
class Scene : public ObjectHeapAllocated {
public:
    Scene() = default;
    virtual ~Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Enter the scene: load what it needs and create its objects.
    virtual bool Start() = 0;
    // One update step; false ends the program.
    virtual bool Update() = 0;
    // One frame's drawing; false ends the program.
    virtual bool Draw() = 0;
    // Leave the scene: release what it created.
    virtual void End() = 0;
};

using SceneCreator = Scene* (*)();

// A new T, or null when the object heap cannot hold it (the constructor does not run then).
template <class T>
Scene* CreateScene() {
    return new T;
}

class SceneRegistry {
public:
    static SceneRegistry& Instance();

    // False, changing nothing, when the id is registered already: the first registration stays.
    template <class T>
    bool Register(int32_t id) {
        return Register(id, &CreateScene<T>);
    }
    bool Register(int32_t id, SceneCreator creator);
    // The creator's result for the id; null when the id has no entry.
    Scene* Create(int32_t id) const;
    void Clear() { creators_.clear(); }
    size_t size() const { return creators_.size(); }

private:
    SceneRegistry() = default;
    std::map<int32_t, SceneCreator> creators_;
};

}  // namespace kovolib
