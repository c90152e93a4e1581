#pragma once
// The battle stages and the three front layers, one small class each (each has its pool of one), all drawn
// from one table of their meshes, transforms and fog (BattleStages.cpp):
//   map 0 BattleOstwen (front BattleOstwenFront)   map 1 BattleVillage   map 3 BattleForest (BattleForestFront)
//   map 4 BattleMistlake                            map 5 BattleBamboo (BattleBambooFront)
//   map 6 BattleDravel                              map 7 BattleSunfarm   map 8 BattleQuendal
// The lake and the ruins have stages of their own too, although the other places' set leaves them out: their
// battles (field enemies and bosses) would otherwise be fought in front of nothing, and without the floor and
// walls a stage gives the enemies.
// A stage's load hook loads its meshes as models, reserves its front's pool and loads the darkening's picture;
// its release hook deletes the meshes. A front draws its mesh over the units and the particle effects, then
// clears the depth buffer; it is hidden (group bit 8) while the background is fully dark.
#include <cstdint>

#include "engine/scene/Object.h"
#include "game/battle/BattleField.h"
#include "game/object/GameObjectKeys.h"

namespace palvo::battle {

// The rows of the table, by stage.
enum StageRow : int32_t { kStageOstwen, kStageVillage, kStageForest, kStageBamboo, kStageSunfarm, kStageQuendal,
                          kStageMistlake, kStageDravel, kStageCount };

// A stage drawn from its row of the table.
class BattleStage : public BattleField {
public:
    StageRow GetRow() const { return row_; }

protected:
    explicit BattleStage(StageRow row) : row_(row) {}
    // The row's meshes and models (the load hook); their deletion (the release hook).
    static void LoadStage(StageRow row);
    static void ReleaseStage(StageRow row);
    // Creates the front of class F with the stage as owner and keeps it.
    template <class F>
    void MakeFront();
    // The meshes under the camera's view with the row's transform, the fog around the meshes that take it.
    void DrawScenery() override;

private:
    StageRow row_;
};

// A front layer drawn from its stage's row.
class StageFront : public kovolib::Object {
public:
    void Init() override {}
    void Update() override {}
    // Depth test on, the mesh under the camera's view (no fog), depth test off, the bloom composed, the depth
    // buffer cleared.
    void Draw() override;

protected:
    explicit StageFront(StageRow row) : Object(kKindField, kUpdateKeyField, kDrawKeyFieldFront), row_(row) {}
    static void LoadFront(StageRow row);
    static void ReleaseFront(StageRow row);

private:
    StageRow row_;
};

class BattleOstwenFront final : public StageFront {
public:
    BattleOstwenFront() : StageFront(kStageOstwen) {}
    static void LoadResources() { LoadFront(kStageOstwen); }
    static void ReleaseResources() { ReleaseFront(kStageOstwen); }
};

class BattleForestFront final : public StageFront {
public:
    BattleForestFront() : StageFront(kStageForest) {}
    static void LoadResources() { LoadFront(kStageForest); }
    static void ReleaseResources() { ReleaseFront(kStageForest); }
};

class BattleBambooFront final : public StageFront {
public:
    BattleBambooFront() : StageFront(kStageBamboo) {}
    static void LoadResources() { LoadFront(kStageBamboo); }
    static void ReleaseResources() { ReleaseFront(kStageBamboo); }
};

class BattleOstwen final : public BattleStage {
public:
    BattleOstwen() : BattleStage(kStageOstwen) {}
    static void LoadResources();
    static void ReleaseResources() { ReleaseStage(kStageOstwen); }
    void CreateFront() override;
};

class BattleVillage final : public BattleStage {
public:
    BattleVillage() : BattleStage(kStageVillage) {}
    static void LoadResources() { LoadStage(kStageVillage); }
    static void ReleaseResources() { ReleaseStage(kStageVillage); }
    void CreateFront() override {}
};

class BattleForest final : public BattleStage {
public:
    BattleForest() : BattleStage(kStageForest) {}
    static void LoadResources();
    static void ReleaseResources() { ReleaseStage(kStageForest); }
    void CreateFront() override;
};

class BattleBamboo final : public BattleStage {
public:
    BattleBamboo() : BattleStage(kStageBamboo) {}
    static void LoadResources();
    static void ReleaseResources() { ReleaseStage(kStageBamboo); }
    void CreateFront() override;
};

class BattleSunfarm final : public BattleStage {
public:
    BattleSunfarm() : BattleStage(kStageSunfarm) {}
    static void LoadResources() { LoadStage(kStageSunfarm); }
    static void ReleaseResources() { ReleaseStage(kStageSunfarm); }
    void CreateFront() override {}
};

class BattleQuendal final : public BattleStage {
public:
    BattleQuendal() : BattleStage(kStageQuendal) {}
    static void LoadResources() { LoadStage(kStageQuendal); }
    static void ReleaseResources() { ReleaseStage(kStageQuendal); }
    void CreateFront() override {}
};

class BattleMistlake final : public BattleStage {
public:
    BattleMistlake() : BattleStage(kStageMistlake) {}
    static void LoadResources() { LoadStage(kStageMistlake); }
    static void ReleaseResources() { ReleaseStage(kStageMistlake); }
    void CreateFront() override {}
};

class BattleDravel final : public BattleStage {
public:
    BattleDravel() : BattleStage(kStageDravel) {}
    static void LoadResources() { LoadStage(kStageDravel); }
    static void ReleaseResources() { ReleaseStage(kStageDravel); }
    void CreateFront() override {}
};

}  // namespace palvo::battle
