#include "engine/scene/SceneManager.h"

#include "engine/assets/ArchiveManager.h"
#include "engine/base/SystemLog.h"
#include "platform/Memory.h"

namespace kovolib {

SceneRegistry& SceneRegistry::Instance() {
    static SceneRegistry registry;
    return registry;
}

bool SceneRegistry::Register(int32_t id, SceneCreator creator) {
    if (!creator) return false;
    return creators_.emplace(id, creator).second;
}

Scene* SceneRegistry::Create(int32_t id) const {
    auto it = creators_.find(id);
    return it == creators_.end() ? nullptr : it->second();
}

SceneManager& SceneManager::Instance() {
    static SceneManager manager;
    return manager;
}

bool SceneManager::Init() {
    current_ = 0;
    next_ = 0;
    previous_ = 0;
    scene_ = nullptr;
    return true;
}

bool SceneManager::StartScene(int32_t id) {
    current_ = id;
    scene_ = SceneRegistry::Instance().Create(id);
    next_ = kSceneNone;
    if (!scene_) {
        SystemLog::Instance().Printf("###Error::SceneManager::StartScene no scene for id %d", static_cast<int>(id));
        if (startFailedHook_) startFailedHook_(id);
        return false;
    }
    if (!scene_->Start()) {
        SystemLog::Instance().Printf("###Error::SceneManager::StartScene scene %d failed to start",
                                     static_cast<int>(id));
        if (startFailedHook_) startFailedHook_(id);
        return false;
    }
    return true;
}

bool SceneManager::Update() {
    if (!scene_) {
        SystemLog::Instance().Printf("###Error::SceneManager::Update no current scene (id %d)",
                                     static_cast<int>(current_));
        return false;
    }
    if (!scene_->Update()) return false;
    if (next_ == kSceneNone) return true;
    // End still sees the target id (it starts the loading screen unless the program is ending).
    scene_->End();
    delete scene_;
    scene_ = nullptr;
    previous_ = current_;
    // What the old scene freed, and the archive pages it read, go back to the system before the next scene
    // loads, instead of staying resident through it.
    platform::ReturnFreeMemory();
    ArchiveManager::Instance().DropReadPages();
    return StartScene(next_);
}

bool SceneManager::Draw() {
    if (!scene_) return false;
    return scene_->Draw();
}

void SceneManager::Shutdown() {
    if (scene_) {
        next_ = kSceneQuit;
        scene_->End();
        delete scene_;
        scene_ = nullptr;
    }
    SceneRegistry::Instance().Clear();
}

}  // namespace kovolib
