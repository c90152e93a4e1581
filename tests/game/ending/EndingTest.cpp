// The ending on the started game: the staff roll's layout and rise, the fade after frame 3900, the four
// closing messages on their timeline (the third never fades out), and the return to the title screen.
#include <gtest/gtest.h>

#include <functional>

#include "game/ending/EndingObject.h"
#include "game/object/Fade.h"
#include "tests/game/SideModeTestSupport.h"

namespace {

using palvo::ending::EndingObject;

TEST(EndingRoll, ElevenSectionsFromMinus400DownToMinus1970) {
    const auto roll = EndingObject::BuildRoll();
    ASSERT_EQ(roll.size(), 33u);  // 13 headings and 20 names
    EXPECT_EQ(roll[0].position.x, -100.0f);
    EXPECT_EQ(roll[0].position.y, -400.0f);
    EXPECT_EQ(roll[1].position.x, -80.0f);
    EXPECT_EQ(roll[1].position.y, -435.0f);
    EXPECT_EQ(roll[2].position.y, -470.0f);
    // Section 2: heading 3 80 lower, its one name 35 below it.
    EXPECT_EQ(roll[3].strip, 3);
    EXPECT_EQ(roll[3].position.x, -100.0f);
    EXPECT_EQ(roll[3].position.y, -550.0f);
    EXPECT_EQ(roll[4].strip, 13 + 0);
    EXPECT_EQ(roll[4].position.y, -585.0f);
    // The last section: heading 12 and names 15, 12, 13, 14.
    EXPECT_EQ(roll[28].strip, 12);
    EXPECT_EQ(roll[29].strip, 13 + 15);
    EXPECT_EQ(roll[32].strip, 13 + 14);
    EXPECT_EQ(roll[32].position.y, -1970.0f);
}

TEST(EndingRoll, TheMessageOpacityRisesHoldsAndFalls) {
    EXPECT_FLOAT_EQ(EndingObject::MessageOpacity(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(EndingObject::MessageOpacity(1.1f), 1.0f);
    EXPECT_FLOAT_EQ(EndingObject::MessageOpacity(2.5f), 0.5f);
}

class Ending : public sidetest::SideModeTest {
protected:
    // The ending's root while the ending runs; null once it has handed over to another scene.
    EndingObject* Root() { return SceneRoot<EndingObject>(palvo::kSceneEnding); }
    bool RunUntilEnding(const std::function<bool(EndingObject&)>& condition, int limit) {
        return RunUntilOn<EndingObject>(palvo::kSceneEnding, condition, limit);
    }
};

TEST_F(Ending, TheRollFadesAfterFrame3900AndTheMessagesRunToTheTitleScreen) {
    SwitchTo(palvo::kSceneEnding);
    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(objects().GetFreezeFrames(), 60);
    ASSERT_TRUE(RunUntilEnding([](EndingObject& e) { return e.InStaffRoll(); }, 400));
    const float top = Root()->GetRollEntries().back().position.y;
    for (int frame = 1; frame <= 3900; ++frame) {
        Step();
        ASSERT_NE(Root(), nullptr) << frame;
        ASSERT_TRUE(Root()->InStaffRoll()) << frame;
    }
    EXPECT_NEAR(Root()->GetRollEntries().back().position.y, top + 3900 * 0.6f, 0.5f);
    Step();  // frame 3901: the fade to black over 30 frames
    ASSERT_NE(Root(), nullptr);
    EXPECT_FALSE(Root()->InStaffRoll());
    const palvo::Fade* fade = Root()->GetFade();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->GetMode(), palvo::Fade::kCover);
    EXPECT_EQ(fade->GetFrames(), 30);

    ASSERT_TRUE(RunUntilEnding([](EndingObject& e) { return e.InLastMessages(); }, 200));
    EXPECT_EQ(Root()->GetPart(), 1);
    // Message 0 and 1 fade in (121 updates), stay 180 and fade out (121); message 2 never fades out.
    int updates = 0;
    bool sawTwoFading = false;
    for (EndingObject* root = Root(); root && root->GetMessageIndex() < 3 && updates < 2000; root = Root()) {
        Step();
        ++updates;
        if (Root() && Root()->GetMessageIndex() == 2 && Root()->GetMessageLevel() >= 2.0f) sawTwoFading = true;
    }
    ASSERT_NE(Root(), nullptr) << "the ending left before its last message";
    EXPECT_FALSE(sawTwoFading);
    EXPECT_EQ(updates, 2 * (121 + 180 + 121) + 121 + 180);
    EXPECT_EQ(Root()->GetMessageLevel(), 0.0f);
    // Message 3: in and shown, then the 120-frame fade and the title screen.
    ASSERT_TRUE(RunUntil([&] { return scenes().GetCurrentScene() == palvo::kSceneTitle; }, 121 + 180 + 121 + 10));
}

}  // namespace
