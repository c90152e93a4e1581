/*
 * Runs the mini-game's title menu as a chain of phases: WaitFade leads to Menu or Rules, a choice
 * there starts a covering fade, and AfterFadeOut acts on the selection once the screen is covered.
 * Starting requests the stage scene, the rules entry flips the shown page and uncovers it again,
 * and quitting goes through LeaveMiniGame. The return scene lives in a static, not in the object,
 * because a new title object is set up after each visit to the stages.
 */
#include "game/skate/SkateTitleObject.h"

#include "engine/assets/ArchiveManager.h"
#include "engine/base/SystemLog.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/Buttons.h"
#include "game/data/GameFlags.h"
#include "game/data/SaveData.h"
#include "game/object/Fade.h"
#include "game/object/SceneFadeSteps.h"
#include "game/object/SimpleCameras.h"
#include "game/SceneSteps.h"
#include "game/skate/SkateState.h"
#include "game/SystemHub.h"
#include "game/widget/CursorParts.h"
#include "game/widget/WidgetDraw.h"

namespace palvo::skate {
namespace {

constexpr int32_t kSkateMusic = 10;

const kovolib::Vec2 kItemPositions[TitleObject::kEntries] = {{50.0f, -100.0f}, {50.0f, -160.0f}, {50.0f, -220.0f}};
const kovolib::Vec2 kCursorOffset(-5.0f, 12.5f);

struct TitlePictures {
    kovolib::TEX_ID title = 0, fade = 0, rule = 0;
    kovolib::MDL_ID titleQuad = kovolib::kNoModel, screenQuad = kovolib::kNoModel;
};

TitlePictures& Pictures() {
    static TitlePictures pictures;
    return pictures;
}

kovolib::SceneManager& Scenes() { return kovolib::SceneManager::Instance(); }

}  // namespace

int32_t& SkateReturnScene() {
    static int32_t scene = kSceneTitle;
    return scene;
}

// Both ways to the title screen give false, and neither saves the clear masks. Restoring comes
// first and the masks are written afterwards, so the loaded record cannot overwrite the new
// clears.
bool LeaveMiniGame(bool fullLoad) {
    kovolib::ArchiveManager::Instance().Unload(kSkateArchiveSlot);
    if (SkateReturnScene() == kSceneTitle) {
        Scenes().SetNextScene(kSceneTitle);
        return false;
    }
    SaveData& saves = SaveData::Instance();
    const bool restored = fullLoad ? saves.LoadSlot(SaveData::kSkateSlot) : saves.LoadSlotForSkate(SaveData::kSkateSlot);
    if (!restored) {
        // Nothing else would request a scene: the game would stay on this screen for good.
        kovolib::SystemLog::Instance().Printf(
            "###Error::skate::TitleObject::LeaveMiniGame save record %d cannot be restored: back to the title",
            static_cast<int>(SaveData::kSkateSlot));
        Scenes().SetNextScene(kSceneTitle);
        return false;
    }
    const SkateState& state = SkateState::Instance();
    // Each course takes two neighbouring words: course 9 fills 9 and 10, course 11 fills 11 and
    // 12, so the two do not overlap.
    GameFlags::Instance().SetEventWord(state.clearMasks[0], state.course);
    GameFlags::Instance().SetEventWord(state.clearMasks[1], state.course + 1);
    return true;
}

void TitleObject::LoadResources() {
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    TitlePictures& p = Pictures();
    p.title = textures.Load("data/skate/title.bmp");
    p.titleQuad = renderer.CreateModel2D(400.0f, 300.0f, 0.0f, 0.5859375f, 0.0f, 0.78125f);
    p.fade = textures.Load("data/system/fade.bmp");
    p.rule = textures.Load("data/skate/rule.bmp");
    p.screenQuad = renderer.CreateModel2D(400.0f, 300.0f, 0.0f, 0.75f, 0.0f, 1.0f);
    CursorParts::LoadResources();
}

// Only the cursor's resources are given back here; the title's own texture and model ids stay in
// the static picture set.
void TitleObject::ReleaseResources() { CursorParts::ReleaseResources(); }

void TitleObject::Init() {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<TitleCamera>(1);
    objects.Create<TitleCamera>(this);
    // Back from a stage the music goes on and the scene to return to stays.
    if (Scenes().GetPreviousScene() != kSceneSkate) {
        SkateReturnScene() = Scenes().GetPreviousScene();
        SystemHub::Instance().PlayBgmEx(kSkateMusic, true, 60, 60);
    }
    selection_ = 0;
    rulesShown_ = 0;
    // The object owns the cursor through a raw pointer, so a repeated Init must free the previous
    // one; deleting null does nothing on the first run.
    delete cursor_;
    cursor_ = new CursorParts();
    cursor_->SetPositions(kItemPositions, selection_, kCursorOffset);
    SetPhase(&TitleObject::WaitFade);
}

void TitleObject::OnRemove() {
    delete cursor_;
    cursor_ = nullptr;
}

void TitleObject::Update() {
    ++frame_;
    RunPhase();
    // Updated after the phase, so a selection moved in this frame already reaches the cursor. It
    // is null before Init and after OnRemove.
    if (cursor_) cursor_->Update();
}

bool TitleObject::InMenu() const { return phase_.Is(&TitleObject::Menu); }

bool TitleObject::InRules() const { return phase_.Is(&TitleObject::Rules); }

// Serves both the scene's opening fade and the uncovering after a page change; the flag tells
// which page now takes input.
void TitleObject::WaitFade() {
    if (!SceneFadeFinished(*this)) return;
    if (rulesShown_)
        SetPhase(&TitleObject::Rules);
    else
        SetPhase(&TitleObject::Menu);
}

void TitleObject::Menu() {
    SystemHub& hub = SystemHub::Instance();
    if (ButtonPressed(kButtonDecide) || ButtonPressed(kButtonStart)) {
        hub.PlaySe(kSeDecide);
        SetPhase(&TitleObject::AfterFadeOut);
        // Turning to the rules uses the short fade of 15 frames, while starting or quitting takes
        // 60.
        StartSceneFade(*this, Fade::kCover, selection_ == 1 ? kRuleFadeFrames : kStartFadeFrames);
        return;
    }
    if (ButtonPressed(kButtonCancel)) {
        hub.PlaySe(kSeCancel);
        selection_ = 1;
        cursor_->SetPositions(kItemPositions, selection_, kCursorOffset);
    } else if (ButtonPressed(kButtonEscape)) {
        // Going idle first stops the menu from reading input while the scene change is pending.
        // Escape leaves at once, without a fade, and asks for the full load, unlike the quit
        // entry.
        SetPhase(&TitleObject::Idle);
        LeaveMiniGame(true);
        return;
    }
    cursor_->MoveVertical(kEntries, &selection_);
}

// Closing the rules takes the same path as opening them: the selection is still 1, so AfterFadeOut
// flips the page back.
void TitleObject::Rules() {
    if (!ButtonPressed(kButtonDecide) && !ButtonPressed(kButtonStart)) return;
    SystemHub::Instance().PlaySe(kSeDecide);
    SetPhase(&TitleObject::AfterFadeOut);
    StartSceneFade(*this, Fade::kCover, kRuleFadeFrames);
}

void TitleObject::AfterFadeOut() {
    if (!SceneFadeFinished(*this)) return;
    switch (selection_) {
        case 0: {
            SkateState& state = SkateState::Instance();
            // Only the stage count and index are set; the course and its clear masks stay as
            // StartCourse left them.
            state.stageCount = 10;
            state.stageIndex = 0;
            Scenes().SetNextScene(kSceneSkate);
            SetPhase(&TitleObject::Idle);
            break;
        }
        case 1:
            // The page changes while the screen is covered, so the swap itself is not seen.
            rulesShown_ = rulesShown_ ? 0 : 1;
            StartSceneFade(*this, Fade::kUncover, kRuleFadeFrames);
            SetPhase(&TitleObject::WaitFade);
            break;
        default:
            // Idle keeps this phase from running again and leaving the mini-game a second time.
            SetPhase(&TitleObject::Idle);
            LeaveMiniGame(false);
            break;
    }
}

void TitleObject::Draw() {
    const TitlePictures& p = Pictures();
    const kovolib::Vec3 centre(0.0f, 0.0f, 0.0f);
    if (rulesShown_) {
        DrawWidgetQuad(p.rule, p.screenQuad, centre);
        return;
    }
    // The backdrop has to be drawn first, since the title picture and the cursor are laid over it.
    DrawWidgetQuad(p.fade, p.screenQuad, centre);
    DrawWidgetQuad(p.title, p.titleQuad, centre);
    if (cursor_) cursor_->Draw();
}

}  // namespace palvo::skate
