#pragma once
// The started game the replays run on, restarted between the two runs of a replay, and the replay files beside
// the tests.
#include <cstdlib>
#include <string>

#include "game/SystemConfig.h"
#include "platform/FileIO.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/replay/BattleReplayer.h"
#include "tests/game/replay/Replay.h"
#include "tests/support/TestSupport.h"

namespace replaytest {

inline std::string ReplayPath(const char* name) {
    return testsupport::SourceDir() + "/tests/game/replay/" + name + ".replay";
}

inline bool RecordingAsked(const char* name) {
    const char* which = std::getenv("LUMIVANE_RECORD_REPLAYS");
    return which && (std::string(which) == "all" || std::string(which) == name);
}

class ReplayGameTest : public gametest::StartedGameTest {
protected:
    // The game starts with the low-spec option (no bloom, no multisampling): what a battle does is the same, and
    // the software GL driver of the test machines draws it several times faster.
    void SetUp() override {
        palvo::SettingsOptions options;
        options.lowSpec = 1;
        int32_t codes[palvo::kAssignableKeys];
        for (int i = 0; i < palvo::kAssignableKeys; ++i) codes[i] = palvo::SystemConfig::kDefaultPadTable[i].code;
        ASSERT_TRUE(platform::WriteFileAtomic(palvo::kSettingsFileName, palvo::WriteSettingsFile(codes, options)));
        StartedGameTest::SetUp();
    }
    // A freshly started game for the next run.
    void Restart() {
        game_->Finalize();
        delete game_;
        palvo::SystemHub::Instance().Reset();
        palvo::SystemConfig::Instance().Reset();
        game_ = new palvo::PalvoGame();
        ASSERT_TRUE(game_->Initialize()) << kovolib::SystemLog::Instance().Text();
    }
    BattleReplayer Replayer() { return BattleReplayer(*game_, input_, clock_); }
    static Replay Load(const char* name) {
        Replay replay;
        std::string error;
        EXPECT_TRUE(ParseReplay(testsupport::ReadText(ReplayPath(name)), &replay, &error)) << name << ": " << error;
        return replay;
    }
};

}  // namespace replaytest
