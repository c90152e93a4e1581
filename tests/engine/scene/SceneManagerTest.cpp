/*
 * Drives the scene manager frame by frame and checks its switching rules against an ordered trace
 * of scene calls. Recording scenes append each life-cycle call to one shared list, and a callback
 * looked up by scene id runs inside a scene's update to request the next scene. Most tests start a
 * scene, install such a request, run a frame and compare the joined trace with a literal string.
 * The manager and the registry are singletons that outlive a test, so the fixture refills the
 * registry before each test and shuts the manager down afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/SystemLog.h"
#include "engine/scene/SceneManager.h"

using kovolib::SceneManager;
using kovolib::SceneRegistry;

namespace {

std::vector<std::string> g_trace;
// What a scene's Update does, by scene id (requests changes through the manager, like the game's objects).
std::map<int, std::function<void()>> g_onUpdate;
// Numbers the scenes in order of construction, which tells two instances of one id apart:
// restarting scene 4 shows as 4#1 followed by 4#2.
int g_instances = 0;

std::string Joined() {
    std::string out;
    for (const std::string& e : g_trace) out += (out.empty() ? "" : " ") + e;
    return out;
}

// Each event names the scene id and, where it matters, the next id the scene sees.
template <int Id, bool StartOk = true>
class RecordingScene : public kovolib::Scene {
public:
    RecordingScene() : instance_(++g_instances) {}
    ~RecordingScene() override { g_trace.push_back("delete" + Tag()); }
    bool Start() override {
        g_trace.push_back("start" + Tag() + "(next " + std::to_string(Next()) + ")");
        return StartOk;
    }
    bool Update() override {
        g_trace.push_back("update" + Tag());
        // The count check comes first because operator[] would insert an empty function for an
        // unlisted id, and calling that throws.
        if (g_onUpdate.count(Id)) g_onUpdate[Id]();
        // Read after the callback, so a quit requested during this update already makes it return
        // false.
        return Next() != kovolib::kSceneQuit;
    }
    bool Draw() override {
        g_trace.push_back("draw" + Tag());
        return true;
    }
    void End() override { g_trace.push_back("end" + Tag() + "(next " + std::to_string(Next()) + ")"); }

private:
    static int Next() { return SceneManager::Instance().GetNextScene(); }
    std::string Tag() const { return std::to_string(Id) + "#" + std::to_string(instance_); }
    int instance_;
};

using Title = RecordingScene<1>;
using Map = RecordingScene<3>;
using Field = RecordingScene<4>;
using Battle = RecordingScene<5>;

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_trace.clear();
        g_onUpdate.clear();
        g_instances = 0;
        SceneRegistry& registry = SceneRegistry::Instance();
        // Must precede the registrations: an id that is already taken keeps its first class.
        registry.Clear();
        registry.Register<Title>(1);
        registry.Register<Map>(3);
        registry.Register<Field>(4);
        registry.Register<Battle>(5);
        manager().Init();
    }
    void TearDown() override {
        manager().Shutdown();
        // The hook is stored in the singleton and would otherwise still be set in the next test.
        manager().SetStartFailedHook(nullptr);
        g_onUpdate.clear();
    }
    static SceneManager& manager() { return SceneManager::Instance(); }

    // One frame of the frame tick: update, then draw; false when the program is to end.
    bool Tick() {
        // A false update skips the draw, so a quitting frame leaves no draw entry in the trace.
        if (!manager().Update()) return false;
        return manager().Draw();
    }
    void Request(int from, int to) {
        // Captures the target by value because the callback runs after this function has returned.
        // It stays installed and repeats the request on each update of that scene until replaced.
        g_onUpdate[from] = [to] { SceneManager::Instance().SetNextScene(to); };
    }
};

TEST_F(SceneManagerTest, StartUpMakesTheTitleCurrent) {
    EXPECT_TRUE(manager().StartScene(1));
    EXPECT_EQ(manager().GetCurrentScene(), 1);
    EXPECT_EQ(manager().GetPreviousScene(), 0);
    EXPECT_EQ(manager().GetNextScene(), 0);
    EXPECT_EQ(Joined(), "start1#1(next 0)");
}

TEST_F(SceneManagerTest, ASwitchHappensAtTheEndOfTheUpdateStepAndTheNewSceneDrawsThatFrame) {
    manager().StartScene(1);
    Request(1, 4);
    g_trace.clear();
    EXPECT_TRUE(Tick());
    // The old End still sees the target; the new Start sees the request cleared; no update before the draw.
    EXPECT_EQ(Joined(), "update1#1 end1#1(next 4) delete1#1 start4#2(next 0) draw4#2");
    EXPECT_EQ(manager().GetCurrentScene(), 4);
    EXPECT_EQ(manager().GetPreviousScene(), 1);
    EXPECT_EQ(manager().GetNextScene(), 0);
}

TEST_F(SceneManagerTest, RequestingTheCurrentIdRestartsItWithAFreshInstance) {
    manager().StartScene(4);
    Request(4, 4);
    g_trace.clear();
    EXPECT_TRUE(Tick());
    EXPECT_EQ(Joined(), "update4#1 end4#1(next 4) delete4#1 start4#2(next 0) draw4#2");
    EXPECT_EQ(manager().GetPreviousScene(), 4);
    EXPECT_EQ(manager().GetCurrentScene(), 4);
}

TEST_F(SceneManagerTest, OnlyTheLastRequestOfAFrameCountsAndZeroWithdraws) {
    manager().StartScene(1);
    g_onUpdate[1] = [] {
        SceneManager::Instance().SetNextScene(4);
        SceneManager::Instance().SetNextScene(5);
    };
    EXPECT_TRUE(Tick());
    EXPECT_EQ(manager().GetCurrentScene(), 5);
    EXPECT_EQ(manager().GetPreviousScene(), 1);

    g_onUpdate[5] = [] {
        SceneManager::Instance().SetNextScene(3);
        SceneManager::Instance().SetNextScene(0);
    };
    g_trace.clear();
    EXPECT_TRUE(Tick());
    // Still instance 2: scene 4 was requested first but never constructed, otherwise scene 5 would
    // carry number 3.
    EXPECT_EQ(Joined(), "update5#2 draw5#2");
}

TEST_F(SceneManagerTest, MinusOneEndsAfterTheUpdateStepWithoutDrawingAndEndsTheSceneOnceAtShutdown) {
    manager().StartScene(1);
    Request(1, -1);
    g_trace.clear();
    EXPECT_FALSE(Tick());
    EXPECT_EQ(Joined(), "update1#1");
    manager().Shutdown();
    EXPECT_EQ(Joined(), "update1#1 end1#1(next -1) delete1#1");
    // The id outlives the scene object, which the trace above shows as deleted.
    EXPECT_EQ(manager().GetCurrentScene(), 1);
    EXPECT_EQ(SceneRegistry::Instance().size(), 0u);
    manager().Shutdown();  // no scene: only empties the registry
    EXPECT_EQ(Joined(), "update1#1 end1#1(next -1) delete1#1");
}

int g_failedId = 0;

TEST_F(SceneManagerTest, AnIdWithoutASceneEndsTheProgramAfterTheOldSceneEnded) {
    manager().SetStartFailedHook([](int32_t id) { g_failedId = id; });
    g_failedId = 0;
    manager().StartScene(1);
    Request(1, 2);
    g_trace.clear();
    // The search below starts at the log's present length, so an equal message from earlier cannot
    // satisfy it.
    const size_t mark = kovolib::SystemLog::Instance().Text().size();
    EXPECT_FALSE(Tick());
    EXPECT_EQ(Joined(), "update1#1 end1#1(next 2) delete1#1");
    EXPECT_EQ(g_failedId, 2);
    // The failed id still becomes the current one, although no object exists for it.
    EXPECT_EQ(manager().GetCurrentScene(), 2);
    EXPECT_EQ(manager().GetSceneObject(), nullptr);
    EXPECT_NE(kovolib::SystemLog::Instance().Text().find("###Error::SceneManager::StartScene no scene for id 2", mark),
              std::string::npos);
    // Without a scene the manager answers false instead of touching a null scene.
    EXPECT_FALSE(manager().Update());
    EXPECT_FALSE(manager().Draw());
}

TEST_F(SceneManagerTest, ASceneWhoseStartFailsEndsTheProgram) {
    SceneRegistry::Instance().Register<RecordingScene<8, false>>(8);
    manager().StartScene(1);
    Request(1, 8);
    EXPECT_FALSE(Tick());
    EXPECT_EQ(manager().GetCurrentScene(), 8);
    // Unlike an unregistered id, a failed Start leaves the constructed scene in the manager.
    EXPECT_NE(manager().GetSceneObject(), nullptr);  // ended and deleted at shutdown
}

TEST_F(SceneManagerTest, TheFirstRegistrationOfAnIdStays) {
    EXPECT_FALSE(SceneRegistry::Instance().Register<Map>(1));
    g_trace.clear();
    manager().StartScene(1);
    // Each class carries its id as a template argument, so if Map had replaced Title the trace
    // would read start3#1.
    EXPECT_EQ(Joined(), "start1#1(next 0)");
    EXPECT_EQ(SceneRegistry::Instance().Create(2), nullptr);
}

}  // namespace
