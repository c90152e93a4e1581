// The hub's caption lines, play time and music ids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/SystemHub.h"

using palvo::SystemHub;

namespace {

// Stands in for the object pools: hands out distinct addresses and records what happens to them.
class FakeCaptions : public SystemHub::CaptionHooks {
public:
    std::vector<std::string> events;
    palvo::InstantMessage* CreateCaption(int kind) override {
        events.push_back("create kind " + std::to_string(kind));
        return reinterpret_cast<palvo::InstantMessage*>(&slots_[next_++ % 8]);
    }
    void KillCaption(palvo::InstantMessage* caption) override {
        events.push_back("kill " + std::to_string(reinterpret_cast<long*>(caption) - slots_));
    }
    palvo::SelectMessage* CreateChoice(const std::string& first, const std::string& second) override {
        events.push_back("choice " + first + "/" + second);
        return reinterpret_cast<palvo::SelectMessage*>(&slots_[7]);
    }

private:
    long slots_[8] = {};
    int next_ = 0;
};

class SystemHubTest : public ::testing::Test {
protected:
    void SetUp() override {
        hub().Reset();
        hub().SetCaptionHooks(&captions_);
    }
    void TearDown() override { hub().Reset(); }
    static SystemHub& hub() { return SystemHub::Instance(); }
    FakeCaptions captions_;
};

TEST_F(SystemHubTest, CaptionObjectsFollowTheirTexts) {
    palvo::InstantMessage* first = hub().SetCaption("hello");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(hub().SetCaption("again"), first);  // text over text keeps the object
    EXPECT_EQ(hub().GetCaptionText(), "again");
    EXPECT_EQ(hub().SetCaption(""), nullptr);  // empty ends it
    EXPECT_EQ(hub().SetCaption(""), nullptr);  // empty over empty makes nothing
    EXPECT_EQ(captions_.events, (std::vector<std::string>{"create kind 0", "kill 0"}));

    captions_.events.clear();
    ASSERT_NE(hub().SetNotice("item"), nullptr);
    EXPECT_EQ(captions_.events, (std::vector<std::string>{"create kind 1"}));  // the lower line
    EXPECT_EQ(hub().GetNoticeText(), "item");
}

TEST_F(SystemHubTest, ClearCaptionsForgetsObjectsSoTheNextTextGetsANewOne) {
    palvo::InstantMessage* old = hub().SetCaption("field");
    hub().SetNotice("notice");
    EXPECT_NE(hub().ShowTwoLineNotice("yes", "no"), nullptr);
    long window = 0;
    hub().SetFieldMessageWindow(reinterpret_cast<palvo::MessageWindow*>(&window));
    captions_.events.clear();
    hub().ClearCaptions();  // at a scene's end: the objects are gone with the scene, not ended here
    EXPECT_TRUE(captions_.events.empty());
    EXPECT_EQ(hub().GetFieldMessageWindow(), nullptr);
    EXPECT_EQ(hub().GetCaptionText(), "");
    EXPECT_EQ(hub().GetNoticeText(), "");
    EXPECT_EQ(hub().GetChoiceWindow(), nullptr);
    EXPECT_EQ(hub().GetCaptionObject(), nullptr);
    palvo::InstantMessage* fresh = hub().SetCaption("title");
    EXPECT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(captions_.events, (std::vector<std::string>{"create kind 0"}));
    // Without hooks the texts are kept and there is no display object.
    hub().SetCaptionHooks(nullptr);
    hub().ClearCaptions();
    EXPECT_EQ(hub().SetCaption("text"), nullptr);
    EXPECT_EQ(hub().GetCaptionText(), "text");
}

TEST_F(SystemHubTest, PlayTimeMusicIdsAndServices) {
    hub().SetPlayTime(0.0);
    hub().AddPlayTime(17);
    EXPECT_DOUBLE_EQ(hub().GetPlayTime(), 0.017);
    hub().AddPlayTime(0xFFFFFFFFu);  // taken as unsigned
    EXPECT_DOUBLE_EQ(hub().GetPlayTime(), 0.017 + 4294967.295);

    EXPECT_EQ(hub().GetBattleBgm(), -1);
    EXPECT_EQ(hub().GetCurrentBgm(), -1);
    hub().SetBattleBgm(9);
    hub().SetSoundDriver(nullptr);
    EXPECT_EQ(hub().GetBattleBgm(), 3);  // setting the driver resets the battle music
    EXPECT_EQ(hub().GetDevice(), nullptr);
    EXPECT_EQ(hub().GetDisplayState(), 0);
}

}  // namespace
