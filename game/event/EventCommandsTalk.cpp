// The dialogue commands: TALK, SPEED, the portraits, notices, the telop and the sound.
#include <string>

#include "engine/base/SystemLog.h"
#include "game/SystemHub.h"
#include "game/data/ActionFieldState.h"
#include "game/data/PartyData.h"
#include "game/event/EventCommandSupport.h"
#include "game/event/EventField.h"
#include "game/event/EventState.h"
#include "game/data/EventText.h"
#include "game/widget/GraphicsRegistry.h"
#include "game/widget/InstantMessage.h"
#include "game/widget/MessageWindow.h"

namespace palvo {

// Carries out the event words that speak to the player through dialogue, portraits, notices, the
// telop and sound, and holds the notice, formatting and field helpers that other command files
// share. Each command reads its arguments, moves the event text on and then hands the work to
// SystemHub, GraphicsRegistry or the field. Because the text moves first, a missing window or
// field costs one command and not the rest of the event.
void ShowEventNotice(const std::string& text) {
    if (InstantMessage* notice = SystemHub::Instance().SetNotice(text)) notice->SetDisplayFrames(kEventNoticeFrames);
}

// Puts the value in place of the first %s or, if there is none, the first %d; a format with
// neither comes back unchanged. "%d G" with "500" gives "500 G". The value is inserted as plain
// text, so a percent sign inside it has no effect.
std::string FormatEventText(const std::string& format, std::string_view value) {
    size_t at = format.find("%s");
    if (at == std::string::npos) at = format.find("%d");
    if (at == std::string::npos) return format;
    std::string out = format.substr(0, at);
    out.append(value);
    out.append(format, at + 2, std::string::npos);
    return out;
}

// Callers must test the result for null. They call this after ending their command, so returning
// early does not run the same command again.
EventField* RequireEventField(const char* command) {
    EventField* field = EventState::Instance().GetField();
    if (!field) kovolib::SystemLog::Instance().Printf("###Error::EventState::%s no field; skipped", command);
    return field;
}

// Unlike the other commands here, TALK does not end at its ';': the speech follows on the next
// line and runs up to the "$e" mark.
void EventState::Talk(size_t blank) {
    EventArgs args(text_, blank);
    const std::string speaker(args.Last());
    const size_t semicolon = args.Semicolon();
    std::string speech;
    size_t end = std::string::npos;
    // With nothing after the ';' line, end stays npos, which the check below counts as a fault
    // just like a missing "$e".
    if (semicolon != std::string::npos && semicolon + kNextLine < text_.size()) {
        const size_t start = semicolon + kNextLine;
        end = text_.find("$e", start);
        // The mark itself is left out: a start of 12 and an end of 20 give 8 bytes of speech.
        speech = text_.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    CheckArgs(args, "Talk", args.Faulty() || end == std::string::npos);
    // The text continues after the mark, not after the ';', or the speech would be read as
    // commands.
    Continue(end, kAfterSpeech);

    MessageWindow* window = SystemHub::Instance().GetFieldMessageWindow();
    if (!window) {
        kovolib::SystemLog::Instance().Printf("###Error::EventState::Talk no message window; skipped");
        return;
    }
    window->SetSpeaker(PartyData::Instance().GetCharacterData(FindEventCharaId(speaker)).name);
    window->SetText(speech.c_str());
    window->Open();
}

void EventState::Speed(size_t blank) {
    EventArgs args(text_, blank);
    const int32_t speed = args.LastInt();
    EndCommand(args, "Speed", kNextCommand);
    // A speed of 0 or less brings back the window's default. With no window the command does
    // nothing and, unlike TALK, logs nothing.
    if (MessageWindow* window = SystemHub::Instance().GetFieldMessageWindow())
        window->SetSpeed(speed > 0 ? speed : MessageWindow::kDefaultSpeed);
}

void EventState::StandOn(size_t blank) {
    EventArgs args(text_, blank);
    const CHARA_ID id = FindEventCharaId(args.Next());
    const bool right = args.Next() == "RIGHT";
    const int32_t face = args.LastInt();
    EndCommand(args, "StandOn", kNextLine);
    // Side 1 is for RIGHT; any other word gives side 2.
    GraphicsRegistry::Instance().Show(id, right ? 1 : 2, face);
}

void EventState::StandOff(size_t blank) {
    EventArgs args(text_, blank);
    const std::string name(args.Last());
    EndCommand(args, "StandOff", kNextCommand);
    // ALL is tested before the name is looked up, since it stands for every portrait and not for
    // one character.
    if (name == "ALL") {
        GraphicsRegistry::Instance().HideAll();
    } else {
        GraphicsRegistry::Instance().Hide(FindEventCharaId(name));
    }
}

void EventState::StandActive(size_t blank) {
    EventArgs args(text_, blank);
    const CHARA_ID id = FindEventCharaId(args.Next());
    const int32_t face = args.LastInt();
    EndCommand(args, "StandActive", kNextLine);
    GraphicsRegistry::Instance().Activate(id, face);
}

void EventState::StandNoActive(size_t blank) {
    EventArgs args(text_, blank);
    const CHARA_ID id = FindEventCharaId(args.Last());
    EndCommand(args, "StandNoActive", kNextCommand);
    GraphicsRegistry::Instance().Deactivate(id);
}

void EventState::PlaySe(size_t blank) {
    EventArgs args(text_, blank);
    const int32_t id = args.LastInt();
    EndCommand(args, "PlaySe", kNextCommand);
    SystemHub::Instance().PlaySe(id);
}

void EventState::PlayBgm(size_t blank) {
    EventArgs args(text_, blank);
    const int32_t id = args.LastInt();
    EndCommand(args, "PlayBgm", kNextCommand);
    SystemHub& hub = SystemHub::Instance();
    constexpr int32_t kFade = 60;
    // Three cases: -1 stops the music and starts nothing, the current track is stopped and started
    // again, and a different track pauses the current one before it starts.
    if (id == -1) {
        hub.StopBgm(kFade);
        hub.ResetBgm();
    } else if (id == hub.GetCurrentBgm()) {
        hub.StopBgm(kFade);
        hub.PlayBgm(id, kFade, kFade);
    } else {
        hub.PauseBgm(kFade);
        hub.PlayBgmEx(id, true, kFade, kFade);
    }
}

void EventState::Mess(size_t blank) {
    EventArgs args(text_, blank);
    const std::string text(args.Last());
    EndCommand(args, "Mess", kNextCommand);
    // An empty text would only end the notice line: it is skipped.
    if (text.empty()) {
        kovolib::SystemLog::Instance().Printf("###Error::EventState::Mess empty text; skipped");
        return;
    }
    ShowEventNotice(text);
}

void EventState::Telop(size_t blank) {
    EventArgs args(text_, blank);
    // The argument is read and dropped: the picture's name comes from ActionFieldState, where it
    // must be set before TELOP runs.
    args.Last();
    EndCommand(args, "Telop", kNextCommand);
    EventField* field = RequireEventField("Telop");
    if (!field) return;
    ActionFieldState& fieldState = ActionFieldState::Instance();
    const std::string picture = fieldState.GetTelopFile();
    if (picture.empty()) {
        kovolib::SystemLog::Instance().Printf("###Error::EventState::Telop no picture named; skipped");
        return;
    }
    // The telop's pool holds one picture: a second TELOP within its five seconds gets none.
    if (!field->ShowTelop(picture)) {
        kovolib::SystemLog::Instance().Printf("###Error::EventState::Telop %s not shown (one still on screen)",
                                              picture.c_str());
        return;
    }
    // Cleared only once the picture is shown, so a refused TELOP keeps its name for a later try.
    // After a success, another TELOP needs a new name first.
    fieldState.SetTelopFile("");
}

}  // namespace palvo
