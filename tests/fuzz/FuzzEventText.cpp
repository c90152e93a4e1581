// Event texts: any bytes run as an event through the interpreter for a bounded number of frames, with the
// message window confirmed as soon as it opens, a stand-in field and no choice windows (a DIV ends its event).
// Whatever the text holds, the event must not crash, must never leave the text's bytes, and must leave the
// interpreter able to take the next event.
extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <string>
#include <vector>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/ObjectManager.h"
#include "game/SystemHub.h"
#include "game/event/EventField.h"
#include "game/event/EventLua.h"
#include "game/event/EventState.h"
#include "game/object/Fade.h"
#include "game/widget/MessageWindow.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr int kFrames = 300;
const char* const kPath = "data/event/fuzz/text.txt";

// Answers every question with a fixed place and does nothing.
class StillField final : public palvo::EventField {
public:
    void ShowNpc(int32_t, int32_t) override {}
    void HideNpc(int32_t, int32_t) override {}
    void TurnNpc(int32_t, int32_t, bool) override {}
    void SetNpcMotion(int32_t, int32_t, int32_t) override {}
    bool GetNpcPosition(int32_t id, int32_t, kovolib::Vec3* position) const override {
        if (id % 2) return false;
        *position = kovolib::Vec3(10.0f, 20.0f, 0.0f);
        return true;
    }
    void TurnPlayer(bool) override {}
    void SetPlayerMotion(int32_t) override {}
    kovolib::Vec3 GetPlayerPosition() const override { return kovolib::Vec3(1.0f, 2.0f, 0.0f); }
    kovolib::Vec3 GetCameraEye() const override { return kovolib::Vec3(0.0f, 100.0f, -500.0f); }
    void MoveCamera(const kovolib::Vec3&, int32_t frames, bool) override {
        if (frames < 1) __builtin_trap();
    }
    void ShakeCamera(int32_t frames) override {
        if (frames < 0) __builtin_trap();
    }
    bool ShowTelop(const std::string&) override { return false; }
    void OpenShop(int32_t) override {}
};

int SetText(lua_State* L) {
    lua_settop(L, 0);
    palvo::EventState::Instance().LoadText(kPath);
    return 0;
}

}  // namespace

void fuzz::StartTarget() {
    lua_State* L = palvo::SetupEventLua();
    if (!L) __builtin_trap();
    lua_register(L, "FuzzSetEventText", SetText);
    if (luaL_dostring(L, "function EventCheck() FuzzSetEventText() return true end") != 0) __builtin_trap();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    kovolib::ArchiveWriter writer;
    writer.Add("event/fuzz/text.txt", std::vector<uint8_t>(data, data + size));
    const std::vector<uint8_t> archive = writer.Build();
    kovolib::ArchiveManager& archives = kovolib::ArchiveManager::Instance();
    archives.ReleaseAll();
    if (!archives.LoadFromMemory("data/event.dat", 0, archive.data(), archive.size())) __builtin_trap();

    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reset();
    objects.Reserve<palvo::Fade>(2);
    palvo::MessageWindow window;  // no text box: it only opens and is confirmed
    window.Init();
    palvo::SystemHub& hub = palvo::SystemHub::Instance();
    hub.SetFieldMessageWindow(&window);
    StillField field;
    palvo::EventState& events = palvo::EventState::Instance();
    events.Reset();
    events.SetField(&field);

    if (events.CheckOnEnter()) {
        for (int frame = 0; frame < kFrames && events.IsRunning(); ++frame) {
            objects.Update();
            events.Step();
            if (!window.IsIdle()) window.Reset();
            if (events.text().size() > size) __builtin_trap();  // the text only ever shrinks
        }
    }

    events.SetField(nullptr);
    events.Clear();
    events.Reset();
    hub.SetFieldMessageWindow(nullptr);
    hub.ClearCaptions();
    objects.ClearScene();
    objects.Reset();
    kovolib::RenderManager::Instance().ReleaseModels();  // the fade's quad, as a scene's end releases it
    archives.ReleaseAll();
    return 0;
}
