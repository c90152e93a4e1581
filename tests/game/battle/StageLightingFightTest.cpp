// A battle started on a stage's map with the name of the stage's environment file (as the map scripts give it)
// fights under that file's lighting, fog and bloom, read from the data tool's files; without a name the stage
// keeps the built-in values.
#include <gtest/gtest.h>

#include "engine/render/RenderManager.h"
#include "engine/render/passes/BrightnessPass.h"
#include "game/battle/BattleBoard.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleState.h"
#include "game/data/BgEnvFile.h"
#include "tests/game/battle/RealFightSupport.h"

namespace palvo::battle {
namespace {

using kovolib::Vec3;

class StageLightingFight : public RealFight {
protected:
    void SetUp() override {
        RealFight::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(stage_.StartPasses());  // the bloom pass the stage sets
        const Joiner orlen{chara::ORLEN};
        JoinParty({&orlen, 1});
    }
    // The battle on the map with the name given, a few frames into its start.
    void Start(int32_t map, const char* envFile) {
        BattleState::Instance().SetBattleBGEnvFile(envFile);
        ASSERT_NE(StartBattle(chara::FAIRY, 1, map), nullptr);
        for (int i = 0; i < 5; ++i) Frame();
        const BattleBoard* board = BattleState::Instance().GetBoard();
        ASSERT_NE(board, nullptr);
        ASSERT_NE(board->GetBattleField(), nullptr) << "map " << map << " has a stage";
    }
    static void ExpectVec(const Vec3& got, const Vec3& want, const char* what) {
        EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
        EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
        EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
    }
    struct Look {
        Vec3 ambient, light, fog;
        float fogNear, fogFar, bloomAdd, bloomBorder;
        int32_t blur;
    };
    void ExpectLook(const Look& look) {
        kovolib::RenderManager& r = kovolib::RenderManager::Instance();
        ExpectVec(*r.GetAmbient(), look.ambient, "ambient");
        ExpectVec(r.GetLightColor(), look.light, "light colour");
        ExpectVec(r.GetFogColor(), look.fog, "fog colour");
        EXPECT_FLOAT_EQ(r.GetFogNearFar()[0], look.fogNear);
        EXPECT_FLOAT_EQ(r.GetFogNearFar()[1], look.fogFar);
        kovolib::BrightnessPass* bloom = r.GetBrightnessPass();
        ASSERT_NE(bloom, nullptr);
        EXPECT_FLOAT_EQ(bloom->GetAddColor(), look.bloomAdd);
        EXPECT_FLOAT_EQ(bloom->GetBorder(), look.bloomBorder);
        EXPECT_EQ(bloom->GetBlurCount(), look.blur);
    }
};

TEST_F(StageLightingFight, TheForestFightsInItsGreenFog) {
    ASSERT_NO_FATAL_FAILURE(Start(3, "data/field/forest/battle_env.dat"));
    ExpectLook({{0.22f, 0.30f, 0.24f}, {0.55f, 0.70f, 0.50f}, {0.20f, 0.32f, 0.24f}, 200.0f, 2600.0f, 0.45f, 0.40f,
                2});
}

TEST_F(StageLightingFight, TheSunFarmFightsUnderItsGlow) {
    ASSERT_NO_FATAL_FAILURE(Start(7, "data/field/sunfarm/battle_env.dat"));
    ExpectLook({{0.50f, 0.42f, 0.30f}, {1.00f, 0.86f, 0.60f}, {1.0f, 0.9f, 0.7f}, 0.0f, 8000.0f, 0.65f, 0.45f, 3});
}

TEST_F(StageLightingFight, WithoutANameTheStageKeepsTheBuiltInLook) {
    ASSERT_NO_FATAL_FAILURE(Start(3, ""));
    const BgEnvRecord d = DefaultBgEnv();
    ExpectLook({d.ambient, d.lightColor, d.fogColor, d.fogNear, d.fogFar, d.bloomAddColor, d.bloomBorder,
                d.bloomBlurCount});
}

}  // namespace
}  // namespace palvo::battle
