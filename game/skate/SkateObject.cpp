/*
 * Runs one skating stage from its file to the next scene request. Init makes the number displays
 * and the skater, builds the tiles from the stage file and adds the camera; after that Update runs
 * one phase a frame, from WaitFadeIn through Play and Result to AfterFadeOut and Idle. SkateState
 * carries what is shared: the course and stage index that choose the file, the step count and rank
 * limits, and the owner pointer by which the camera finds this object. Replaying a stage or going
 * on to another is done by requesting the scene again, not by rebuilding the tiles here.
 */
#include "game/skate/SkateObject.h"

#include <cstdio>
#include <string>

#include "engine/assets/ArchiveManager.h"
#include "engine/base/SystemLog.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/Buttons.h"
#include "game/data/Inventory.h"
#include "game/data/ItemBase.h"
#include "game/data/ItemDatabase.h"
#include "game/data/SkateStageFile.h"
#include "game/object/Fade.h"
#include "game/object/SceneFadeSteps.h"
#include "game/skate/SkateCamera.h"
#include "game/skate/SkateField.h"
#include "game/skate/SkatePlayer.h"
#include "game/skate/SkateState.h"
#include "game/SystemHub.h"
#include "game/widget/InstantMessage.h"
#include "game/widget/NumberFontParts.h"
#include "game/widget/SelectMessage.h"
#include "game/widget/WidgetDraw.h"
#include "platform/Cp932.h"

namespace palvo::skate {
namespace {

struct StagePictures {
    kovolib::TEX_ID ui = 0, result = 0, mess = 0;
    kovolib::MDL_ID uiQuad = kovolib::kNoModel, resultQuad = kovolib::kNoModel;
    kovolib::MDL_ID rankQuads[3] = {kovolib::kNoModel, kovolib::kNoModel, kovolib::kNoModel};
};

StagePictures& Pictures() {
    static StagePictures pictures;
    return pictures;
}

kovolib::ObjectManager& Objects() { return kovolib::ObjectManager::Instance(); }

void RequestScene(int32_t id) { kovolib::SceneManager::Instance().SetNextScene(id); }

NumberFontParts* NewDisplay(float x, float y) {
    auto* display = new NumberFontParts();
    display->SetPosition(x, y, 0.0f);
    return display;
}

template <class T>
void ReservePool(int32_t size) {
    // A stage that has none of a kind gives 0 and reserves no pool for it.
    if (size > 0) Objects().Reserve<T>(static_cast<uint32_t>(size));
}

template <class T>
T* CreateTile(SkateObject* owner) {
    return Objects().Create<T>(owner);
}

}  // namespace

// Course 9 uses files 01 to 10 and every other course 11 to 20: index 0 of course 9 is
// stage01.stg, index 9 of another course is stage20.stg. An index outside 0 to 9 gives an empty
// path, which Init treats as a missing stage.
std::string SkateStagePath(int32_t course, int32_t stageIndex) {
    if (stageIndex < 0 || stageIndex > 9) return "";
    char path[64];
    std::snprintf(path, sizeof(path), "data/skate/stage/stage%02d.stg", (course == 9 ? 1 : 11) + stageIndex);
    return path;
}

void SkateObject::LoadResources() {
    Objects().Reserve<InstantMessage>(2);
    Objects().Reserve<SelectMessage>(1);
    NumberFontParts::LoadResources();
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    StagePictures& p = Pictures();
    p.ui = textures.Load("data/skate/skate_ui.bmp");
    p.uiQuad = renderer.CreateModel2D(128.0f, 512.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    p.result = textures.Load("data/skate/result.bmp");
    p.resultQuad = renderer.CreateModel2D(256.0f, 256.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    p.mess = textures.Load("data/skate/mess.bmp");
    // Rank 0, 1 and 2 in that order, the bands from the middle of the sheet upwards.
    p.rankQuads[0] = renderer.CreateModel2D(256.0f, 64.0f, 0.5f, 0.75f, 0.0f, 1.0f);
    p.rankQuads[1] = renderer.CreateModel2D(256.0f, 64.0f, 0.25f, 0.5f, 0.0f, 1.0f);
    p.rankQuads[2] = renderer.CreateModel2D(256.0f, 64.0f, 0.0f, 0.25f, 0.0f, 1.0f);
}

void SkateObject::ReleaseResources() { NumberFontParts::ReleaseResources(); }

// The order matters: the displays must exist before the first Update writes to them, the owner
// must be set before the camera looks for it, and the skater must exist before the stage is read,
// because the start cell places it.
void SkateObject::Init() {
    frame_ = 0;
    stageNumber_ = NewDisplay(380.0f, 240.0f);
    limitNumber_ = NewDisplay(300.0f, 90.0f);
    stepNumber_ = NewDisplay(300.0f, 180.0f);
    resultNumber_ = NewDisplay(120.0f, 10.0f);
    SkateState& state = SkateState::Instance();
    state.owner = this;
    Objects().Reserve<SkateField>(1);
    Objects().Create<SkateField>(this);
    Objects().Reserve<Player>(1);
    skater_ = Objects().Create<Player>(this);
    rank_ = 2;
    prize_ = -1;
    width_ = height_ = 0;
    tiles_.clear();
    // Set before the stage is loaded, so that the Idle phase chosen by Abandon on a failed load is
    // not overwritten.
    SetPhase(&SkateObject::WaitFadeIn);

    const std::string path = SkateStagePath(state.course, state.stageIndex);
    int32_t size = 0;
    const uint8_t* bytes = path.empty() ? nullptr : kovolib::ArchiveManager::Instance().GetFile(path, &size);
    if (!bytes) {
        kovolib::SystemLog::Instance().Printf("###Error::SkateObject::Init no stage %d of course %d (%s)",
                                              static_cast<int>(state.stageIndex), static_cast<int>(state.course),
                                              path.c_str());
        Abandon("no stage");
    } else if (!LoadStage(bytes, static_cast<size_t>(size))) {
        Abandon("a bad stage");
    }
    state.steps = 0;
    Objects().Reserve<SkateCamera>(1);
    state.camera = Objects().Create<SkateCamera>(this);
}

// The displays are plain owned pointers and have to be deleted here; setting them to null makes a
// second pass harmless. Clearing the map drops the stage's references to its tiles.
void SkateObject::OnRemove() {
    tiles_.clear();
    for (NumberFontParts** display : {&stageNumber_, &limitNumber_, &stepNumber_, &resultNumber_}) {
        delete *display;
        *display = nullptr;
    }
}

// A file the reader rejects is logged and returns false before BuildStage is reached, so no size,
// limit or tile is taken from it; Init then abandons the stage.
bool SkateObject::LoadStage(const uint8_t* bytes, size_t size) {
    SkateStage stage;
    std::string error;
    if (!ReadSkateStage(bytes, size, &stage, &error)) {
        kovolib::SystemLog::Instance().Printf("###Error::SkateObject::LoadStage %s", error.c_str());
        return false;
    }
    BuildStage(stage);
    return true;
}

void SkateObject::BuildStage(const SkateStage& stage) {
    width_ = stage.width;
    height_ = stage.height;
    SkateState& state = SkateState::Instance();
    state.rankALimit = stage.rankALimit;
    state.rankBLimit = stage.rankBLimit;
    prize_ = stage.prizeItem;
    // This is the point the camera follows. A grid 10 wide and 8 high gives x = 320 + 60 = 380 and
    // y = -256 + 25 = -231.
    position_.Set(static_cast<float>(width_) * 32.0f + 60.0f, -static_cast<float>(height_) * 32.0f + 25.0f, 0.0f);

    ReservePool<Tile>(stage.poolSizes[skate_kind::kIce]);
    ReservePool<Wall>(stage.poolSizes[skate_kind::kWall]);
    ReservePool<Land>(stage.poolSizes[skate_kind::kLand]);
    ReservePool<Start>(stage.poolSizes[skate_kind::kStart]);
    ReservePool<Goal>(stage.poolSizes[skate_kind::kGoal]);
    ReservePool<CrackTile>(stage.poolSizes[skate_kind::kCrack]);
    ReservePool<SnowWall>(stage.poolSizes[skate_kind::kSnowWall]);

    for (int32_t row = 0; row < height_; ++row) {
        for (int32_t column = 0; column < width_; ++column) {
            const SkateStageCell& record = stage.At(column, row);
            TileBase* tile = nullptr;
            switch (record.kind) {
                case skate_kind::kIce: tile = CreateTile<Tile>(this); break;
                case skate_kind::kWall: tile = CreateTile<Wall>(this); break;
                case skate_kind::kLand: tile = CreateTile<Land>(this); break;
                case skate_kind::kStart:
                    tile = CreateTile<Start>(this);
                    // The skater stands where the record stands in the file.
                    if (Player* skater = skater_.Get()) skater->SetCell(column, row);
                    break;
                case skate_kind::kGoal: tile = CreateTile<Goal>(this); break;
                case skate_kind::kCrack:
                    if (auto* crack = CreateTile<CrackTile>(this)) {
                        crack->SetDurability(record.param);
                        tile = crack;
                    }
                    break;
                case skate_kind::kSnowWall:
                    if (auto* snow = CreateTile<SnowWall>(this)) {
                        snow->SetDurability(record.param);
                        tile = snow;
                    }
                    break;
                default: break;  // the reader lets no other kind through
            }
            // A full object table leaves the cell empty, and an empty cell blocks like a wall.
            if (!tile) continue;
            // The cell has to be set first, since the tile's own cell is the key FindTile looks it
            // up by. A second tile on the same cell would replace the first in the map.
            tile->SetCell(record.column, record.row);
            tiles_[tile->GetCell()] = tile;
        }
    }
}

// Null has two causes: no tile was entered for the cell, or the handle kept for it no longer leads
// to one. Callers must check for it.
TileBase* SkateObject::FindTile(const GridCell& cell) const {
    const auto found = tiles_.find(cell);
    return found == tiles_.end() ? nullptr : found->second.Get();
}

Player* SkateObject::GetSkater() const { return skater_.Get(); }

bool SkateObject::IsPlaying() const { return phase_.Is(&SkateObject::Play); }

bool SkateObject::IsShowingResult() const { return phase_.Is(&SkateObject::Result); }

// Idle keeps the fade-in and play phases from running while the scene change is pending. Init
// still goes on to create the camera afterwards.
void SkateObject::Abandon(const char* reason) {
    kovolib::SystemLog::Instance().Printf("###Error::SkateObject::Init %s: back to the skating title", reason);
    RequestScene(kSceneSkateTitle);
    SetPhase(&SkateObject::Idle);
}

void SkateObject::Update() {
    ++frame_;
    RunPhase();
    // Read after the phase has run, so the numbers show what it changed in the same frame. The
    // stage index counts from 0 and is shown from 1.
    const SkateState& state = SkateState::Instance();
    stageNumber_->SetNumber(state.stageIndex + 1, 26.0f, 0, NumberFontParts::kAlignRight);
    limitNumber_->SetNumber(state.rankBLimit, 32.0f, 0, NumberFontParts::kAlignRight);
    stepNumber_->SetNumber(state.steps, 32.0f, 0, NumberFontParts::kAlignRight);
    resultNumber_->SetNumber(state.steps, 50.0f, 0, NumberFontParts::kAlignRight);
}

void SkateObject::WaitFadeIn() {
    // The skater takes no input from here until the fade is over, so the stage cannot be played
    // while still covered.
    if (!SceneFadeFinished(*this)) return;
    if (Player* skater = skater_.Get()) skater->EnableInput();
    SetPhase(&SkateObject::Play);
}

// The first match wins: leaving for the title comes before restarting, and both come before the
// finish check. A cancel pressed in the frame the skater finishes therefore restarts the stage and
// records no result.
void SkateObject::Play() {
    if (ButtonPressed(kButtonEscape) || ButtonPressed(kButtonStart)) {
        RequestScene(kSceneSkateTitle);
        SystemHub::Instance().PlaySe(kSeCancel);
    } else if (ButtonPressed(kButtonCancel)) {
        RequestScene(kSceneSkate);
        SystemHub::Instance().PlaySe(kSeCancel);
    } else if (const Player* skater = skater_.Get(); skater && skater->IsFinished()) {
        Finish();
    }
}

void SkateObject::Finish() {
    SkateState& state = SkateState::Instance();
    rank_ = state.Rank();
    // The prize is handled only when MarkCleared returns true, and given only for rank 0. A prize_
    // of -1 stands for no prize.
    if (state.MarkCleared(rank_, state.stageIndex)) {
        if (rank_ != 0 || prize_ < 0) {
            prize_ = -1;
        } else if (const ItemBase* item = ItemDatabase::Instance().Find(prize_)) {
            // The result only picks the wording of the notice; prize_ keeps its id even when the
            // item could not be added.
            const bool added = Inventory::Instance().Add(prize_, 1, 1);
            const std::string text =
                std::string(item->GetName()) + platform::Cp932(added ? "を入手" : "はこれ以上持ちきれない");
            if (InstantMessage* notice = SystemHub::Instance().SetNotice(text)) notice->SetDisplayFrames(kNoticeFrames);
        } else {
            kovolib::SystemLog::Instance().Printf("###Error::SkateObject::Finish prize item %d is in no item table",
                                                  static_cast<int>(prize_));
            prize_ = -1;
        }
    }
    SetPhase(&SkateObject::Result);
}

void SkateObject::Result() {
    if (frame_ <= kResultWait) return;
    if (!ButtonPressed(kButtonDecide) && !ButtonPressed(kButtonStart)) return;
    // Rank 2, which repeats the stage, gets the shorter fade of 30; ranks 0 and 1 get 60.
    StartSceneFade(*this, Fade::kCover, rank_ == 2 ? 30 : 60);
    SystemHub::Instance().SetNotice("");
    SetPhase(&SkateObject::AfterFadeOut);
}

void SkateObject::AfterFadeOut() {
    if (!SceneFadeFinished(*this)) return;
    SkateState& state = SkateState::Instance();
    // Rank 2 is tested first, so NextStage is not called and the same index is loaded again. For
    // the other ranks a true NextStage loads the skating scene, and false returns to the title
    // with the index back at 0.
    if (rank_ == 2) {
        RequestScene(kSceneSkate);
    } else if (state.NextStage()) {
        RequestScene(kSceneSkate);
    } else {
        RequestScene(kSceneSkateTitle);
        state.stageIndex = 0;
    }
    SetPhase(&SkateObject::Idle);
}

void SkateObject::Draw() {
    const StagePictures& p = Pictures();
    DrawWidgetQuad(p.ui, p.uiQuad, kovolib::Vec3(355.0f, -212.0f, 0.0f));
    stageNumber_->Draw();
    stepNumber_->Draw();
    limitNumber_->Draw();
    if (!IsShowingResult()) return;
    DrawWidgetQuad(p.result, p.resultQuad, kovolib::Vec3(0.0f, -70.0f, 0.0f));
    // The range check guards the index into the three rank quads.
    if (rank_ >= 0 && rank_ <= 2) DrawWidgetQuad(p.mess, p.rankQuads[rank_], kovolib::Vec3(0.0f, -60.0f, 0.0f));
    resultNumber_->Draw();
}

}  // namespace palvo::skate
