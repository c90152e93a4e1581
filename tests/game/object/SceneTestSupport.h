#pragma once
// A scene drawn offscreen from the data tool's output: every generated archive mounted, the device and the
// renderer started, frames run as the game runs them (object pass, collision pass, drawing), and the scene
// taken down in the program's order.
#include <gtest/gtest.h>

#include <string>

#include "effects/EffectPlayer.h"
#include "engine/assets/ArchiveFile.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectManager.h"
#include "game/data/PartyData.h"
#include "game/object/EffectLauncher.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/game/data/DataTestSupport.h"

namespace scenetest {

class GeneratedScene : public rendertest::RenderFixture {
protected:
    static constexpr int kFieldSlot = 10;

    // Empty log and object manager, the effect player installed, the generated archives mounted, the device
    // (named after the test) and the renderer started.
    void StartScene(const char* name) {
        kovolib::SystemLog::Release();
        kovolib::ObjectManager::Instance().Reset();
        kovolib::EffectPlayer::Install();
        int slot = 0;
        // The places' archives share one slot (10, the field's), so that every place fits beside the others.
        kovolib::ArchiveWriter fields;
        for (const auto& [path, writer] : datatest::GeneratedTree().archives()) {
            if (writer.count() == 0) continue;
            if (path.rfind("data/field/", 0) == 0) {
                const std::vector<uint8_t> bytes = writer.Build();
                std::vector<kovolib::ArchiveRecord> records;
                std::string why;
                ASSERT_TRUE(kovolib::ParseArchive(bytes.data(), bytes.size(), &records, &why)) << path << why;
                for (const kovolib::ArchiveRecord& r : records)
                    fields.Add(r.name, std::vector<uint8_t>(bytes.begin() + r.offset, bytes.begin() + r.offset + r.size));
                continue;
            }
            if (slot == kFieldSlot) ++slot;
            ASSERT_TRUE(stage_.Mount(path, slot++, writer)) << path;
        }
        if (fields.count() > 0) {
            ASSERT_TRUE(stage_.Mount("data/field/places.dat", kFieldSlot, fields));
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

    // A frame of the scene: objects, collisions, drawing.
    void Frame() {
        kovolib::ObjectManager::Instance().Update();
        kovolib::CollisionList::Instance().Update();
        ASSERT_TRUE(renderer().BeginFrame());
        kovolib::ObjectManager::Instance().Draw();
        renderer().EndFrame();
    }
};

}  // namespace scenetest
