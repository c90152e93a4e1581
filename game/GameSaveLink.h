#pragma once
// The game's side of saving and loading: what SaveData reaches of the running game through its SaveLink. Play
// time and music go to the SystemHub, scenes to the scene manager, the freeze to the object manager and the
// particle-effect player, the field's lists to NpcList and EnemyArrangement, the map script to the event
// script state, the place archive to the archive manager.
#include "game/data/SaveLink.h"

namespace palvo {

class GameSaveLink final : public SaveLink {
public:
    double GetPlayTime() const override;
    void SetPlayTime(double seconds) override;
    // The world map (scene 3) and the field (scene 4); any other scene is kOther.
    Scene GetScene() const override;
    void RequestScene(Scene scene) override;
    // Group bit 0x10 on the objects with update keys 50..5000 and on the effects of groups 200..400000.
    void FreezeScene() override;
    void RegisterPortraits(const std::vector<CHARA_ID>& members) override;
    void ClearPlaceLists() override;
    // A script that does not load is reported as "MapData Lua Error::" and the load error.
    void RunMapScript(const std::string& path) override;
    void ResetBgm() override;
    // Archive slot 10.
    void UnloadPlaceArchive() override;
};

// Hands the game's link to SaveData (start-up).
void InstallGameSaveLink();

}  // namespace palvo
