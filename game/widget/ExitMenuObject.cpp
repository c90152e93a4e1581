/*
 * Runs a three-entry pause menu over the scene it freezes. LoadResources fills a static set of
 * shade and text ids that Init, Draw and any later menu share, so it has to come before Init. Init
 * pauses the scene and OnRemove resumes it, whichever way the menu goes. Update either kills the
 * menu or requests another scene and leaves the menu standing until it is removed.
 */
#include "game/widget/ExitMenuObject.h"

#include "engine/assets/ArchiveManager.h"
#include "engine/scene/ObjectConstants.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/FontManager.h"
#include "game/Buttons.h"
#include "game/SceneSteps.h"
#include "game/SystemHub.h"
#include "game/widget/CursorParts.h"
#include "game/widget/MenuOverlay.h"
#include "platform/Cp932.h"

namespace palvo {
namespace {

// Indexed by Entry. The same points place the texts and are handed to the cursor, so moving an
// entry here moves both.
const kovolib::Vec2 kEntryPoints[ExitMenuObject::kEntryCount] = {
    {-25.0f, -50.0f}, {-62.5f, -100.0f}, {-25.0f, -150.0f}};
// The order must match Entry, because Update's switch acts on the index the cursor stands on.
constexpr const char* kEntryTexts[ExitMenuObject::kEntryCount] = {"戻る", "タイトルへ", "終了"};
constexpr int32_t kTextHeight = 50;
// Light text with a shadow: it stands over the shaded scene.
constexpr uint32_t kTextColor = 0xFFFFFFFFu;

struct ExitResources {
    ScreenShade shade;
    kovolib::FONT_ID texts[ExitMenuObject::kEntryCount] = {};
};

ExitResources& Resources() {
    static ExitResources resources;
    return resources;
}

SystemHub& Hub() { return SystemHub::Instance(); }

}  // namespace

void ExitMenuObject::LoadResources() {
    ExitResources& r = Resources();
    r.shade.Load();
    for (kovolib::FONT_ID& font : r.texts) font = kovolib::FontManager::Instance().Create();
    CursorParts::LoadResources();
}

void ExitMenuObject::ReleaseResources() { CursorParts::ReleaseResources(); }

void ExitMenuObject::Init() {
    entry_ = kBack;
    toTitle_ = false;
    cursor_ = new CursorParts();
    if (cursor_) cursor_->SetPositions(kEntryPoints, entry_, kovolib::Vec2(-5.0f, 12.5f));
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    const ExitResources& r = Resources();
    for (int32_t i = 0; i < kEntryCount; ++i) {
        if (r.texts[i] == 0) continue;
        fonts.SetFont(r.texts[i], 2, kTextHeight);
        fonts.SetColor(r.texts[i], kTextColor, true);
        fonts.SetPosition(r.texts[i], kEntryPoints[i]);
        // The text goes through "%s" so that a percent sign in it would not be read as a format.
        // The converted string is a temporary that lives until Printf returns.
        fonts.Printf(r.texts[i], "%s", platform::Cp932(kEntryTexts[i]).c_str());
    }
    PauseSceneBehindMenu();
    AddFlags(kovolib::kFlagPostPass);
}

void ExitMenuObject::OnRemove() {
    ResumeSceneBehindMenu();
    // The place's archive goes only now, with the scene, so that nothing of the scene reads it any more.
    if (toTitle_) kovolib::ArchiveManager::Instance().Unload(kModeArchiveSlot);
    delete cursor_;
    cursor_ = nullptr;
}

void ExitMenuObject::Update() {
    // The cursor gets the address of entry_, so it moves before the buttons are tested and a press
    // acts on this frame's entry.
    if (cursor_) cursor_->MoveVertical(kEntryCount, &entry_);
    if (ButtonPressed(kButtonDecide) || ButtonPressed(kButtonStart)) {
        switch (entry_) {
            case kBack:
                Hub().PlaySe(kSeCancel);
                Kill();
                break;
            case kToTitle:
                Hub().PlaySe(kSeDecide);
                kovolib::SceneManager::Instance().SetNextScene(kSceneTitle);
                Hub().ResetBgm();
                // Only noted here: OnRemove unloads the archive later, as the scene is still
                // running now.
                toTitle_ = true;
                break;
            case kQuit:
                kovolib::SceneManager::Instance().SetNextScene(kovolib::kSceneQuit);
                break;
            default:
                break;
        }
    } else if (ButtonPressed(kButtonCancel) || ButtonPressed(kButtonEscape)) {
        Hub().PlaySe(kSeCancel);
        Kill();
    }
    if (cursor_) cursor_->Update();
}

void ExitMenuObject::Draw() {
    Resources().shade.Draw(0.75f);
    kovolib::FontManager& fonts = kovolib::FontManager::Instance();
    for (kovolib::FONT_ID font : Resources().texts)
        if (font != 0) fonts.Draw(font);
    // Point sampling is for the cursor alone; the filter stays set on the device, so it must be
    // switched back afterwards.
    SetPointSampling(true);
    if (cursor_) cursor_->Draw();
    SetPointSampling(false);
}

}  // namespace palvo
