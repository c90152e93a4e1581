/*
 * Runs the event interpreter frame by frame inside a GoogleTest fixture, with a field that writes
 * down the calls it receives instead of moving anything. A test mounts its event texts with
 * MountEvents, starts one with Start, then advances it with Frame or RunToEnd and reads the
 * recorded calls and the log. The script state, object pools, captions and archives sit in
 * process-wide singletons, so SetUp puts them in a known state and TearDown empties what it
 * filled. Helpers turn UTF-8 literals into the cp932 text the interpreter reads.
 */
#include "tests/game/event/EventTestSupport.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/FontManager.h"
#include "engine/render/TextureManager.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/data/CharaFileTable.h"
#include "game/data/Inventory.h"
#include "game/data/PartyData.h"
#include "game/event/EventLua.h"
#include "game/event/EventState.h"
#include "game/data/EventText.h"
#include "game/object/Fade.h"
#include "game/widget/CaptionObjects.h"
#include "game/widget/GraphicsRegistry.h"
#include "game/widget/InstantMessage.h"
#include "game/widget/SelectMessage.h"
#include "platform/Cp932.h"
#include "platform/GlyphFont.h"

namespace eventtest {
namespace {

// %g drops trailing zeros, so a vector of 10, 0 and 2.5 gives "(10,0,2.5)". Expected lines in
// tests have to be written in that short form.
std::string Vec(const kovolib::Vec3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%g,%g,%g)", v.x, v.y, v.z);
    return text;
}

// SetEventText for the tests (the game's own binding is registered with the other script functions).
int TestSetEventText(lua_State* L) {
    size_t size = 0;
    // The length comes back separately, so a path is copied whole whatever bytes it holds. An
    // argument that is neither a string nor a number gives null, which the constructor of
    // std::string must not receive.
    const char* path = lua_tolstring(L, 1, &size);
    lua_settop(L, 0);
    palvo::EventState::Instance().LoadText(path ? std::string(path, size) : std::string());
    return 0;
}

int TestGetNpcId(lua_State* L) {
    lua_settop(L, 0);
    lua_pushinteger(L, palvo::EventState::Instance().GetTalkId());
    return 1;
}

}  // namespace

std::string Sjis(const char* utf8) { return platform::Utf8ToCp932(utf8); }

std::string Text(std::initializer_list<const char*> utf8Lines) {
    std::vector<std::string> lines;
    for (const char* line : utf8Lines) lines.push_back(Sjis(line));
    return palvo::JoinEventLines(lines);
}

// Calls of every kind go into the one list in the order they arrive, so a test can check the order
// between characters and camera. Recording changes no position: npcs, player and eye hold what the
// test put there.
void RecordingField::ShowNpc(int32_t id, int32_t area) { calls.push_back("ShowNpc " + std::to_string(id) + " " + std::to_string(area)); }
void RecordingField::HideNpc(int32_t id, int32_t area) { calls.push_back("HideNpc " + std::to_string(id) + " " + std::to_string(area)); }
void RecordingField::TurnNpc(int32_t id, int32_t area, bool left) {
    calls.push_back("TurnNpc " + std::to_string(id) + " " + std::to_string(area) + (left ? " left" : " right"));
}
void RecordingField::SetNpcMotion(int32_t id, int32_t area, int32_t motion) {
    calls.push_back("SetNpcMotion " + std::to_string(id) + " " + std::to_string(area) + " " + std::to_string(motion));
}
// A query, so it leaves no line in calls. For an (id, area) pair the test did not place, it
// returns false and leaves *position untouched.
bool RecordingField::GetNpcPosition(int32_t id, int32_t area, kovolib::Vec3* position) const {
    const auto it = npcs.find({id, area});
    if (it == npcs.end()) return false;
    *position = it->second;
    return true;
}
void RecordingField::TurnPlayer(bool left) { calls.push_back(std::string("TurnPlayer") + (left ? " left" : " right")); }
void RecordingField::SetPlayerMotion(int32_t motion) { calls.push_back("SetPlayerMotion " + std::to_string(motion)); }
// A target of 1, 2, 3 over 30 frames without resuming the follow is recorded as "MoveCamera
// (1,2,3) 30 stay".
void RecordingField::MoveCamera(const kovolib::Vec3& target, int32_t frames, bool resumeFollow) {
    calls.push_back("MoveCamera " + Vec(target) + " " + std::to_string(frames) + (resumeFollow ? " follow" : " stay"));
}
void RecordingField::ShakeCamera(int32_t frames) { calls.push_back("ShakeCamera " + std::to_string(frames)); }
bool RecordingField::ShowTelop(const std::string& picture) {
    // Written before the decision, so a refused attempt is recorded too, with its suffix. Nothing
    // in this class lowers telopShowing again; the test does that to let the next telop through.
    calls.push_back("ShowTelop " + picture + (telopShowing ? " refused" : ""));
    if (telopShowing) return false;
    telopShowing = true;
    return true;
}
void RecordingField::OpenShop(int32_t list) { calls.push_back("OpenShop " + std::to_string(list)); }

void EventTest::SetUp() {
    RecordsTest::SetUp();
    palvo::SystemHub& hub = palvo::SystemHub::Instance();
    // A failed ASSERT returns from SetUp at once, so the steps below are skipped when the font
    // cannot be opened.
    ASSERT_TRUE(platform::GlyphFace::Instance().Open()) << "fonts-ipafont-gothic must be installed";
    kovolib::TextureManager::Instance().Reset(nullptr);
    kovolib::FontManager::Instance().Init(nullptr);
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reset();
    // The pools are reserved after the reset and before the window is created from them.
    // StoryTest's FreshScene repeats these counts, so change both together.
    objects.Reserve<palvo::MessageWindow>(1);
    objects.Reserve<palvo::Fade>(2);
    objects.Reserve<palvo::SelectMessage>(1);
    objects.Reserve<palvo::InstantMessage>(2);
    hub.SetCaptionHooks(&palvo::CaptionObjects::Instance());
    window = objects.Create<palvo::MessageWindow>();
    ASSERT_NE(window, nullptr);
    hub.SetFieldMessageWindow(window);
    palvo::GraphicsRegistry::Instance().Reset();
    // No scene runs here; a game an earlier test ran and ended leaves its last scene id current (the title),
    // which MINIGAME would take for the title's own start.
    kovolib::SceneManager::Instance().Init();
    palvo::EventState::Instance().Reset();
    // The singleton keeps a pointer to a member of this fixture, so TearDown has to take it back
    // before the fixture is destroyed.
    palvo::EventState::Instance().SetField(&field);
    lua_State* L = palvo::SetupEventLua();
    ASSERT_NE(L, nullptr);
    // Start writes a call to this global into its chunk. StoryTest leaves names beginning with
    // "Test" out of its count of the game's script functions, so new helpers need that prefix.
    lua_register(L, "TestSetEventText", TestSetEventText);
    lua_register(L, "TestGetNPCId", TestGetNpcId);
}

void EventTest::TearDown() {
    palvo::EventState::Instance().SetField(nullptr);
    palvo::EventState::Instance().Reset();
    palvo::CloseEventLua();
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.ClearScene();
    objects.Reset();
    palvo::SystemHub& hub = palvo::SystemHub::Instance();
    hub.ClearCaptions();
    hub.SetCaptionHooks(nullptr);
    palvo::GraphicsRegistry::Instance().Reset();
    kovolib::FontManager::Instance().ReleaseAll();
    kovolib::TextureManager::Instance().ReleaseAll();
    RecordsTest::TearDown();
}

void EventTest::MountEvents(const std::map<std::string, std::string>& files) {
    // The generated archives are built once; only the event archive is built again with the test's files.
    static const char* const kEventArchive = "data/event.dat";
    // A function-local static: the lambda runs on the first call in the process, and later tests
    // reuse the built bytes.
    static const std::vector<std::pair<std::string, std::vector<uint8_t>>> generated = [] {
        std::vector<std::pair<std::string, std::vector<uint8_t>>> built;
        for (const auto& [path, writer] : datatest::GeneratedTree().archives())
            // The places' field archives take turns in one slot in the game; the interpreter reads none of them.
            if (writer.count() > 0 && path != kEventArchive && path.rfind("data/field/", 0) != 0)
                built.emplace_back(path, writer.Build());
        return built;
    }();
    kovolib::ArchiveManager& archives = kovolib::ArchiveManager::Instance();
    // Each call replaces the whole mount, so slots count from 0 again and the event archive takes
    // the one after the last generated archive.
    archives.ReleaseAll();
    int slot = 0;
    for (const auto& [path, bytes] : generated)
        ASSERT_TRUE(archives.LoadFromMemory(path, slot++, bytes.data(), bytes.size())) << path;
    // A copy of the writer, so files added for one test do not stay in the shared tree for the
    // next.
    kovolib::ArchiveWriter events = datatest::GeneratedTree().archives().at(kEventArchive);
    // Entries are named without the leading "data/": "data/event/test/a.txt" is added as
    // "event/test/a.txt".
    for (const auto& [path, text] : files) events.Add(path.substr(std::string("data/").size()), text);
    const std::vector<uint8_t> bytes = events.Build();
    ASSERT_TRUE(archives.LoadFromMemory(kEventArchive, slot, bytes.data(), bytes.size()));
    // GoogleTest makes a new fixture object for each test, so the new game below starts once per
    // test. A second mount within a test keeps the items and party as they are by then.
    if (prepared_) return;
    prepared_ = true;
    // A new game: Orlen, Vessa and Mirel in slots 0..2, slot 3 empty.
    palvo::Inventory::Instance().NewGame();
    palvo::PartyData::Instance().Initialize();
    palvo::PartyData::Instance().NewGame();
    // The names the texts use, whatever the generated characters are called.
    const std::pair<palvo::CHARA_ID, const char*> names[] = {{1, "オルレン"}, {2, "ヴェッサ"}, {4, "クイラ"},
                                                              {8, "オッシア"}, {18, "ケルヴァ"}, {20, "妖精"},
                                                              {35, "ロルメ"}};
    for (const auto& [id, name] : names) palvo::CharaFileTable::Instance().Get(id).scriptName = Sjis(name);
}

std::string EventTest::Lua(const char* chunk) {
    lua_State* L = palvo::SystemHub::Instance().GetLuaState();
    if (luaL_dostring(L, chunk) == 0) return "";
    // The error value is on top of the stack; one that is neither a string nor a number reads as
    // null and is reported as "?". The text is copied before the stack is cleared.
    const char* message = lua_tostring(L, -1);
    std::string error = message ? message : "?";
    lua_settop(L, 0);
    return error;
}

bool EventTest::Start(const std::string& path) {
    // Redefines the global EventCheck on every call, so the latest path counts. The path stands
    // inside a single-quoted Lua literal and must not contain a quote or a backslash.
    const std::string chunk = "function EventCheck() TestSetEventText('" + path + "') return true end";
    EXPECT_EQ(Lua(chunk.c_str()), "");
    return palvo::EventState::Instance().CheckOnEnter();
}

// The order matters: buttons are set before the objects update, and the interpreter steps last, so
// it sees the window as this frame's update and draw left it.
void EventTest::Frame(std::initializer_list<int32_t> held) {
    input.Frame(held);
    kovolib::ObjectManager::Instance().Update();
    window->Draw();  // the typewriter runs in the draw
    palvo::EventState::Instance().Step();
}

int EventTest::RunToEnd(int limit) {
    palvo::EventState& events = palvo::EventState::Instance();
    // Frames count from 1 and the check comes after the frame, so an event that ends in its first
    // frame gives 1. With the default limit of 400, a result of 401 means it was still running.
    for (int frame = 1; frame <= limit; ++frame) {
        if (window->IsIdle()) {
            Frame();
        } else {
            Frame({palvo::kButtonMenu});
        }
        if (!events.IsRunning()) return frame;
    }
    return limit + 1;
}

std::string EventTest::Log() const { return kovolib::SystemLog::Instance().Text(); }

}  // namespace eventtest
