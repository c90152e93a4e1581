#pragma once
// The exit menu: the small pause menu the escape button (logical button 16) opens in the field, on the world
// map and in battle, with "戻る" (back to the game), "タイトルへ" (to the title) and "終了" (end the program).
// While it is open the scene behind stands still (group bit 2 on update keys 10..20000 and on the particle
// effects of groups 100..900000), and it clears exactly that when it is removed. Drawn in the post pass.
//
// How an opener uses it: reserve the pool of one in the scene's or the root's load hook
// (ObjectManager::Reserve<ExitMenuObject>(1)); on escape create it with no owner
// (ObjectManager::Create<ExitMenuObject>(nullptr); null when one is already open and the pool is used up) and
// go on: the menu pauses the scene itself. Back, cancel and escape close it; the two other entries request
// scene 1 or -1 and it goes with the scene.
#include <cstdint>

#include "engine/scene/Object.h"
#include "game/object/GameObjectKeys.h"

namespace palvo {

class CursorParts;

class ExitMenuObject final : public kovolib::Object {
public:
    enum Entry : int32_t { kBack = 0, kToTitle = 1, kQuit = 2, kEntryCount = 3 };

    ExitMenuObject() : Object(kKindSceneRoot, kUpdateKeyExitMenu, kDrawKeyExitMenu) {}

    // The shade, three texts of height 50, the cursor's pictures.
    static void LoadResources();
    static void ReleaseResources();

    // Back chosen, the cursor, the texts; the scene behind pauses; post pass.
    void Init() override;
    // The scene behind resumes; the place's archive (slot 10) goes when the title was chosen; the cursor goes.
    void OnRemove() override;
    void Update() override;
    void Draw() override;

    int32_t GetEntry() const { return entry_; }

private:
    int32_t entry_ = kBack;
    bool toTitle_ = false;
    CursorParts* cursor_ = nullptr;  // owned
};

}  // namespace palvo
