#pragma once
// The field of a place: the scenery of the current area (sky, distant view, background, wall and floor models),
// its walls, one-way floors and area-change zones with their collisions, the lighting, fog, bloom and shadow
// light from the place's background-environment file, and the area-name caption with its spinning emblem. The
// nine place classes (PlaceFields.h) derive from it and fill its model lists in StartPlace.
//
// Listed for collisions (key 10000, testing nothing itself): the player, the field enemies and the shots ask
// its HitTest. One field per field scene, main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/Object.h"
#include "engine/text/FontData.h"
#include "game/data/BgEnvFile.h"
#include "game/data/MapRecords.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::action {

class FieldFrontBase;

// A model a wall record names by its model and texture index, with the scale its walls are drawn at.
struct WallModel {
    kovolib::MDL_ID model = kovolib::kNoModel;
    kovolib::TEX_ID texture = kovolib::kEmptyTexture;
    float scale = 10.0f;
};

// The place and area a zone's target asks for: (place + 1) x 1000 + area for another place, the area alone for
// this one (place -1). The map data takes only targets the field can act on (MapData::AddAreaChange).
struct ZoneTarget {
    int32_t place;
    int32_t area;
};
constexpr ZoneTarget SplitZoneTarget(int32_t target) { return {target / 1000 - 1, target % 1000}; }

class FieldBase : public kovolib::Object {
public:
    static constexpr int32_t kNameCaptionFrames = 390;
    static constexpr int32_t kNameCaptionSlide = 90;

    FieldBase() : Object(kKindField, kUpdateKeyField, kDrawKeyField) {}
    ~FieldBase() override = default;

    // The emblem, the caption font and the two skies, shared by every place; run by each place's load and
    // release hooks.
    static void LoadShared();
    static void ReleaseShared();

    // Empty lists, the default shadow values, listed for collisions, the environment file read (the built-in
    // values when it is missing or damaged), StartPlace, the camera's clip planes, the renderer's lighting and
    // the shadow light placed.
    void Init() override;
    // The lighting again, UpdatePlace, the shadow light following the camera in steps, the walls and zones the
    // script removed, the caption's clock.
    void Update() override;
    // Sky, distant view and background (fogged, receiving shadows).
    void PreDraw() override;
    void DrawShadow() override;
    // Walls and floors; the area caption when the place has no front.
    void Draw() override;
    // The player: walls, floors, shadow depth and zones (true while in a zone). A field enemy: pushed out of
    // the solid walls (false). A shot: true when it touches a solid wall. Anything else: false.
    bool HitTest(kovolib::Object* other) override;
    // The area caption's emblem turns with every drawn frame, frozen or not.
    bool IsAnimatedByDraw() const override { return nameCaptionTimer_ > 0; }

    // An area is entered: the current area's walls and zones copied from the map, its objects spawned, the sky effect, the caption text, the
    // place's and the front's area hooks. fresh is false only when coming back from a battle.
    void EnterArea(bool fresh);
    // The area caption from the start: 390 frames at (240, 260).
    void ResetNameCaption();
    // Reads the background-environment file over the built-in values. False when it is missing; a file that is
    // too short or damaged is logged and leaves every built-in value.
    bool LoadEnvFile(const std::string& name);

    // The place's hooks.
    virtual void StartPlace() {}
    virtual void UpdatePlace() {}
    virtual void EnterPlaceArea(bool fresh) { (void)fresh; }

    // Draws the area-name caption while its clock runs (the front calls it after the foreground).
    void DrawNameCaption();

    FieldFrontBase* GetFront() const;
    const BgEnvRecord& GetEnvironment() const { return env_; }
    float GetBackgroundScale() const { return backgroundScale_; }
    const std::vector<WallRecord>& walls() const { return walls_; }
    const std::vector<AreaChangeRecord>& zones() const { return zones_; }
    const std::vector<kovolib::MDL_ID>& backgroundModels() const { return backgroundModels_; }
    const std::vector<kovolib::MDL_ID>& distantModels() const { return distantModels_; }
    const std::vector<WallModel>& wallModels() const { return wallModels_; }
    int32_t nameCaptionTimer() const { return nameCaptionTimer_; }
    const kovolib::Vec3& nameCaptionPosition() const { return nameCaptionPosition_; }
    float shadowRecentre() const { return shadowRecentre_; }
    float shadowScale() const { return shadowScale_; }
    float shadowDepthOffset() const { return shadowDepthOffset_; }

    // The model of a list at a type from a script: none for a negative type, one beyond the list or an empty
    // entry.
    static kovolib::MDL_ID ModelAt(const std::vector<kovolib::MDL_ID>& list, int32_t type);
    // The entry at a wall's index; null beyond the list.
    static const WallModel* WallModelAt(const std::vector<WallModel>& list, int32_t index);
    // Every wall of the two kinds: the mesh kind's entry model as a mesh, the flat kind's with the texture of the
    // entry at its texture index, scaled by scale (or, below 0, by its entry's scale), turned and moved to the
    // wall; drawn receiving shadows, or into the shadow map.
    static void DrawWalls(const std::vector<WallRecord>& walls, const std::vector<WallModel>& models, int32_t meshKind,
                          int32_t flatKind, float scale, bool intoShadowMap);
    // Removes from the list the first record of each id.
    template <class Record>
    static void RemoveIds(const std::vector<int32_t>& ids, std::vector<Record>* list) {
        for (const int32_t id : ids) {
            for (auto it = list->begin(); it != list->end(); ++it) {
                if (it->id == id) {
                    list->erase(it);
                    break;
                }
            }
        }
    }

protected:
    void SetFront(FieldFrontBase* front);
    // Places the shadow light for the camera's position: always (Init) or only when the camera has moved far
    // enough from the light's last place (Update).
    void PlaceShadowLight(bool always);
    void ApplyLighting();
    // The world of a wall: scale, turn about the vertical axis, move to its position.
    static kovolib::Matrix WallWorld(const WallRecord& wall, float scale);

    std::vector<kovolib::MDL_ID> backgroundModels_;
    std::vector<kovolib::MDL_ID> distantModels_;
    std::vector<WallModel> wallModels_;
    float shadowRecentre_ = 80000.0f;  // a squared distance
    float shadowScale_ = 1.5f;
    float shadowDepthOffset_ = 500.0f;
    float backgroundScale_ = 10.0f;

private:
    void HitPlayer(kovolib::Object* other, bool* inZone);
    void HitBody(kovolib::Object* other);
    bool HitShot(const kovolib::Object* other) const;
    // The walls and zones the script removed from the current area since the last frame, taken from the map
    // (this field is the one that empties its lists); the walls also leave the front.
    void ApplyRemovals();

    kovolib::ObjectHandle<kovolib::Object> front_;
    BgEnvRecord env_;
    bool zoneCaptionShown_ = false;
    float emblemAngle_ = 0.0f;
    int32_t nameCaptionTimer_ = 0;
    kovolib::Vec3 nameCaptionPosition_;
    std::vector<WallRecord> walls_;
    std::vector<AreaChangeRecord> zones_;
};

}  // namespace palvo::action
