#pragma once
// The event interpreter on the generated game data: event texts written in code as cp932 with CR LF, mounted
// beside the data tool's archives; the real script state with a test-only SetEventText; the real message window,
// choice window, notices and fades; and a recording field in place of the field scene's objects.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "game/event/EventField.h"
#include "game/widget/MessageWindow.h"
#include "tests/engine/text/FontTestSupport.h"
#include "tests/game/data/DataTestSupport.h"
#include "tests/game/widget/WidgetTestSupport.h"

namespace eventtest {

// The lines converted to cp932, each ended with CR LF.
std::string Text(std::initializer_list<const char*> utf8Lines);
// One UTF-8 literal as cp932.
std::string Sjis(const char* utf8);

// Records every call as one line ("ShowNpc 35 2"); positions and answers are set by the test.
class RecordingField : public palvo::EventField {
public:
    void ShowNpc(int32_t id, int32_t area) override;
    void HideNpc(int32_t id, int32_t area) override;
    void TurnNpc(int32_t id, int32_t area, bool left) override;
    void SetNpcMotion(int32_t id, int32_t area, int32_t motion) override;
    bool GetNpcPosition(int32_t id, int32_t area, kovolib::Vec3* position) const override;
    void TurnPlayer(bool left) override;
    void SetPlayerMotion(int32_t motion) override;
    kovolib::Vec3 GetPlayerPosition() const override { return player; }
    kovolib::Vec3 GetCameraEye() const override { return eye; }
    void MoveCamera(const kovolib::Vec3& target, int32_t frames, bool resumeFollow) override;
    void ShakeCamera(int32_t frames) override;
    bool ShowTelop(const std::string& picture) override;
    void OpenShop(int32_t list) override;

    std::vector<std::string> calls;
    kovolib::Vec3 eye;
    kovolib::Vec3 player;
    std::map<std::pair<int32_t, int32_t>, kovolib::Vec3> npcs;  // (id, area) -> position
    bool telopShowing = false;  // a telop still on screen refuses the next
};

class EventTest : public datatest::RecordsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Mounts the generated archives with the event files ("data/event/test/a.txt" -> text) beside them; the
    // first call also starts a new game's items and party and names the characters the texts use.
    void MountEvents(const std::map<std::string, std::string>& files);
    // Defines EventCheck to load the path and answer true, and runs an area-entry check; true when it started.
    bool Start(const std::string& path);
    // One frame: the buttons, the objects' update, the window's draw, one interpreter step.
    void Frame(std::initializer_list<int32_t> held = {});
    // Frames until the event is no longer running (at most limit), confirming every message with the menu
    // button; the frames it took.
    int RunToEnd(int limit = 400);
    // Runs a Lua chunk in the script state; its error text or "".
    std::string Lua(const char* chunk);
    std::string Log() const;

    RecordingField field;
    palvo::MessageWindow* window = nullptr;
    widgettest::ScriptedInput input;
    fonttest::RecordingFontDevice fonts;

private:
    bool prepared_ = false;
};

}  // namespace eventtest
