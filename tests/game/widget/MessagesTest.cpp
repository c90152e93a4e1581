// The message window's states under scripted buttons, the caption panels that follow the SystemHub's captions,
// and the choice box. Texts are drawn through a recording font device, so the typewriter runs without a GPU.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/FontManager.h"
#include "engine/scene/ObjectManager.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "engine/text/TextBox.h"
#include "engine/render/TextureManager.h"
#include "game/widget/CaptionObjects.h"
#include "game/widget/CursorParts.h"
#include "game/widget/InstantMessage.h"
#include "game/widget/MessageWindow.h"
#include "game/widget/SelectMessage.h"
#include "platform/GlyphFont.h"
#include "tests/engine/text/FontTestSupport.h"
#include "tests/game/widget/WidgetTestSupport.h"

using palvo::InstantMessage;
using palvo::MessageWindow;
using palvo::SelectMessage;
using palvo::SystemHub;

namespace {

using palvo::kButtonDecide;
using palvo::kButtonDown;
using palvo::kButtonMenu;
using palvo::kButtonStart;
using palvo::kButtonUp;

// A scene without a device: the object manager, the texts and the textures as a scene start leaves them.
class WidgetScene : public ::testing::Test {
protected:
    // Before the members of the fixtures below, which install their input and sound in the hub.
    WidgetScene() { SystemHub::Instance().Reset(); }
    // The object manager, font manager and texture manager outlive a test, so each scene starts by
    // resetting them, with a null device for textures and fonts.
    void SetUp() override {
        ASSERT_TRUE(platform::GlyphFace::Instance().Open()) << "fonts-ipafont-gothic must be installed";
        kovolib::SystemLog::Release();
        kovolib::TextureManager::Instance().Reset(nullptr);
        kovolib::FontManager::Instance().Init(nullptr);
        objects().Reset();
    }
    void TearDown() override {
        kovolib::FontManager::Instance().ReleaseAll();
        objects().ClearScene();
        objects().Reset();
        // The hooks sit in the hub, a singleton, so they are taken out here, also for fixtures
        // that never set them.
        SystemHub::Instance().SetCaptionHooks(nullptr);
        kovolib::TextureManager::Instance().ReleaseAll();
    }
    static kovolib::ObjectManager& objects() { return kovolib::ObjectManager::Instance(); }

    kovolib::ErrorCapture errors;  // the pictures do not load without a device
    fonttest::RecordingFontDevice fonts;
};

// Drives one message window directly, without the object manager's update, so a test decides
// exactly when it is updated and drawn.
class MessageWindowTest : public WidgetScene {
protected:
    void SetUp() override {
        WidgetScene::SetUp();
        // The pool for the window is reserved after the base SetUp, which resets the object
        // manager, and before Create takes the window from it.
        objects().Reserve<MessageWindow>(1);
        window = objects().Create<MessageWindow>();
        ASSERT_NE(window, nullptr);
    }
    // One frame: the buttons, the window's update and its draw (which runs the typewriter).
    int Frame(std::initializer_list<int32_t> held = {}) {
        // The order matters: the update sees the buttons of this frame but the typing as the
        // previous draw left it. A page completed by a press is therefore noticed one frame later.
        input.Frame(held);
        window->Update();
        window->Draw();
        return window->GetState();
    }

    widgettest::ScriptedInput input;
    // Belongs to the scene; TearDown clears it with the other objects.
    MessageWindow* window = nullptr;
};

TEST_F(MessageWindowTest, IsIdleWhenClosedOrFinished) {
    EXPECT_TRUE(window->IsIdle());
    EXPECT_FALSE(window->IsVisible());
    EXPECT_NE(window->GetFlags() & kovolib::kFlagPostPass, 0u);
    // Setting a text does not open the window, so it stays idle until Open.
    window->SetText("hello");
    EXPECT_TRUE(window->IsIdle());
    window->Open();
    EXPECT_FALSE(window->IsIdle());
    EXPECT_TRUE(window->IsVisible());
    // Reset closes the window and also puts the shared text box back: no text, and a speed of 40.
    window->Reset();
    EXPECT_TRUE(window->IsIdle());
    EXPECT_FALSE(window->IsVisible());
    EXPECT_STREQ(MessageWindow::GetTextBox()->Text(), "");
    EXPECT_EQ(MessageWindow::GetTextBox()->Speed(), 40);
}

TEST_F(MessageWindowTest, PressesCompleteThePageContinueAfterABreakAndFinishTheMessage) {
    struct Step {
        int32_t button;  // 0: none
        int state;       // after the frame
    };
    // The empty frames between presses let the button go, so that the next one counts as a new
    // press. State 2 lasts through typing and waiting at the break, 3 is the finished message.
    const std::vector<Step> scripts[] = {
        // A press while typing shows the page at once; the next one passes the break; the last one finishes.
        {{0, 2}, {kButtonDecide, 2}, {0, 2}, {kButtonStart, 2}, {0, 2}, {kButtonDecide, 3}},
        // A press on the first update after opening only starts the typing.
        {{kButtonDecide, 2}, {0, 2}, {kButtonDecide, 2}, {0, 2}, {kButtonDecide, 2}, {0, 2}, {kButtonDecide, 3}},
    };
    const char* texts[] = {"first page$n\r\nsecond page", "page one$n\r\npage two"};
    for (int s = 0; s < 2; ++s) {
        const std::vector<Step>& script = scripts[s];
        window->SetSpeaker("ORLEN");
        window->SetText(texts[s]);  // the same text again would change nothing
        // The second message opens on a window left finished by the first, with no Reset between,
        // so Open has to start it over.
        window->Open();
        for (size_t i = 0; i < script.size(); ++i) {
            const int state = script[i].button ? Frame({script[i].button}) : Frame();
            EXPECT_EQ(state, script[i].state) << "step " << i;
        }
        EXPECT_TRUE(window->IsIdle());
    }
}

TEST_F(MessageWindowTest, WaitingForTheTypewriterThenPressingThroughBothPages) {
    window->SetText("first page$n\r\nsecond page");
    window->Open();
    int frames = 0;
    // Ends at 200 frames, so a typewriter that stalls fails the test and does not hang it.
    while (!MessageWindow::GetTextBox()->Line(0).IsDone() && frames < 200) {
        EXPECT_EQ(Frame(), 2);
        ++frames;
    }
    ASSERT_LT(frames, 200);
    // A hundred more frames without a button must not carry the text past the break.
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_FALSE(MessageWindow::GetTextBox()->IsFinished()) << "the second page waits for a key";
    EXPECT_EQ(Frame({kButtonDecide}), 2);  // passes the break
    // Lets the button go, so the next press is a new one; it comes while page two is still being
    // typed.
    Frame();
    EXPECT_EQ(Frame({kButtonDecide}), 2) << "the second page is still being typed: the press completes it";
    Frame();
    EXPECT_EQ(Frame({kButtonDecide}), 3);
}

TEST_F(MessageWindowTest, HoldingMenuFinishesEveryMessageAsSoonAsItIsComplete) {
    const char* texts[] = {"one long message that takes a while to type out$n\r\nand a second page",
                           "another message", "a third"};
    // Menu stays held from one message to the next, so finishing must not depend on a fresh press.
    for (const char* text : texts) {
        window->SetText(text);
        window->Open();
        // Menu shows the text whole, past the page break too, but the draw comes after the update:
        // this frame ends in state 1, and the next update sees the text complete and goes to 3.
        EXPECT_EQ(Frame({kButtonMenu}), 1) << "shown whole, drawn, not yet seen complete";
        EXPECT_EQ(Frame({kButtonMenu}), 3) << text;
        // Finishing a message switches the show-all mode off again, so it does not carry over into
        // the next text by itself.
        EXPECT_FALSE(MessageWindow::GetTextBox()->ShowAll());
    }
    Frame();  // let go of menu
    EXPECT_FALSE(MessageWindow::GetTextBox()->ShowAll());
}

// Captions and notices are made by the hub through its hooks, so the fixture needs both the hooks
// and a reserved pool; two panels leave room for one of each.
class CaptionTest : public WidgetScene {
protected:
    void SetUp() override {
        WidgetScene::SetUp();
        objects().Reserve<InstantMessage>(2);
        SystemHub::Instance().SetCaptionHooks(&palvo::CaptionObjects::Instance());
    }
};

TEST_F(CaptionTest, APanelFollowsItsCaptionAndClearsItAfterItsDisplayFrames) {
    SystemHub& hub = SystemHub::Instance();
    InstantMessage* panel = hub.SetCaption("treasure");
    ASSERT_NE(panel, nullptr);
    // The panel will remove itself, and a raw pointer cannot tell that; the handle can be asked
    // afterwards.
    kovolib::ObjectHandle<InstantMessage> handle(panel);
    panel->SetDisplayFrames(60);
    EXPECT_EQ(panel->GetKind(), InstantMessage::kCaption);
    EXPECT_EQ(panel->GetPosition(), kovolib::Vec3(70.0f, 230.0f, 0.0f));
    // With 60 display frames the panel is still there after 60 updates. The next one clears the
    // hub's text, the panel and the hub's reference to it together.
    for (int update = 1; update <= 60; ++update) objects().Update();
    EXPECT_EQ(panel->GetText(), "treasure");
    EXPECT_TRUE(handle.IsAlive());
    EXPECT_EQ(hub.GetCaptionText(), "treasure");
    objects().Update();  // the 61st
    EXPECT_EQ(hub.GetCaptionText(), "");
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(hub.GetCaptionObject(), nullptr);
}

TEST_F(CaptionTest, APanelWithoutDisplayFramesStaysAndPicksUpANewText) {
    SystemHub& hub = SystemHub::Instance();
    InstantMessage* notice = hub.SetNotice("the way is shut");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetKind(), InstantMessage::kNotice);
    EXPECT_EQ(notice->GetPosition(), kovolib::Vec3(70.0f, 100.0f, 0.0f));
    for (int update = 0; update < 200; ++update) objects().Update();
    EXPECT_EQ(notice->GetText(), "the way is shut");
    // A second notice reuses the panel. The panel reads the hub's text in its own update, so the
    // new words appear after the next one.
    EXPECT_EQ(hub.SetNotice("go round"), notice) << "no new panel";
    objects().Update();
    EXPECT_EQ(notice->GetText(), "go round");
    EXPECT_EQ(kovolib::ObjectFactory<InstantMessage>::Instance().liveCount(), 1u);
    kovolib::ObjectHandle<InstantMessage> handle(notice);
    // An empty text removes the panel at once, without waiting for an update.
    hub.SetNotice("");
    EXPECT_FALSE(handle.IsAlive());
    // A panel that went with its scene is not killed again by the next clearing.
    InstantMessage* caption = hub.SetCaption("caption");
    // The scene takes the panel away while the hub still has its caption set, so the empty caption
    // below meets a panel that is already dead.
    objects().ClearScene();
    objects().Reserve<InstantMessage>(2);
    hub.SetCaption("");
    // Looks at the pointer's value alone; the panel behind it is gone and must not be touched.
    EXPECT_NE(caption, nullptr);
}

class SelectMessageTest : public WidgetScene {
protected:
    void SetUp() override {
        WidgetScene::SetUp();
        objects().Reserve<SelectMessage>(1);
        SystemHub::Instance().SetCaptionHooks(&palvo::CaptionObjects::Instance());
        // The box comes from the hub, as in the game, with "yes" as option 0 and "no" as option 1.
        box = SystemHub::Instance().ShowTwoLineNotice("yes", "no");
        ASSERT_NE(box, nullptr);
    }
    // Unlike the message window's frame, this one updates through the object manager and draws
    // nothing.
    void Frame(std::initializer_list<int32_t> held = {}) {
        input.Frame(held);
        objects().Update();
    }

    widgettest::ScriptedInput input;
    SelectMessage* box = nullptr;
};

TEST_F(SelectMessageTest, IgnoresTheOpeningPressWrapsAndLatchesTheDecision) {
    widgettest::SoundProbe cursorSound(palvo::kSeCursor);
    Frame({kButtonDecide});  // the press that opened it
    // Updates 2 to 9 alternate down and decide, so each frame brings a new press that must be
    // ignored. Update 9 holds decide, which makes the down on update 10 a fresh press.
    for (int update = 2; update <= 9; ++update) {
        if (update % 2) {
            Frame({kButtonDecide});
        } else {
            Frame({kButtonDown});
        }
    }
    EXPECT_EQ(box->GetResult(), -1);
    EXPECT_EQ(box->GetChoice(), 0);
    EXPECT_FALSE(cursorSound.Played());
    Frame({kButtonDown});  // the tenth update takes input
    EXPECT_EQ(box->GetChoice(), 1);
    EXPECT_TRUE(cursorSound.Played());
    // Down must be let go before it can count as pressed again.
    Frame();
    Frame({kButtonDown});  // down on the last option wraps to the first
    EXPECT_EQ(box->GetChoice(), 0);
    EXPECT_TRUE(cursorSound.Played());
    EXPECT_EQ(box->GetCursor()->GetIndex(), 0);
    // Up from option 0 wraps the other way, to option 1.
    Frame({kButtonUp});
    EXPECT_EQ(box->GetChoice(), 1);
    EXPECT_TRUE(cursorSound.Played());
    EXPECT_EQ(box->GetResult(), -1);
    Frame({kButtonDecide});
    EXPECT_EQ(box->GetResult(), 1);
    Frame();
    Frame({kButtonDown});
    Frame({kButtonUp});
    EXPECT_EQ(box->GetResult(), 1) << "nothing changes once decided";
    // Played answers for the time since it was last asked: it was true for the up press, and the
    // two presses after the decision add no sound.
    EXPECT_FALSE(cursorSound.Played());
}

TEST_F(SelectMessageTest, DecidingPlaysTheDecideSound) {
    widgettest::SoundProbe decideSound(palvo::kSeDecide);
    // Runs one update fewer than kInputDelay, so the decide press lands on the first update that
    // takes input and picks option 0, where the cursor starts.
    for (int update = 1; update < SelectMessage::kInputDelay; ++update) Frame();
    Frame({kButtonDecide});
    EXPECT_EQ(box->GetResult(), 0);
    EXPECT_TRUE(decideSound.Played());
}

}  // namespace
