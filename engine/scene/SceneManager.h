#pragma once
// Owns the current scene, runs it once per frame and switches scenes on request. A change is a request: any
// object writes the wanted id with SetNextScene and the switch happens at the end of the frame's update step,
// so the same frame already draws the new scene. Id -1 asks the program to end.
#include <cstdint>

#include "engine/scene/ObjectConstants.h"
#include "engine/scene/Scene.h"

namespace kovolib {

class SceneManager {
public:
    static SceneManager& Instance();

    // Ids 0, no scene. Once, before the first scene starts.
    bool Init();
    // Makes the id current and starts a new scene of it; false when no scene could be created or its Start
    // failed.
    bool StartScene(int32_t id);
    // The current scene's update step and a pending switch; false means the program is to end (also when no
    // scene is current).
    bool Update();
    // The current scene's Draw; false (ending the program) when no scene is current.
    bool Draw();
    // Ends and deletes the current scene with the next id at -1, then empties the registry.
    void Shutdown();

    void SetNextScene(int32_t id) { next_ = id; }
    int32_t GetNextScene() const { return next_; }
    int32_t GetCurrentScene() const { return current_; }
    int32_t GetPreviousScene() const { return previous_; }
    Scene* GetSceneObject() const { return scene_; }

    // Called when a switch finds no scene for the id or the new scene's Start fails, so that whatever the old
    // scene's End started for the switch (the loading screen) can be stopped before the program ends.
    using StartFailedHook = void (*)(int32_t id);
    void SetStartFailedHook(StartFailedHook hook) { startFailedHook_ = hook; }

private:
    SceneManager() = default;
    ~SceneManager() = default;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    int32_t current_ = 0;
    int32_t next_ = 0;
    int32_t previous_ = 0;
    Scene* scene_ = nullptr;
    StartFailedHook startFailedHook_ = nullptr;
};

}  // namespace kovolib
