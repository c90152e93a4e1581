// The commands on the course of the event and the game: pauses, fades, choices, other texts, the end of the
// event and the hand-over to the world map, the ending and the skating mini-game.
#include <algorithm>
#include <string>

#include "engine/assets/ArchiveManager.h"
#include "engine/base/SystemLog.h"
#include "engine/render/LoadingScreen.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/SystemHub.h"
#include "game/data/GameFlags.h"
#include "game/data/PlayerState.h"
#include "game/data/SaveData.h"
#include "game/event/EventCommandSupport.h"
#include "game/event/EventField.h"
#include "game/event/EventState.h"
#include "game/data/EventText.h"
#include "game/object/Fade.h"
#include "game/object/GameObjectKeys.h"
#include "game/skate/SkateState.h"

namespace palvo {
namespace {

// The place's field archive.
constexpr int kFieldArchiveSlot = 10;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

}  // namespace

void EventState::Wait(size_t blank) {
    EventArgs args(text_, blank);
    // A negative length would count through the remainder's sign; it waits nothing.
    const int32_t frames = std::max(args.LastInt(), 0);
    EndCommand(args, "Wait", kNextCommand);
    waitFrames_ = frames;
    waitCount_ = 0;
}

void EventState::FadeCommand(size_t blank) {
    EventArgs args(text_, blank);
    const std::string mode(args.Next());
    const int32_t frames = args.LastInt();
    EndCommand(args, "Fade", kNextCommand);
    if (Fade* old = pendingFade_.Get()) old->Kill();
    pendingFade_.Reset();
    Fade* fade = kovolib::ObjectManager::Instance().Create<Fade>(nullptr);
    if (!fade) {
        kovolib::SystemLog::Instance().Printf("###Error::EventState::Fade no fade object; skipped");
        return;
    }
    if (mode == "IN") {
        fade->Start(Fade::kUncover, frames);
    } else if (mode == "OUT") {
        fade->Start(Fade::kCover, frames);
    } else if (mode == "WHITE_IN") {
        fade->Start(Fade::kUncoverWhite, frames);
    } else if (mode == "WHITE_OUT") {
        fade->Start(Fade::kCoverWhite, frames);
    }
    // The interpreter removes it (a cover stays until the next FADE).
    fade->SetKillWhenDone(false);
    pendingFade_ = fade;
}

void EventState::Div(size_t blank) {
    EventArgs args(text_, blank);
    const std::string first(args.Next());
    const std::string firstFile(args.Next());
    const std::string second(args.Next());
    const std::string secondFile(args.Last());
    CheckArgs(args, "Div", args.Faulty());
    branchFiles_[0] = eventFolder_ + firstFile;
    branchFiles_[1] = eventFolder_ + secondFile;
    // The text stays: the chosen branch replaces it.
    if (!SystemHub::Instance().ShowTwoLineNotice(first, second)) {
        Abort("event text command error!!", "DIV (no choice window)");
    }
}

void EventState::Event(size_t blank) {
    EventArgs args(text_, blank);
    const std::string file(args.Last());
    CheckArgs(args, "Event", args.Faulty());
    state_ = kFinished;
    text_.clear();
    LoadText(eventFolder_ + file);
    state_ = kRunning;
}

void EventState::End(size_t) {
    state_ = kEnding;
    // The camera goes back to the player; title events run with no field.
    if (field_) field_->MoveCamera(field_->GetCameraEye(), 1, true);
}

void EventState::Map(size_t) {
    PlayerState::Instance().SetAreaRequest(-1);
    state_ = kEnding;
}

// STAGE is a word no event may use: reported, and the event ends as for any unknown word.
void EventState::Stage(size_t) { Abort("command error :STAGE", "STAGE"); }

void EventState::Ending(size_t) {
    kovolib::LoadingScreen::SetColor(kOpaqueWhite);
    kovolib::SceneManager::Instance().SetNextScene(kSceneEnding);
    state_ = kEnding;
    kovolib::ArchiveManager::Instance().Unload(kFieldArchiveSlot);
}

void EventState::MiniGame(size_t blank) {
    EventArgs args(text_, blank);
    const int32_t course = args.LastInt() == 0 ? 9 : 11;
    CheckArgs(args, "MiniGame", args.Faulty());
    if (kovolib::SceneManager::Instance().GetCurrentScene() != kSceneTitle) {
        if (EventField* field = RequireEventField("MiniGame")) PlayerState::Instance().SetPosition(field->GetPlayerPosition());
        SaveData::Instance().Snapshot(SaveData::kSkateSlot);
    }
    kovolib::SceneManager::Instance().SetNextScene(kSceneSkateTitle);
    state_ = kEnding;
    uint32_t masks[2] = {};
    GameFlags::Instance().GetEventWord(course, &masks[0]);
    GameFlags::Instance().GetEventWord(course + 1, &masks[1]);
    skate::SkateState::Instance().StartCourse(course, masks[0], masks[1]);
}

}  // namespace palvo
