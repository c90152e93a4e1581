#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ObjectManager.h"
#include "game/object/GameObjectKeys.h"
#include "game/object/PhaseObjectBase.h"

namespace {

std::vector<std::string> g_phases;

// A scene root as the game's roots are written: count the frame, then run the phase.
class TestRoot : public palvo::PhaseObjectBase {
public:
    void Init() override { SetPhase(&TestRoot::Opening); }
    void Update() override {
        ++frame_;
        RunPhase();
    }
    void Opening() {
        g_phases.push_back("opening " + std::to_string(frame_));
        if (frame_ == 2) SetPhase(&TestRoot::Running);
    }
    void Running() {
        g_phases.push_back("running " + std::to_string(frame_));
        if (frame_ == 2) phase_.Clear();
    }
};

TEST(PhaseObjectBase, IsASceneRootThatRunsItsPhaseAndRestartsTheCountOnAChange) {
    auto& manager = kovolib::ObjectManager::Instance();
    manager.Reset();
    manager.Reserve<TestRoot>(1);
    TestRoot* root = manager.Create<TestRoot>();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetKind(), palvo::kKindSceneRoot);
    EXPECT_EQ(root->GetUpdateKey(), 10u);
    EXPECT_EQ(root->GetDrawKey(), 300000u);
    EXPECT_EQ(root->GetFade(), nullptr);

    g_phases.clear();
    for (int i = 0; i < 5; ++i) manager.Update();
    // After the change the count starts again; with no phase set an update only counts.
    EXPECT_EQ(g_phases, (std::vector<std::string>{"opening 1", "opening 2", "running 1", "running 2"}));
    EXPECT_EQ(root->GetFrameCount(), 3);
    root->SetFade(nullptr);
    EXPECT_EQ(root->GetFade(), nullptr);
    manager.ClearScene();
    manager.Reset();
}

}  // namespace
