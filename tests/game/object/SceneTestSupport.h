#pragma once
// A scene drawn offscreen from the data tool's output: every generated archive mounted, the device and the
// renderer started, frames run as the game runs them (object pass, collision pass, drawing), and the scene
// taken down in the program's order.
#include <gtest/gtest.h>

#include <string>

#include "effects/EffectPlayer.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "game/data/PartyData.h"
#include "game/object/EffectLauncher.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/game/data/DataTestSupport.h"

namespace scenetest {

class GeneratedScene : public rendertest::RenderFixture {
protected:
    // Empty log and object manager, the effect player installed, the generated archives mounted, the device
    // (named after the test) and the renderer started.
    void StartScene(const char* name) {
        kovolib::SystemLog::Release();
        kovolib::ObjectManager::Instance().Reset();
        kovolib::EffectPlayer::Install();
        int slot = 0;
        for (const auto& [path, writer] : datatest::GeneratedTree().archives()) {
            if (writer.count() == 0 || datatest::IsPlaceArchive(path)) continue;
            if (slot == datatest::kPlaceArchiveSlot) ++slot;
            ASSERT_TRUE(stage_.Mount(path, slot++, writer)) << path;
        }
        const kovolib::ArchiveWriter places = datatest::MergedPlaceArchives(datatest::GeneratedTree());
        if (places.count() > 0) {
            ASSERT_TRUE(stage_.Mount("data/field/places.dat", datatest::kPlaceArchiveSlot, places));
        }
        std::string error;
        ASSERT_TRUE(stage_.OpenDevice(name, &error)) << error;
        ASSERT_TRUE(stage_.StartRenderer(&error)) << error;
    }
    // The scene's objects go first, then what the fixture loaded (ReleaseScene), the party data, the effect
    // player and the renderer.
    void TearDown() override {
        kovolib::ObjectManager::Instance().ClearScene();
        palvo::EffectLauncher::Instance().ReleaseMeshes();
        ReleaseScene();
        palvo::PartyData::Instance().Release();
        kovolib::EffectPlayer::Instance().Shutdown();
        kovolib::ObjectManager::Instance().SetEffectPlayer(nullptr);
        kovolib::ObjectManager::Instance().Reset();
        RenderFixture::TearDown();
    }
    // What a fixture loaded beside the objects, released once they have gone.
    virtual void ReleaseScene() {}

    // A frame of the scene: objects, collisions, drawing. Only every drawInterval-th frame (the first among them)
    // reaches the device's output; the others run the same draw code with the output discarded, which leaves the
    // scene's course as it is (see RenderDevice::setDiscardingOutput).
    void Frame() {
        kovolib::ObjectManager::Instance().Update();
        kovolib::CollisionList::Instance().Update();
        platform::RenderDevice* device = gl();
        const bool discard = device && drawInterval > 1 && frames_ % drawInterval != 0;
        ++frames_;
        if (discard) device->setDiscardingOutput(true);
        const bool begun = renderer().BeginFrame();
        if (begun) {
            kovolib::ObjectManager::Instance().Draw();
            renderer().EndFrame();
        }
        if (discard) device->setDiscardingOutput(false);
        ASSERT_TRUE(begun);
    }

    // Every frame is drawn unless a fixture says otherwise: the whole battles, which read no pixels back and
    // would spend most of their time in the software GL driver, draw every kSparseDrawInterval-th.
    static constexpr int32_t kSparseDrawInterval = 10;
    int32_t drawInterval = 1;

private:
    int64_t frames_ = 0;
};

}  // namespace scenetest
