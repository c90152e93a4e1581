#pragma once
// The foreground layer of a place: the scenery standing in front of the characters (front halves of corridors,
// logs, pools, mist banks) and the walls of the map's second list, drawn after the characters and the particle
// effects, then the field's area-name caption. Created by its field (the owner) in StartPlace; StartFront of
// the place's foreground class fills its model lists.
#include <cstdint>
#include <vector>

#include "engine/scene/Object.h"
#include "game/action/FieldBase.h"
#include "game/data/MapRecords.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::action {

class FieldFrontBase : public kovolib::Object {
public:
    static constexpr float kFrontWallScale = 12.0f;

    FieldFrontBase() : Object(kKindField, kUpdateKeyField, kDrawKeyFieldFront) {}

    // Background scale 10, no walls, the owner as its field, StartFront.
    void Init() override;
    // Nothing: the field hands on the walls the script removes (RemoveWalls).
    void Update() override {}
    void DrawShadow() override;
    // The front model of the area's background type and the front walls (at scale 12), the bloom composed,
    // the field's caption.
    void Draw() override;
    virtual void StartFront() {}

    // The current area's walls of the map's second list.
    void EnterArea();
    // The first wall of each id leaves the list.
    void RemoveWalls(const std::vector<int32_t>& ids);

    float GetBackgroundScale() const { return backgroundScale_; }
    const std::vector<kovolib::MDL_ID>& frontModels() const { return frontModels_; }
    const std::vector<WallModel>& wallModels() const { return wallModels_; }
    const std::vector<WallRecord>& walls() const { return walls_; }

protected:
    float backgroundScale_ = 10.0f;
    std::vector<kovolib::MDL_ID> frontModels_;
    std::vector<WallModel> wallModels_;

private:
    FieldBase* Field() const { return field_.Get(); }

    kovolib::ObjectHandle<FieldBase> field_;
    std::vector<WallRecord> walls_;
};

}  // namespace palvo::action
