/*
 * Checks the sound archive in two stages, on the generated tree's folder. First the raw effect
 * files are taken from the archive and decoded one by one, without a driver. Then the game's own
 * start-up runs against a manual audio output, and the driver's registered effects and music list
 * are inspected. The output must be installed before the start-up and removed only after the
 * driver is finalized.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/ArchiveManager.h"
#include "game/SoundService.h"
#include "sound/AudioOutput.h"
#include "sound/DirectXDriver.h"
#include "sound/MemDecode.h"
#include "sound/SoundDriver.h"
#include "sound/StreamDecoder.h"
#include "sound/StreamList.h"
#include "tests/support/GeneratedTree.h"
#include "tests/support/TestSupport.h"
#include "tests/support/GeneratedTree.h"
#include "tools/DataTree.h"

TEST(SoundData, TheEffectsAndTheMusicThatTheGameLoadsAtStartUp) {
    // The archive below is opened by a relative path, so the working directory must be the tree's
    // folder for the whole test.
    testsupport::ScopedChdir cd(testsupport::GeneratedTreeFolder());
    auto& archives = kovolib::ArchiveManager::Instance();
    archives.ReleaseAll();
    ASSERT_TRUE(archives.Load("data/stream_data.dat", 5));

    // Every effect of the table is there, decodes, and differs from the others; several are short.
    std::set<std::vector<uint8_t>> distinct;
    int shortOnes = 0;
    for (const auto& se : palvo::kSoundEffectFiles) {
        int32_t size = 0;
        const uint8_t* data = archives.GetFile(se.path, &size);
        ASSERT_NE(data, nullptr) << se.path;
        Qel::SoundHolder holder;
        ASSERT_TRUE(holder.DecodeSe(data, static_cast<size_t>(size))) << se.path;
        // Bytes divided by bytes per second: 44,100 bytes at 88,200 a second last 0.5 s and count
        // as short.
        const double seconds = static_cast<double>(holder.GetPcmLength()) / holder.GetAvgBytesPerSec();
        EXPECT_GT(seconds, 0.02) << se.path;
        if (seconds < 1.0) ++shortOnes;
        // The set holds whole file contents, so two identical effects collapse into one entry and
        // the size check below fails.
        distinct.emplace(data, data + size);
    }
    EXPECT_EQ(distinct.size(), palvo::kSoundEffectFiles.size());
    EXPECT_GE(shortOnes, 5);

    // The start-up registers all 31 and reads the music list; every piece opens and differs.
    Qel::Audio::ManualAudioOutput output;
    Qel::Audio::SetAudioOutput(&output);
    Qel::Core::CSoundDriver driver;
    palvo::SoundService service;
    palvo::StartUpSound(driver, service);
    palvo::StopSoundThread();
    for (int id = 0; id <= 30; ++id) EXPECT_TRUE(driver.IsRegistered(id)) << id;
    const auto& list = driver.GetBackEnd()->StreamList();
    ASSERT_GE(list.size(), 18u);
    int pcm = 0, looped = 0;
    std::set<std::string> files;
    for (size_t id = 0; id < list.size(); ++id) {
        EXPECT_TRUE(list[id].usable) << id;
        EXPECT_TRUE(driver.GetBackEnd()->PrepareStream(static_cast<int>(id), 0)) << id;
        // The contents are compared, not the names: the same music under two names is caught.
        files.insert(testsupport::ReadText(list[id].fileName));
        if (list[id].formatKind == Qel::kStreamPcm) ++pcm;
        Qel::DecodeOgg ogg;
        // The && order matters: only an Ogg entry is opened, and its loop end is read only after
        // the open succeeded.
        if (list[id].formatKind == Qel::kStreamOgg && ogg.Open(list[id]) && ogg.GetRecord().loopEnd != 0) ++looped;
    }
    EXPECT_EQ(files.size(), list.size());
    EXPECT_GE(pcm, 1);
    EXPECT_GE(looped, 1);
    driver.Finalize();
    // The output is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    Qel::Audio::SetAudioOutput(nullptr);
    archives.ReleaseAll();
}
