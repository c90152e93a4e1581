// The interpreter: the event check through the script, the frame step with its waits, the text format's
// continuation rules, and texts it cannot go on with.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/ReportError.h"
#include "game/Buttons.h"
#include "game/SystemHub.h"
#include "game/event/EventState.h"
#include "game/event/EventText.h"
#include "game/object/Fade.h"
#include "game/widget/MessageWindow.h"
#include "engine/text/TextBox.h"
#include "tests/game/event/EventTestSupport.h"

using palvo::EventArgs;
using palvo::EventState;
using eventtest::Sjis;
using eventtest::Text;

namespace {

EventState& Events() { return EventState::Instance(); }

class Interpreter : public eventtest::EventTest {};

}  // namespace

TEST(EventText, ArgumentsNumbersAndCuts) {
    // Arguments end at a blank, the last at ';'; a missing blank or ';' is a fault and takes what there is.
    {
        const std::string text = "CAMERA a -1.5 +20 30;\r\n\r\nEND ;";
        EventArgs args(text, 6);
        EXPECT_EQ(args.Next(), "a");
        EXPECT_EQ(args.NextFloat(), -1.5f);
        EXPECT_EQ(args.NextInt(), 20);
        EXPECT_EQ(args.LastInt(), 30);
        EXPECT_EQ(args.Semicolon(), 20u);
        EXPECT_FALSE(args.Faulty());
    }
    {
        const std::string text = "ADD ORLEN;\r\n\r\nWAIT 3;";  // the level is missing
        EventArgs args(text, 3);
        EXPECT_EQ(args.Next(), "ORLEN") << "an argument never runs past its command's ';'";
        EXPECT_EQ(args.Last(), "");
        EXPECT_TRUE(args.Faulty());
    }
    {
        const std::string text = "SPEED 12";
        EventArgs args(text, 5);
        EXPECT_EQ(args.LastInt(), 12);
        EXPECT_TRUE(args.Faulty());
        EXPECT_EQ(args.Semicolon(), std::string::npos);
    }
    struct Number {
        const char* text;
        int32_t value;
    } numbers[] = {{"42", 42},    {"  -7x", -7}, {"+3", 3}, {"", 0}, {"abc", 0}, {"\r\n5", 5},
                   {"99999999999", 2147483647}, {"-99999999999999999999", -2147483647 - 1}};
    for (const Number& n : numbers) EXPECT_EQ(EventArgs::ParseInt(n.text), n.value) << n.text;
    EXPECT_EQ(EventArgs::ParseFloat("12.25"), 12.25f);
    EXPECT_EQ(EventArgs::ParseFloat("3."), 3.0f);
    EXPECT_EQ(EventArgs::ParseFloat("1e5"), 1.0f) << "no exponent";
    EXPECT_EQ(EventArgs::ParseFloat("inf"), 0.0f);
    EXPECT_EQ(EventArgs::ParseFloat(std::string(400, '9')), 1.0e9f);

    std::string text = "abcdef";
    palvo::CutEventText(&text, 2);
    EXPECT_EQ(text, "cdef");
    palvo::CutEventText(&text, 4);
    EXPECT_EQ(text, "") << "a continue position at the end empties the text";
    text = "abc";
    palvo::CutEventText(&text, palvo::EventSkip(std::string::npos, 5));
    EXPECT_EQ(text, "");
    EXPECT_EQ(palvo::EventWord("TALK x;"), "TALK");
    EXPECT_EQ(palvo::EventWord("END;"), "") << "no blank, no word";
}

TEST_F(Interpreter, CommandsContinueFiveThreeOrSixBytesOn) {
    MountEvents({{"data/event/test/a.txt",
                  Text({"STAND_ON オルレン RIGHT 0;", "TALK オルレン;", "一行目", "二行目$e", "", "SPEED 20;", "",
                        "STAND_ACTIVE オルレン 1;", "WAIT 2;", "", "END ;"})}});
    ASSERT_TRUE(Start("data/event/test/a.txt"));
    struct Step {
        const char* next;  // the text's start after the frame (UTF-8)
        bool confirm;      // hold menu so the window finishes
    } steps[] = {
        {"TALK オルレン;\r\n", false},  // STAND_ON: 3 bytes after ';'
        {"SPEED 20;\r\n", false},       // TALK: 6 after the '$'
        {"SPEED 20;\r\n", false},       // waits while the window types
        {"STAND_ACTIVE", true},         // +5, in the frame the reader finishes the speech
        {"WAIT 2;", false},             // STAND_ACTIVE: +3
        {"END ;", false},
    };
    for (const Step& step : steps) {
        if (step.confirm) {
            for (int i = 0; i < 5 && !window->IsIdle(); ++i) Frame({palvo::kButtonMenu});
        } else {
            Frame();
        }
        EXPECT_EQ(Events().text().substr(0, Sjis(step.next).size()), Sjis(step.next)) << step.next;
    }
    EXPECT_EQ(palvo::MessageWindow::GetTextBox()->Speed(), 20);
    Frame();
    Frame();
    EXPECT_TRUE(Events().IsRunning()) << "WAIT 2 holds two frames";
    Frame();
    EXPECT_TRUE(Events().IsFinished());
    EXPECT_EQ(Events().text(), "END ;\r\n") << "END reads nothing of the text";
    EXPECT_EQ(palvo::MessageWindow::GetTextBox()->Speed(), 40) << "the end of the event resets the window";
}
