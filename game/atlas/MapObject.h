#pragma once
// The world map's root (scene 3): the map picture with the released places and the heroine's figure, moved
// from place to place with the direction keys. Deciding on a released place enters it (its field, scene 4,
// after its map script has run); the menu button opens the camp menu and escape the exit menu.
#include <cstdint>

#include "engine/render/RenderManager.h"
#include "game/atlas/MapPlaces.h"
#include "game/object/PhaseObjectBase.h"

namespace palvo {
class ExitMenuObject;
namespace menu {
class MenuObject;
}
}  // namespace palvo

namespace palvo::atlas {

class MapObject final : public PhaseObjectBase {
public:
    static constexpr int32_t kMapMusic = 1;
    static constexpr int32_t kSeMenu = 29;
    static constexpr float kFigureOffsetX = -80.0f;

    static void LoadResources();

    void Init() override;
    void Update() override;
    void Draw() override;

    int32_t GetSelection() const { return selection_; }
    bool IsMenuRequested() const { return menuRequested_ != 0; }
    bool InSelect() const;
    bool InWaitMenu() const;
    // The camp menu and the exit menu while they are open over the map; null otherwise.
    menu::MenuObject* GetCampMenu() const { return campMenu_.Get(); }
    ExitMenuObject* GetExitMenu() const { return exitMenu_.Get(); }
    // Where the figure stands for a place: 80 to the left of it.
    static kovolib::Vec3 FigurePosition(int32_t place);

    // Enters the selected place now: area 1, the field scene, the place's lists cleared and its map script run.
    // False (logged, nothing changed) when the archives do not hold the script.
    bool EnterPlace();

private:
    void WaitFadeIn();
    void Select();
    void AfterFadeOut();
    void WaitMenu();
    void Idle() {}

    void PauseForMenu();
    void ResumeFromMenu();

    int32_t selection_ = 0;
    int32_t menuRequested_ = 0;
    kovolib::ObjectHandle<menu::MenuObject> campMenu_;
    kovolib::ObjectHandle<ExitMenuObject> exitMenu_;
};

}  // namespace palvo::atlas
