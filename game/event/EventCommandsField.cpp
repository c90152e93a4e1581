// The commands on the field: its characters, its player, its camera, its shop and its background.
#include <algorithm>
#include <string>

#include "engine/base/SystemLog.h"
#include "game/data/ActionFieldState.h"
#include "game/data/MapData.h"
#include "game/event/EventCommandSupport.h"
#include "game/event/EventField.h"
#include "game/event/EventState.h"
#include "game/data/EventText.h"

namespace palvo {
namespace {

// Carries out the event words that act on the running field. Each command reads its arguments from
// the event text, ends itself with EndCommand and only then acts, so a command that is skipped
// still lets the event go on with the next one. Most of them reach the field through
// RequireEventField, which gives null when none is registered; AreaBg writes to MapData instead
// and needs no field. Dir, Anim and Camera treat the player apart from the other characters, which
// are looked up by id within the current area.
constexpr CHARA_ID kFieldPlayerId = 1;

// The looping motions a word names; -1 for another word.
int32_t PlayerMotion(std::string_view word) {
    if (word == "IDLE") return 0;
    if (word == "BATTLE_IDLE") return 16;
    if (word == "DOWN") return 17;
    return -1;
}

// Numbered apart from the player's motions: BATTLE_IDLE is 3 here but 16 for the player. ATTACK
// exists only here, so for the player it gives -1.
int32_t NpcMotion(std::string_view word) {
    if (word == "IDLE") return 0;
    if (word == "BATTLE_IDLE") return 3;
    if (word == "DOWN") return 4;
    if (word == "ATTACK") return 5;
    return -1;
}

}  // namespace

void EventState::Show(size_t blank) {
    EventArgs args(text_, blank);
    const CHARA_ID id = FindEventCharaId(args.Last());
    EndCommand(args, "Show", kNextCommand);
    if (EventField* field = RequireEventField("Show")) field->ShowNpc(id, CurrentArea());
}

void EventState::Hide(size_t blank) {
    EventArgs args(text_, blank);
    const CHARA_ID id = FindEventCharaId(args.Last());
    EndCommand(args, "Hide", kNextCommand);
    if (EventField* field = RequireEventField("Hide")) field->HideNpc(id, CurrentArea());
}

void EventState::Dir(size_t blank) {
    EventArgs args(text_, blank);
    const CHARA_ID id = FindEventCharaId(args.Next());
    // Any word other than LEFT turns the character right.
    const bool left = args.Last() == "LEFT";
    EndCommand(args, "Dir", kNextCommand);
    EventField* field = RequireEventField("Dir");
    if (!field) return;
    if (id == kFieldPlayerId) {
        field->TurnPlayer(left);
    } else {
        field->TurnNpc(id, CurrentArea(), left);
    }
}

void EventState::Anim(size_t blank) {
    EventArgs args(text_, blank);
    const CHARA_ID id = FindEventCharaId(args.Next());
    const std::string word(args.Last());
    EndCommand(args, "Anim", kNextCommand);
    EventField* field = RequireEventField("Anim");
    if (!field) return;
    if (id == kFieldPlayerId) {
        // A word with no motion gives -1 and leaves the current motion running.
        if (const int32_t motion = PlayerMotion(word); motion >= 0) field->SetPlayerMotion(motion);
    } else if (const int32_t motion = NpcMotion(word); motion >= 0) {
        field->SetNpcMotion(id, CurrentArea(), motion);
    }
}

void EventState::Camera(size_t blank) {
    EventArgs args(text_, blank);
    const CHARA_ID id = FindEventCharaId(args.Next());
    const float dx = args.NextFloat();
    const float dy = args.NextFloat();
    int32_t frames = args.LastInt();
    EndCommand(args, "Camera", kNextCommand);
    EventField* field = RequireEventField("Camera");
    if (!field) return;
    // The camera's move needs at least one frame.
    frames = std::max(frames, 1);
    const kovolib::Vec3 eye = field->GetCameraEye();
    // A zero vector means no home is stored yet. It is taken before the branches below, so a
    // CAMERA that names a character also fixes the home for later ones.
    if (cameraHome_.Length() == 0.0f) cameraHome_ = eye;
    // An unmatched name also gives 0 and lands here. With the home at (10, 4, -20), dx 3 and dy -1
    // move the eye to (13, 3, -20).
    if (id == 0) {
        // No character named: relative to where the camera stood at the event's first CAMERA, then back to
        // following the player.
        field->MoveCamera(cameraHome_.Plus(kovolib::Vec3(dx, dy, 0.0f)), frames, true);
        return;
    }
    kovolib::Vec3 target;
    if (id == kFieldPlayerId) {
        target = ActionFieldState::Instance().GetPlayerPosition();
    } else if (!field->GetNpcPosition(id, CurrentArea(), &target)) {
        kovolib::SystemLog::Instance().Printf("###Error::EventState::Camera character %d not in area %d; skipped", id,
                                              CurrentArea());
        return;
    }
    target.x += dx;
    target.y = eye.y + dy + target.y;
    // Keeping the eye's own depth stops the move from running into the character's plane.
    target.z = eye.z;
    field->MoveCamera(target, frames, false);
}

void EventState::Shake(size_t blank) {
    EventArgs args(text_, blank);
    const int32_t frames = std::max(args.LastInt(), 0);
    EndCommand(args, "Shake", kNextCommand);
    if (EventField* field = RequireEventField("Shake")) field->ShakeCamera(frames);
}

void EventState::Shop(size_t blank) {
    EventArgs args(text_, blank);
    // The call has to stay: it takes the keeper's name off the arguments, so that LastInt reads
    // the goods list.
    FindEventCharaId(args.Next());  // the keeper is named but plays no part
    const int32_t list = args.LastInt();
    EndCommand(args, "Shop", kNextCommand);
    if (EventField* field = RequireEventField("Shop")) field->OpenShop(list);
}

void EventState::AreaBg(size_t blank) {
    EventArgs args(text_, blank);
    const int32_t type = args.LastInt();
    EndCommand(args, "AreaBg", kNextCommand);
    MapData::Instance().SetAreaBGType(CurrentArea(), type);
}

}  // namespace palvo
