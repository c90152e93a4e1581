/*
 * Plays the title as a chain of phases, of which Update runs the current one once per frame.
 * WaitFade leads to Logo, Logo to AfterFadeOut, and from there a second WaitFade leads to Menu.
 * titleShown_ tells the two passes through WaitFade and AfterFadeOut apart and also chooses what
 * Draw shows. The menu opens child screens and polls their handles until they are gone, or
 * requests the next scene and rests in Leaving. Pictures sit in one static struct, filled in two
 * parts: the logo first, the title screen under the covering fade.
 */
#include "game/title/TitleObject.h"

#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/data/MapData.h"
#include "game/data/NpcList.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/data/SaveData.h"
#include "game/event/EventLua.h"
#include "game/menu/ConfigMenuObject.h"
#include "game/menu/SaveDataList.h"
#include "game/object/Fade.h"
#include "game/object/SimpleCameras.h"
#include "game/title/NewGameState.h"
#include "game/widget/CursorParts.h"
#include "game/widget/GraphicsRegistry.h"
#include "game/widget/MenuOverlay.h"
#include "game/widget/WidgetDraw.h"

namespace palvo::title {
namespace {

constexpr int32_t kTitleMusic = 0;
constexpr int32_t kSeStart = 28;
constexpr const char* kOpeningScript = "data/event/event_ostwen.luab";

// The labels, top to bottom, in the 2D interface space; the cursor stands 110 to the left and 12.5 up.
const kovolib::Vec2 kEntryPoints[TitleObject::kEntryCount] = {
    {64.0f, -50.0f}, {64.0f, -100.0f}, {64.0f, -150.0f}, {64.0f, -200.0f}};
const kovolib::Vec2 kCursorOffset(-110.0f, 12.5f);

struct TitleResources {
    ScreenShade ground;
    kovolib::TEX_ID logo = kovolib::kFailedTexture;
    kovolib::MDL_ID logoQuad = kovolib::kNoModel;
    kovolib::TEX_ID title = kovolib::kFailedTexture;
    kovolib::MDL_ID titleQuad = kovolib::kNoModel;
    kovolib::TEX_ID labels = kovolib::kFailedTexture;
    // Per entry: the highlighted form (left half of its row) and the normal one (right half).
    kovolib::MDL_ID lit[TitleObject::kEntryCount] = {};
    kovolib::MDL_ID plain[TitleObject::kEntryCount] = {};
};

TitleResources& Resources() {
    static TitleResources resources;
    return resources;
}

SystemHub& Hub() { return SystemHub::Instance(); }

bool DecidePressed() { return ButtonPressed(kButtonDecide) || ButtonPressed(kButtonStart); }

// The save list and the options (with the key configuration below them) get their pool, and with it the
// pictures their load hooks bring, when the player first opens them: the title's own frames never show them.
template <class T>
T* CreateMenu(kovolib::Object* owner) {
    // The pool may still be there from an earlier opening, so it is reserved just once, with room
    // for a single screen.
    if (!kovolib::ObjectFactory<T>::Instance().IsReserved()) kovolib::ObjectManager::Instance().Reserve<T>(1);
    return kovolib::ObjectManager::Instance().Create<T>(owner);
}

}  // namespace

// The struct is static and outlives the title object, so ids from an earlier visit may still be in
// it. The title and label ids are therefore put back to failed until LoadTitleScreen fills them.
void TitleObject::LoadResources() {
    TitleResources& r = Resources();
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    r.ground.Load();
    r.logo = textures.Load("data/title/logo.bmp");
    r.logoQuad = renderer.CreateModel2D(400.0f, 300.0f, 0.0f, 0.75f, 0.0f, 1.0f);
    // The title screen's pictures come when the logo has faded out.
    r.title = r.labels = kovolib::kFailedTexture;
    CursorParts::LoadResources();
}

// AfterFadeOut calls this while titleShown_ is 0 and sets the flag in the same pass, so one title
// object loads these pictures once.
void TitleObject::LoadTitleScreen() {
    TitleResources& r = Resources();
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    r.title = textures.Load("data/title/title.bmp");
    // The first pair of texture coordinates runs down the picture and the second across it: the
    // quad shows the upper 600/1024 and the left 800/1024 of the texture.
    r.titleQuad = renderer.CreateModel2D(400.0f, 300.0f, 0.0f, 600.0f / 1024.0f, 0.0f, 800.0f / 1024.0f);
    r.labels = textures.Load("data/title/title_mess.bmp");
    for (int32_t i = 0; i < kEntryCount; ++i) {
        // Each entry takes a quarter of the sheet's height. Options (i = 2) spans 0.5 to 0.75,
        // with its highlighted form at 0 to 0.5 across and its normal form at 0.5 to 1.
        const float top = static_cast<float>(i) * 0.25f, bottom = top + 0.25f;
        r.lit[i] = renderer.CreateModel2D(128.0f, 32.0f, top, bottom, 0.0f, 0.5f);
        r.plain[i] = renderer.CreateModel2D(128.0f, 32.0f, top, bottom, 0.5f, 1.0f);
    }
}

// The cursor has a loaded mark to clear; the title's own ids simply stay in the struct until the
// next load overwrites them.
void TitleObject::ReleaseResources() { CursorParts::ReleaseResources(); }

void TitleObject::Init() {
    // Whatever still plays fades away.
    Hub().PlayBgmEx(-1, true, kFadeFrames, kFadeFrames);
    ResetNewGameState();
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<TitleCamera>(1);
    objects.Create<TitleCamera>(nullptr);
    titleShown_ = 0;
    menuIndex_ = SaveData::Instance().GetValidCount() > 0 ? kContinue : kNewGame;
    cursor_ = new CursorParts();
    // The cursor keeps the pointer to the entry table, which is static and so outlives it, but
    // holds its own copy of the index.
    if (cursor_) cursor_->SetPositions(kEntryPoints, menuIndex_, kCursorOffset);
    options_.Reset();
    saveList_.Reset();
    SetPhase(&TitleObject::WaitFade);
}

// Clearing the pointer after the delete makes the cursor_ tests in Update, Menu and Draw skip the
// cursor.
void TitleObject::OnRemove() {
    delete cursor_;
    cursor_ = nullptr;
}

ConfigMenuObject* TitleObject::GetOptions() const { return options_.Get(); }
menu::SaveDataList* TitleObject::GetSaveList() const { return saveList_.Get(); }

void TitleObject::Update() {
    // Counted before the phase runs, so Logo compares a count that already includes the current
    // frame.
    ++frame_;
    RunPhase();
    if (cursor_) cursor_->Update();
}

// The new fade has to replace the scene's current one, because the next phase polls GetFade; an
// old, finished fade left there would let that phase pass at once.
void TitleObject::StartFade(int32_t mode) {
    Fade* fade = kovolib::ObjectManager::Instance().Create<Fade>(nullptr);
    if (fade) fade->Start(mode, kFadeFrames);
    // Without a fade (its pool refused) the next phase finds none and counts it as finished.
    SetFade(fade);
}

// Used after the scene's opening fade, when titleShown_ is 0 and the logo follows, and again after
// the title picture is uncovered, when it is 1 and the menu follows.
void TitleObject::WaitFade() {
    const Fade* fade = GetFade();
    if (fade && !fade->IsFinished()) return;
    if (titleShown_)
        SetPhase(&TitleObject::Menu);
    else
        SetPhase(&TitleObject::Logo);
}

void TitleObject::Logo() {
    // A count of 120 still waits and 121 goes on; a press of decide or start ends the logo at
    // either count.
    if (!DecidePressed() && frame_ <= kLogoFrames) return;
    SetPhase(&TitleObject::AfterFadeOut);
    StartFade(Fade::kCover);
}

void TitleObject::AfterFadeOut() {
    const Fade* fade = GetFade();
    if (fade && !fade->IsFinished()) return;
    if (!titleShown_) {
        // The screen is covered: the title screen's pictures are loaded where no frame shows the wait.
        LoadTitleScreen();
        StartFade(Fade::kUncover);
        SetPhase(&TitleObject::WaitFade);
        // Set while the screen is still covered, so Draw changes from the logo to the title
        // picture unseen, and the coming WaitFade goes on to Menu instead of back to Logo.
        titleShown_ = 1;
        Hub().PlayBgmEx(kTitleMusic, true, kFadeFrames, kFadeFrames);
        return;
    }
    // On the second pass the phase was entered from the menu's new game entry. The index cannot
    // have changed since, as it is moved in Menu alone.
    if (menuIndex_ == kNewGame) {
        StartNewGame();
        SetPhase(&TitleObject::Leaving);
    }
}

// Runs under the covering fade. The map, the NPC list and the portraits are cleared before the
// opening script runs, so nothing the script sets up is wiped by these steps.
void TitleObject::StartNewGame() {
    PlayerState& player = PlayerState::Instance();
    player.SetMapNo(0);
    player.SetEntryPosition(-1);
    player.SetArea(1);
    kovolib::SceneManager::Instance().SetNextScene(kSceneField);
    MapData::Instance().ClearMap();
    NpcList::Instance().Clear();
    GraphicsRegistry& portraits = GraphicsRegistry::Instance();
    portraits.Clear();
    const PartyData& party = PartyData::Instance();
    // NextMember walks the party: 0 asks for the first member, and each result is passed back in
    // to get the one after it.
    CHARA_ID member = 0;
    for (int32_t i = 0; i < party.GetMemberCount(); ++i) {
        member = party.NextMember(member);
        portraits.Register(member);
    }
    // A script that does not load is reported and the game goes on into the field without it; an error
    // raised while it runs is logged.
    RunArchiveChunk(kOpeningScript, "MapData Lua Error::");
    Hub().SetPlayTime(0.0);
}

void TitleObject::Menu() {
    // Decide is tested first, then cancel, escape and movement, and each handled button returns,
    // so one frame carries out one action.
    if (DecidePressed()) {
        switch (menuIndex_) {
            case kNewGame:
                Hub().PlaySe(kSeDecide);
                SetPhase(&TitleObject::AfterFadeOut);
                StartFade(Fade::kCover);
                Hub().PlaySe(kSeStart);
                return;
            case kContinue: {
                Hub().PlaySe(kSeDecide);
                menu::SaveDataList* list = CreateMenu<menu::SaveDataList>(this);
                saveList_ = list;
                // When no list could be made, the phase stays Menu and the player can choose
                // again; waiting on an empty handle would serve nothing.
                if (list) {
                    list->SetLoadMode();
                    SetPhase(&TitleObject::WaitLoad);
                }
                return;
            }
            case kOptions:
                Hub().PlaySe(kSeDecide);
                options_ = CreateMenu<ConfigMenuObject>(this);
                if (options_) SetPhase(&TitleObject::WaitOptions);
                return;
            case kExit:
                kovolib::SceneManager::Instance().SetNextScene(kovolib::kSceneQuit);
                SetPhase(&TitleObject::Leaving);
                return;
            default:
                return;
        }
    }
    if (ButtonPressed(kButtonCancel)) {
        Hub().PlaySe(kSeCancel);
        menuIndex_ = kExit;
        // The cursor has its own index, so changing menuIndex_ alone would light the exit label
        // but leave the pointer at the old entry.
        if (cursor_) cursor_->SetPositions(kEntryPoints, menuIndex_, kCursorOffset);
        return;
    }
    if (ButtonPressed(kButtonEscape)) {
        kovolib::SceneManager::Instance().SetNextScene(kovolib::kSceneQuit);
        SetPhase(&TitleObject::Leaving);
        return;
    }
    // Writes the new index both to menuIndex_ and into the cursor, which keeps label and pointer
    // together. Down from exit (3) wraps to new game (0).
    if (cursor_) cursor_->MoveVertical(kEntryCount, &menuIndex_);
}

void TitleObject::WaitOptions() {
    // The options screen is not asked for a result; its handle going dead is the signal to return,
    // with menuIndex_ still on options.
    if (!options_.IsAlive()) SetPhase(&TitleObject::Menu);
}

void TitleObject::WaitLoad() {
    // A load that worked has already requested the next scene.
    if (!saveList_.IsAlive()) SetPhase(&TitleObject::Menu);
}

void TitleObject::Draw() {
    const TitleResources& r = Resources();
    r.ground.Draw(1.0f);
    // Switched on for the title's pictures and off again after the last one, so the setting does
    // not carry over into whatever is drawn next.
    SetPointSampling(true);
    if (titleShown_) {
        DrawWidgetQuad(r.title, r.titleQuad, kovolib::Vec3());
        for (int32_t i = 0; i < kEntryCount; ++i)
            DrawWidgetQuad(r.labels, i == menuIndex_ ? r.lit[i] : r.plain[i],
                           kovolib::Vec3(kEntryPoints[i].x, kEntryPoints[i].y, 0.0f));
        if (cursor_) cursor_->Draw();
    } else {
        DrawWidgetQuad(r.logo, r.logoQuad, kovolib::Vec3());
    }
    SetPointSampling(false);
}

}  // namespace palvo::title
