#pragma once
// The title screen's root (scene 1): every piece of game state a new game needs is reset when it is made; the
// logo shows until decide or for 121 frames, then the title picture fades in with the title music and its
// menu offers new game, continue (the save list in load mode), options and exit. New game fades out, sets up
// the first place and runs the opening script; exit, and escape at any time in the menu, end the program.
// Cancel only moves the cursor to exit.
#include <cstdint>

#include "engine/scene/Object.h"
#include "game/object/PhaseObjectBase.h"

namespace palvo {
class ConfigMenuObject;
class CursorParts;
namespace menu {
class SaveDataList;
}
}  // namespace palvo

namespace palvo::title {

class TitleObject final : public PhaseObjectBase {
public:
    enum Entry : int32_t { kNewGame = 0, kContinue = 1, kOptions = 2, kExit = 3, kEntryCount = 4 };
    static constexpr int32_t kLogoFrames = 120;  // the logo goes once the frame counter has passed this
    static constexpr int32_t kFadeFrames = 60;

    // The fade and logo pictures with their quads, the cursor's pictures; the title and label pictures come
    // with LoadTitleScreen, once the logo has faded out.
    static void LoadResources();
    static void ReleaseResources();

    // Music off, the new-game state, the title camera, the menu index (continue when a valid save exists), the
    // cursor, the pools of the options screen and the save list; then waits for the scene's fade.
    void Init() override;
    // Deletes the cursor.
    void OnRemove() override;
    // Frame counter + 1, the phase, the cursor.
    void Update() override;
    // The black ground; the title picture, the four labels and the cursor, or the logo.
    void Draw() override;

    int32_t GetMenuIndex() const { return menuIndex_; }
    bool IsTitleShown() const { return titleShown_ != 0; }
    bool IsInMenu() const { return phase_.Is(&TitleObject::Menu); }
    bool IsShowingLogo() const { return phase_.Is(&TitleObject::Logo); }
    bool IsWaitingForOptions() const { return phase_.Is(&TitleObject::WaitOptions); }
    bool IsWaitingForLoad() const { return phase_.Is(&TitleObject::WaitLoad); }
    // The live child screens, null when none.
    ConfigMenuObject* GetOptions() const;
    menu::SaveDataList* GetSaveList() const;

private:
    static void LoadTitleScreen();
    void WaitFade();
    void Logo();
    void AfterFadeOut();
    void Menu();
    void WaitOptions();
    void WaitLoad();
    // The scene change is requested; nothing more to do.
    void Leaving() {}

    // A fade of the scene's pool, started in the mode over 60 frames, as the scene's fade.
    void StartFade(int32_t mode);
    // The first place, the party's portraits, the opening script and a play time of 0; the field is requested.
    void StartNewGame();

    int32_t titleShown_ = 0;
    int32_t menuIndex_ = 0;
    CursorParts* cursor_ = nullptr;  // owned
    kovolib::ObjectHandle<ConfigMenuObject> options_;
    kovolib::ObjectHandle<menu::SaveDataList> saveList_;
};

}  // namespace palvo::title
