#pragma once
// What saving and loading reach of the running game beyond the game records: the play time, the scene, the
// frozen scene objects, the portraits, the field's lists of characters, the event script state, the music and
// the place archive. The game installs its link at start-up (SaveData::SetLink); the game records themselves
// (party, player state, flags, inventory, map data, field state) are reached directly.
#include <string>
#include <vector>

#include "game/data/CharaId.h"

namespace palvo {

class SaveLink {
public:
    enum class Scene { kOther, kWorldMap, kField };

    virtual ~SaveLink() = default;

    // Play time in seconds.
    virtual double GetPlayTime() const = 0;
    virtual void SetPlayTime(double seconds) = 0;
    // The scene running now, and a request for the next one.
    virtual Scene GetScene() const = 0;
    virtual void RequestScene(Scene scene) = 0;
    // Stops the running scene's objects and particle effects where they stand until the scene ends; the objects
    // take no part in collisions meanwhile.
    virtual void FreezeScene() = 0;
    // Forgets the registered portraits and registers one per member, in order.
    virtual void RegisterPortraits(const std::vector<CHARA_ID>& members) = 0;
    // Empties the place's enemy placements and non-player characters.
    virtual void ClearPlaceLists() = 0;
    // Takes the map script (an archive entry) and runs it in the event script state; a script that does not
    // load is reported.
    virtual void RunMapScript(const std::string& path) = 0;
    // Forgets the paused and current music.
    virtual void ResetBgm() = 0;
    // Unloads the place archive.
    virtual void UnloadPlaceArchive() = 0;
};

// The link before the game installs its own: play time 0, no scene, and every request does nothing.
class NullSaveLink final : public SaveLink {
public:
    double GetPlayTime() const override { return 0.0; }
    void SetPlayTime(double) override {}
    Scene GetScene() const override { return Scene::kOther; }
    void RequestScene(Scene) override {}
    void FreezeScene() override {}
    void RegisterPortraits(const std::vector<CHARA_ID>&) override {}
    void ClearPlaceLists() override {}
    void RunMapScript(const std::string&) override {}
    void ResetBgm() override {}
    void UnloadPlaceArchive() override {}
};

}  // namespace palvo
