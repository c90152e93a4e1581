#pragma once
// The stage controller and root of the skating scene (scene 8): reads the stage of the course's current stage
// index, builds one tile per cell and the skater, runs the play, ranks the result against the stage's step
// limits, hands out the stage's prize on a first rank-0 clear and picks the next scene: the same stage again
// (cancel, or rank 2), the next stage, or the skating title (escape or start, after the last stage, or when the
// stage cannot be read).
#include <cstdint>
#include <map>
#include <string>

#include "engine/render/RenderManager.h"
#include "engine/scene/Object.h"
#include "game/object/PhaseObjectBase.h"
#include "game/skate/SkateTiles.h"

namespace palvo {
class NumberFontParts;
struct SkateStage;
}  // namespace palvo

namespace palvo::skate {

class Player;

// The archive path of a stage: course 9 "data/skate/stage/stage01.stg" to "stage10.stg", any other course
// "stage11.stg" to "stage20.stg". Empty for a stage index outside 0..9.
std::string SkateStagePath(int32_t course, int32_t stageIndex);

class SkateObject final : public PhaseObjectBase {
public:
    static constexpr int32_t kNoticeFrames = 120;
    static constexpr int32_t kResultWait = 15;

    static void LoadResources();
    static void ReleaseResources();

    // Displays, the background, the skater, the stage (LoadStage on the course's current stage), the camera.
    void Init() override;
    void OnRemove() override;
    void Update() override;
    void Draw() override;

    // Builds the grid from a stage file and places the skater. False (logged, nothing built) when the bytes do
    // not hold a valid stage.
    bool LoadStage(const uint8_t* bytes, size_t size);
    // Builds the grid from a stage already read; the pools are reserved with the stage's sizes.
    void BuildStage(const SkateStage& stage);
    // The tile under the cell; null when there is none.
    TileBase* FindTile(const GridCell& cell) const;
    void GetGridSize(int32_t* width, int32_t* height) const {
        *width = width_;
        *height = height_;
    }

    int32_t GetRank() const { return rank_; }
    int32_t GetPrize() const { return prize_; }
    Player* GetSkater() const;
    bool IsPlaying() const;
    bool IsShowingResult() const;
    size_t GetTileCount() const { return tiles_.size(); }

private:
    void WaitFadeIn();
    void Play();
    void Result();
    void AfterFadeOut();
    void Idle() {}

    // The stage could not be used: back to the skating title.
    void Abandon(const char* reason);
    // The goal was reached: rank, clear marks, prize; the result panel.
    void Finish();

    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t rank_ = 2;
    int32_t prize_ = -1;
    NumberFontParts* stageNumber_ = nullptr;
    NumberFontParts* limitNumber_ = nullptr;
    NumberFontParts* stepNumber_ = nullptr;
    NumberFontParts* resultNumber_ = nullptr;
    kovolib::ObjectHandle<Player> skater_;
    std::map<GridCell, kovolib::ObjectHandle<TileBase>> tiles_;
};

}  // namespace palvo::skate
