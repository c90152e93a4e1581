// The interpreter: the event check through the script, the frame step with its waits, the text format's
// continuation rules, and texts it cannot go on with.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "game/Buttons.h"
#include "game/data/CharaFileTable.h"
#include "game/data/GameFlags.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/widget/GraphicsRegistry.h"
#include "game/widget/SelectMessage.h"
#include "game/SystemHub.h"
#include "game/event/EventState.h"
#include "game/data/EventText.h"
#include "game/object/Fade.h"
#include "game/widget/MessageWindow.h"
#include "engine/text/TextBox.h"
#include "tests/game/event/EventTestSupport.h"

using palvo::EventArgs;
using palvo::EventState;
using eventtest::Sjis;
using eventtest::Text;

namespace {

// The interpreter is a single shared instance, so its state, text and pending fade carry over from
// one case to the next. Tests that loop over several texts therefore call Reset before each Start.
EventState& Events() { return EventState::Instance(); }

// A test mounts its texts, starts one by path and then drives it with Frame, whose argument lists
// the buttons held in that one frame. Start must come after MountEvents, as it reads the text from
// what is mounted.
class Interpreter : public eventtest::EventTest {};

}  // namespace

TEST(EventText, ArgumentsNumbersAndCuts) {
    // Arguments end at a blank, the last at ';'; a missing blank or ';' is a fault and takes what there is.
    {
        const std::string text = "CAMERA a -1.5 +20 30;\r\n\r\nEND ;";
        // The reader gets the whole text and the position just behind the command word. Position 6
        // is the blank after CAMERA, and the ';' then sits at 20, counted from the start of the
        // text and not from the first argument.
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
        // Next has already used up the argument before ';', so Last finds nothing and gives an
        // empty string. It must not go on into WAIT 3, whose number would otherwise pass for the
        // level.
        EXPECT_EQ(args.Last(), "");
        EXPECT_TRUE(args.Faulty());
    }
    {
        const std::string text = "SPEED 12";
        EventArgs args(text, 5);
        // With no ';' at all the last argument runs to the end of the text, so the value 12 is
        // still read. The caller learns of the fault from Faulty and from Semicolon returning
        // npos.
        EXPECT_EQ(args.LastInt(), 12);
        EXPECT_TRUE(args.Faulty());
        EXPECT_EQ(args.Semicolon(), std::string::npos);
    }
    // Leading blanks and line breaks are skipped, reading stops at the first character that is not
    // a digit, and a value out of range is held at the int32_t limit instead of wrapping. The
    // smallest value is written as a subtraction because 2147483648 does not fit an int literal.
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
    // 400 digits are beyond the range of float and double alike. The parser has to hold the value
    // at 1.0e9 and not hand an infinity to the command.
    EXPECT_EQ(EventArgs::ParseFloat(std::string(400, '9')), 1.0e9f);

    std::string text = "abcdef";
    palvo::CutEventText(&text, 2);
    EXPECT_EQ(text, "cdef");
    palvo::CutEventText(&text, 4);
    EXPECT_EQ(text, "") << "a continue position at the end empties the text";
    text = "abc";
    // npos is the largest size_t, so a plain npos + 5 would wrap round to 4 and look like a valid
    // position. EventSkip has to keep the "not found" so that the cut empties the text.
    palvo::CutEventText(&text, palvo::EventSkip(std::string::npos, 5));
    EXPECT_EQ(text, "");
    EXPECT_EQ(palvo::EventWord("TALK x;"), "TALK");
    // The word is what stands before the first blank. This is why the event texts here write "END
    // ;" with a blank before the semicolon.
    EXPECT_EQ(palvo::EventWord("END;"), "") << "no blank, no word";
}

// The skips count from the ';' or '$' itself. ';' and one line break make 3 bytes, ';' with a line
// break and an empty line make 5, and "$e" with the same make 6. So STAND_ON and STAND_ACTIVE are
// followed directly by the next command, while TALK, SPEED and WAIT need an empty line after them.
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
    // Each step normally runs one command in one frame. The confirm step may take up to five,
    // since the window needs some frames with menu held, and it stops in the frame the window
    // turns idle. SPEED has to run in that same frame for the text to stand at STAND_ACTIVE.
    for (const Step& step : steps) {
        if (step.confirm) {
            for (int i = 0; i < 5 && !window->IsIdle(); ++i) Frame({palvo::kButtonMenu});
        } else {
            Frame();
        }
        // The length is taken after the conversion, because a kana is three bytes in UTF-8 but two
        // in cp932.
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

TEST_F(Interpreter, ACheckWhileRunningChangesNothingAndFalseKeepsTheState) {
    MountEvents({{"data/event/test/a.txt", Text({"WAIT 5;", "", "END ;"})},
                 {"data/event/test/b.txt", Text({"END ;"})}});
    // The script sees who is talked to while it runs, and 0 afterwards.
    ASSERT_EQ(Lua("function EventCheck() seen = TestGetNPCId() TestSetEventText('data/event/test/a.txt') "
                  "return true end"),
              "");
    // CheckTalk makes the id available before EventCheck is called and clears it once the script
    // returns. The script keeps a copy in "seen", the only trace left of the 35 afterwards.
    ASSERT_TRUE(Events().CheckTalk(35));
    EXPECT_EQ(Lua("assert(seen == 35)"), "");
    EXPECT_EQ(Events().GetTalkId(), 0);
    const std::string running = Events().text();
    ASSERT_EQ(Lua("function EventCheck() seen = TestGetNPCId() TestSetEventText('data/event/test/b.txt') "
                  "return true end"),
              "");
    // Had EventCheck run here, "seen" would hold 20 and the text would be that of b.txt. The old
    // 35 and the unchanged text show that the check turns back before it touches the script or the
    // text.
    EXPECT_FALSE(Events().CheckTalk(20));
    EXPECT_FALSE(Events().CheckOnEnter());
    EXPECT_EQ(Lua("assert(seen == 35)"), "") << "EventCheck ran while an event runs";
    EXPECT_EQ(Events().text(), running);
    EXPECT_TRUE(Events().IsRunning());
    EXPECT_EQ(RunToEnd(), 7);  // WAIT 5, its five frames, END
    EXPECT_TRUE(Events().IsFinished());

    // nil or false: the state stays Finished; the text is what the script left.
    ASSERT_EQ(Lua("function EventCheck() TestSetEventText('data/event/test/b.txt') return nil end"), "");
    EXPECT_FALSE(Events().CheckOnEnter());
    EXPECT_TRUE(Events().IsFinished());
    EXPECT_EQ(Events().text(), Text({"END ;"}));
    ASSERT_EQ(Lua("function EventCheck() return false end"), "");
    EXPECT_FALSE(Events().CheckOnEnter());
    // This EventCheck sets no text, yet the one left by the previous check is gone: a check
    // empties the text before it calls the script.
    EXPECT_EQ(Events().text(), "");

    // No EventCheck defined (a place without its script) and an error raised in EventCheck: each is reported
    // with the script's message, the check is false and the state stays.
    kovolib::ErrorCapture errors;
    ASSERT_EQ(Lua("EventCheck = nil"), "");
    EXPECT_FALSE(Events().CheckOnEnter());
    ASSERT_EQ(errors.reports().size(), 1u);
    EXPECT_EQ(errors.reports()[0].text, "EventCheck Lua Error::attempt to call a nil value");
    EXPECT_EQ(errors.reports()[0].caption, "Error");
    EXPECT_TRUE(Events().IsFinished());
    ASSERT_EQ(Lua("function EventCheck() error('broken') end"), "");
    EXPECT_FALSE(Events().CheckTalk(2));
    ASSERT_EQ(errors.reports().size(), 2u);
    // rfind with position 0 only tests whether the report starts with the prefix. The full text is
    // not compared because Lua's error() puts the chunk and line in front of "broken".
    EXPECT_EQ(errors.reports()[1].text.rfind("EventCheck Lua Error::", 0), 0u);
    EXPECT_NE(errors.reports()[1].text.find("broken"), std::string::npos) << errors.reports()[1].text;
    EXPECT_EQ(errors.reports()[1].caption, "Error");
    EXPECT_EQ(Events().GetTalkId(), 0);
    EXPECT_TRUE(Events().IsFinished());
}

TEST_F(Interpreter, WaitHoldsItsFramesAndTheMenuButtonEndsIt) {
    struct Case {
        const char* wait;
        bool menu;      // menu held from the frame after WAIT
        // WAIT n runs in frame 1, holds n frames, and the next command runs in the frame after
        // them, so END comes in frame n + 2: 13 gives 15. With menu, frame 2 ends the pause and
        // END follows in frame 3, not in the frame of the button itself.
        int endFrame;  // the frame END runs in (the event is finished after it)
    } cases[] = {
        {"WAIT 0;", false, 2},   // no pause
        {"WAIT 1;", false, 3},   // one frame
        {"WAIT 13;", false, 15},
        {"WAIT 13;", true, 3},   // menu ends it in the next frame
        {"WAIT -4;", false, 2},  // a negative pause waits nothing
    };
    for (const Case& c : cases) {
        MountEvents({{"data/event/test/w.txt", Text({c.wait, "", "END ;"})}});
        Events().Reset();
        ASSERT_TRUE(Start("data/event/test/w.txt"));
        int frame = 0;
        // The limit of 50 turns a wait that does not end into a failed comparison instead of a
        // hanging test.
        while (Events().IsRunning() && frame < 50) {
            ++frame;
            if (c.menu && frame > 1) {
                Frame({palvo::kButtonMenu});
            } else {
                Frame();
            }
        }
        EXPECT_EQ(frame, c.endFrame) << c.wait << (c.menu ? " with menu" : "");
    }
}

TEST_F(Interpreter, TalkShowsTheSpeechAndTheNextCommandWaitsForTheReader) {
    MountEvents({{"data/event/test/t.txt", Text({"TALK オルレン;", "こんにちは。", "元気？$e", "", "TALK 妖精;",
                                                 "やあ$e", "", "END ;"})}});
    std::snprintf(palvo::PartyData::Instance().GetCharacterData(1).name, palvo::kCharaNameSize, "%s",
                  Sjis("オルレン").c_str());
    ASSERT_TRUE(Start("data/event/test/t.txt"));
    Frame();
    EXPECT_FALSE(window->IsIdle());
    // The line break inside the speech is kept, while the "$e" and the line break after the
    // command are not part of it.
    EXPECT_EQ(std::string(palvo::MessageWindow::GetTextBox()->Text()), Sjis("こんにちは。\r\n元気？"));
    // The position moves on in the frame that opens the window, so the text already stands at the
    // second TALK while the first speech is being typed. What holds that command back is the busy
    // window, not the position.
    const std::string second = Events().text();
    EXPECT_EQ(second.rfind(Sjis("TALK 妖精;"), 0), 0u);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(Events().text(), second) << "the second TALK ran before the first was confirmed";
    // The loop stops in the first frame that changes the text, which is the frame the second TALK
    // runs in. Holding menu any longer could finish that speech before its content is compared.
    int frames = 0;
    while (Events().text() == second && frames++ < 10) Frame({palvo::kButtonMenu});
    EXPECT_EQ(std::string(palvo::MessageWindow::GetTextBox()->Text()), Sjis("やあ"));
    EXPECT_EQ(Events().text(), Text({"END ;"}));
}

TEST_F(Interpreter, AFadeOutStaysAfterTheEventUntilAFadeInReplacesIt) {
    MountEvents({{"data/event/test/out.txt", Text({"FADE OUT 30;", "", "END ;"})},
                 {"data/event/test/in.txt", Text({"FADE IN 10;", "", "END ;"})},
                 {"data/event/test/white.txt", Text({"FADE WHITE_OUT 5;", "", "FADE DARK 1;", "", "END ;"})}});
    ASSERT_TRUE(Start("data/event/test/out.txt"));
    Frame();
    palvo::Fade* cover = Events().pendingFade();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->GetMode(), palvo::Fade::kCover);
    EXPECT_EQ(cover->GetFrames(), 30);
    EXPECT_FALSE(cover->KillsWhenDone());
    // The handle is taken while the fade is alive and used from here on in place of the raw
    // pointer, which would dangle once FADE IN removes the object.
    kovolib::ObjectHandle<palvo::Fade> coverHandle(cover);
    // The frame that made the fade is not counted. Thirty more frames complete it, and END runs in
    // the last of them.
    EXPECT_EQ(RunToEnd(), 30) << "the interpreter waits for the fade";
    EXPECT_TRUE(Events().IsFinished());
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(coverHandle.IsAlive()) << "the black cover stays after the event";
    EXPECT_EQ(coverHandle.Get()->GetAlpha(), 1.0f);

    ASSERT_TRUE(Start("data/event/test/in.txt"));
    Frame();
    EXPECT_FALSE(coverHandle.IsAlive()) << "FADE IN replaces the cover";
    kovolib::ObjectHandle<palvo::Fade> uncover(Events().pendingFade());
    ASSERT_TRUE(uncover.IsAlive());
    EXPECT_EQ(uncover.Get()->GetMode(), palvo::Fade::kUncover);
    RunToEnd();
    EXPECT_FALSE(uncover.IsAlive()) << "a finished uncover is removed";
    EXPECT_EQ(Events().pendingFade(), nullptr);

    // White covers stay as black ones do; an unknown mode uncovers from black over 60 frames.
    ASSERT_TRUE(Start("data/event/test/white.txt"));
    Frame();
    EXPECT_EQ(Events().pendingFade()->GetMode(), palvo::Fade::kCoverWhite);
    // The white cover takes five frames, after which FADE DARK runs; the sixth frame is to spare.
    // The mode DARK is unknown, so its argument 1 is not used and the new fade gets 60 frames. It
    // is thus still pending for the checks below and for Clear.
    for (int i = 0; i < 6; ++i) Frame();
    ASSERT_NE(Events().pendingFade(), nullptr);
    EXPECT_EQ(Events().pendingFade()->GetMode(), palvo::Fade::kUncover);
    EXPECT_EQ(Events().pendingFade()->GetFrames(), 60);

    // Clear drops the fade and the field: the next scene never reads them.
    Events().Clear();
    EXPECT_EQ(Events().pendingFade(), nullptr);
    EXPECT_EQ(Events().GetField(), nullptr);
    // Clear is called with the event still running and its fade unfinished, and leads to Idle, not
    // to the Finished state that END leaves.
    EXPECT_EQ(Events().state(), EventState::kIdle);
}

TEST_F(Interpreter, DivContinuesWithTheChosenBranch) {
    const std::map<std::string, std::string> files = {
        {"data/event/test/div.txt", Text({"DIV はい yes.txt いいえ no.txt;", "", "END ;"})},
        {"data/event/test/yes.txt", Text({"FLAG 1;", "", "END ;"})},
        {"data/event/test/no.txt", Text({"FLAG 2;", "", "END ;"})}};
    for (int choice = 0; choice < 2; ++choice) {
        MountEvents(files);
        // Both the interpreter and the flags start afresh for each choice. Otherwise the bit set
        // by the first branch would still be in the word compared at the end of the second pass.
        Events().Reset();
        palvo::GameFlags::Instance().Reset();
        ASSERT_TRUE(Start("data/event/test/div.txt"));
        Frame();
        palvo::SelectMessage* box = palvo::SystemHub::Instance().GetChoiceWindow();
        ASSERT_NE(box, nullptr);
        // The text names only "yes.txt" and "no.txt"; the folder of the running event is put in
        // front of them.
        EXPECT_EQ(Events().branchFile(0), "data/event/test/yes.txt");
        EXPECT_EQ(Events().branchFile(1), "data/event/test/no.txt");
        for (int i = 0; i < 40; ++i) Frame();
        EXPECT_TRUE(Events().IsRunning()) << "the choice is waited for without limit";
        if (choice == 1) Frame({palvo::kButtonDown});
        Frame();
        Frame({palvo::kButtonDecide});  // decided in the objects' update; the step takes the branch
        EXPECT_EQ(palvo::SystemHub::Instance().GetChoiceWindow(), nullptr);
        // The branch's text replaces the whole DIV text, so the END behind the DIV is not reached.
        // The branch's first command is still unread here and runs in a later frame.
        EXPECT_EQ(Events().text(), Text({choice == 0 ? "FLAG 1;" : "FLAG 2;", "", "END ;"}));
        EXPECT_TRUE(Events().IsRunning());
        RunToEnd();
        uint32_t word = 0;
        palvo::GameFlags::Instance().GetEventWord(0, &word);
        // FLAG n sets bit n of the word: FLAG 1 gives 1 << 1 = 2 and FLAG 2 gives 1 << 2 = 4.
        EXPECT_EQ(word, choice == 0 ? 2u : 4u);
    }
}

// Texts the interpreter cannot go on with: one report, a log line, and the event ends cleanly.
TEST_F(Interpreter, ABadTextEndsItsEventWithOneReport) {
    // The cases fail at different points. "WAIT 1;" has no empty line behind it, so the skip of 5
    // passes the end and leaves no word to read. After STAND_ON the skip of 3 leaves the empty
    // line in front of END, and the word read is then not "END". The texts without ';' or "$e"
    // fail inside their command, which has its own report.
    struct Case {
        const char* what;
        std::string text;
        const char* report;
    } cases[] = {
        {"unknown word", Text({"JUMP 3;", "", "END ;"}), "event text command error!!"},
        {"empty text", "", "event text command error!!"},
        {"no ending command", Text({"WAIT 1;"}), "event text command error!!"},
        {"empty line after STAND_ON", Text({"STAND_ON オルレン LEFT 0;", "", "END ;"}), "event text command error!!"},
        {"missing ';'", Sjis("SPEED 10\r\n\r\nEND "), "event text error"},
        {"missing $e", Text({"TALK オルレン;", "終わらない話"}), "event text error"},
        {"STAGE", Text({"STAGE ;"}), "command error :STAGE"},
        {"lower-case word", Text({"end ;"}), "event text command error!!"},
    };
    for (const Case& c : cases) {
        MountEvents({{"data/event/test/bad.txt", c.text}});
        Events().Reset();
        kovolib::SystemLog::Release();
        kovolib::ErrorCapture errors;
        ASSERT_TRUE(Start("data/event/test/bad.txt")) << c.what;
        // The loop goes on for 60 frames even when the event has ended earlier, so a report
        // repeated in every frame would show up in the count. Menu is held only while the window
        // is busy.
        for (int i = 0; i < 60; ++i) {
            if (window->IsIdle()) {
                Frame();
            } else {
                Frame({palvo::kButtonMenu});
            }
        }
        EXPECT_TRUE(Events().IsFinished()) << c.what;
        EXPECT_EQ(errors.Count(c.report), 1u) << c.what;
        EXPECT_NE(Log().find("###Error::EventState::"), std::string::npos) << c.what;
        EXPECT_TRUE(window->IsIdle()) << c.what;
        EXPECT_FALSE(window->IsVisible()) << c.what;
    }
    // EventCheck true without a text: the same.
    Events().Reset();
    kovolib::ErrorCapture errors;
    ASSERT_EQ(Lua("function EventCheck() return true end"), "");
    ASSERT_TRUE(Events().CheckOnEnter());
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(Events().IsFinished());
    EXPECT_EQ(errors.Count("event text command error!!"), 1u);
    // A path not in the archives leaves an empty text (logged).
    Events().Reset();
    Events().LoadText("data/event/test/none.txt");
    EXPECT_EQ(Events().text(), "");
    // The folder is taken from the path even though no such entry exists and the text stays empty.
    EXPECT_EQ(Events().eventFolder(), "data/event/test/");
    EXPECT_NE(Log().find("LoadText no entry data/event/test/none.txt"), std::string::npos);
}

// A line without its ';' keeps the rule (its last argument runs to the next ';', taking the next line's command
// with it) and is logged once; nothing is shown to the player.
TEST_F(Interpreter, ALineWithoutItsSemicolonTakesTheNextLineAndIsLogged) {
    MountEvents({});  // the characters' names
    // The names are taken from the table because an enemy line is matched against them byte for
    // byte.
    const std::string fuzzball = palvo::CharaFileTable::Instance().Get(palvo::chara::FUZZBALL).scriptName;
    const std::string crow = palvo::CharaFileTable::Instance().Get(palvo::chara::CROW).scriptName;
    struct Case {
        const char* what;
        std::string text;
        const char* logged;
    } cases[] = {
        {"WAIT", Text({"WAIT 2", "", "FLAG 3;", "", "END ;"}), "###Error::EventState::Wait ';' missing at a line end"},
        {"FADE", Text({"FADE IN", "", "FLAG 3;", "", "END ;"}), "###Error::EventState::Fade ';' missing at a line end"},
        // the names are cp932 already
        {"BATTLE's enemy line", Text({"BATTLE second 4;"}) + fuzzball + " 3\r\n" + crow + " 2;\r\n",
         "###Error::EventState::Battle ';' missing at a line end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MountEvents({{"data/event/test/run_on.txt", c.text}});
        Events().Reset();
        palvo::GameFlags::Instance().Reset();
        palvo::PlayerState& player = palvo::PlayerState::Instance();
        // With the map number at 1, FLAG 3 sets bit 3 of word 1, as the well-formed run at the end
        // shows. The checks for the swallowed command look at that bit.
        player.SetMapNo(1);
        // The slots are cleared so that an empty slot 1 after the battle line proves the second
        // enemy was not read, and an enemy from an earlier case cannot pass for a result.
        for (int32_t slot = 0; slot < 4; ++slot) player.SetEnemy(palvo::chara::ENEMY_NONE, 0, slot);
        kovolib::SystemLog::Release();
        kovolib::ErrorCapture errors;
        ASSERT_TRUE(Start("data/event/test/run_on.txt"));
        RunToEnd();
        EXPECT_TRUE(Events().IsFinished());
        EXPECT_TRUE(errors.reports().empty());
        const std::string log = Log();
        const size_t at = log.find(c.logged);
        EXPECT_NE(at, std::string::npos) << log;
        // The second search starts one past the first hit. If there was no hit, npos + 1 wraps to
        // 0 and the search simply fails again, so only the check above reports it.
        EXPECT_EQ(log.find(c.logged, at + 1), std::string::npos) << "logged more than once\n" << log;
        // What the rule reads: the swallowed FLAG never runs; the enemy line takes the next one into its level.
        EXPECT_EQ(palvo::GameFlags::Instance().TestEventFlags(1, 1u << 3), 0u);
        if (std::string(c.what) == "BATTLE's enemy line") {
            EXPECT_EQ(player.GetEnemyId(0), palvo::chara::FUZZBALL);
            // The level argument runs from "3" over the line break and the second name to the ';'
            // after 2. ParseInt stops at the line break, so the level is 3 and the second line is
            // used up without filling slot 1.
            EXPECT_EQ(player.GetEnemyLevel(0), 3);
            EXPECT_EQ(player.GetEnemyId(1), palvo::chara::ENEMY_NONE);
        }
    }
    // The well-formed lines log nothing.
    MountEvents({{"data/event/test/run_on.txt", Text({"WAIT 2;", "", "FLAG 3;", "", "END ;"})}});
    // The flags need no reset here: the last case began with cleared flags and has no FLAG
    // command, so bit 3 can only come from this run.
    Events().Reset();
    kovolib::SystemLog::Release();
    ASSERT_TRUE(Start("data/event/test/run_on.txt"));
    RunToEnd();
    EXPECT_EQ(Log().find("missing at a line end"), std::string::npos) << Log();
    EXPECT_EQ(palvo::GameFlags::Instance().TestEventFlags(1, 1u << 3), 1u << 3);
}

// The data tool's event texts run to their ends without a report.
TEST_F(Interpreter, GeneratedEventTextsRunToTheirEnds) {
    MountEvents({});
    palvo::GraphicsRegistry::Instance().Register(1);
    palvo::GraphicsRegistry::Instance().CreateAll();
    for (const char* path : {"data/event/ostwen/opening.txt", "data/event/common/inn.txt", "data/event/common/shop.txt",
                             "data/event/common/offertory.txt", "data/event/common/offertory_take.txt"}) {
        kovolib::ErrorCapture errors;
        Events().Reset();
        field.calls.clear();
        ASSERT_TRUE(Start(path)) << path;
        // Each text gets at most 400 frames, so one that waits for something the loop does not
        // supply fails the check for Finished instead of hanging.
        for (int frame = 0; frame < 400 && Events().IsRunning(); ++frame) {
            if (palvo::SystemHub::Instance().GetChoiceWindow()) {
                // Decide is held only in odd frames, so it is released in between and each press
                // is a new one. Both arms name their type because a bare braced list cannot be an
                // operand of ?:.
                Frame(frame % 2 ? std::initializer_list<int32_t>{palvo::kButtonDecide} : std::initializer_list<int32_t>{});
            } else if (window->IsIdle()) {
                Frame();
            } else {
                Frame({palvo::kButtonMenu});
            }
        }
        EXPECT_TRUE(Events().IsFinished()) << path;
        // The streamed message is evaluated only when the check fails, that is when there is at
        // least one report, so index 0 exists whenever it is read.
        EXPECT_TRUE(errors.reports().empty()) << path << ": " << errors.reports()[0].text;
    }
}

TEST_F(Interpreter, LoadTextWaitsForTheRunningEventAndRunLuaFileFinishes) {
    MountEvents({{"data/event/test/a.txt", Text({"WAIT 2;", "", "END ;"})},
                 {"data/event/test/b.txt", Text({"MAP ;"})},
                 {"data/event/test/chunk.lua", "chunkRan = GetNPCId and 1 or 2"},
                 {"data/event/test/broken.lua", "this is not lua"}});
    ASSERT_TRUE(Start("data/event/test/a.txt"));
    // This path is in another folder and is not mounted. Had the call been carried out, the text
    // would be empty and the folder changed, so the next two checks would both notice it.
    Events().LoadText("data/event/other/b.txt");
    EXPECT_EQ(Events().text(), Text({"WAIT 2;", "", "END ;"})) << "a running event keeps its text";
    EXPECT_EQ(Events().eventFolder(), "data/event/test/");
    RunToEnd();
    Events().LoadText("data/event/test/b.txt");
    EXPECT_EQ(Events().text(), Text({"MAP ;"}));
    EXPECT_TRUE(Events().IsFinished()) << "loading does not start the event";

    kovolib::ErrorCapture errors;
    Events().Reset();
    Events().RunLuaFile("data/event/test/chunk.lua");
    // The chunk gives 1 or 2 depending on whether GetNPCId exists, so a value other than nil shows
    // only that it ran, and in the same Lua state that the tests use.
    EXPECT_EQ(Lua("assert(chunkRan ~= nil)"), "");
    EXPECT_TRUE(Events().IsFinished());
    Events().RunLuaFile("data/event/test/broken.lua");
    // The count of 1 covers both files: the good chunk must not have reported anything, and the
    // broken one reports once and still leaves the state at Finished.
    ASSERT_EQ(errors.reports().size(), 1u);
    EXPECT_EQ(errors.reports()[0].text.rfind("Event Lua Error::", 0), 0u);
    EXPECT_TRUE(Events().IsFinished());
}

TEST_F(Interpreter, AFadeKilledByOthersDoesNotHoldTheEvent) {
    MountEvents({{"data/event/test/f.txt", Text({"FADE IN 100;", "", "END ;"})}});
    ASSERT_TRUE(Start("data/event/test/f.txt"));
    Frame();
    ASSERT_NE(Events().pendingFade(), nullptr);
    Frame();
    EXPECT_TRUE(Events().IsRunning());
    // Only a few of the 100 frames have passed. The next step must notice that the fade is gone,
    // drop it and run END in the same frame, without counting out the rest.
    Events().pendingFade()->Kill();
    Frame();
    EXPECT_TRUE(Events().IsFinished());
    EXPECT_EQ(Events().pendingFade(), nullptr);
}

TEST(EventText, NamesMatchWholeAndByteForByteFirstEntryFirst) {
    palvo::CharaFileTable& table = palvo::CharaFileTable::Instance();
    // This test does not use the fixture and writes into the shared table, so it resets the table
    // before and after. Names left behind could be matched by later tests.
    table.Reset();
    table.Get(3).scriptName = Sjis("ニヴァ");
    table.Get(20).scriptName = Sjis("妖精");
    table.Get(21).scriptName = Sjis("妖精");
    EXPECT_EQ(palvo::FindEventCharaId(Sjis("ニヴァ")), 3);
    EXPECT_EQ(palvo::FindEventCharaId(Sjis("妖精")), 20) << "the first equal entry";
    EXPECT_EQ(palvo::FindEventCharaId(Sjis("ニヴ")), 0) << "a prefix is no match";
    EXPECT_EQ(palvo::FindEventCharaId(Sjis("ニヴァ ")), 0);
    // The second argument is what comes back when no name matches; left out, it is 0, as in the
    // two checks above.
    EXPECT_EQ(palvo::FindEventCharaId("x", 9), 9);
    table.Reset();
}

TEST_F(Interpreter, NoticesShowForTwoSeconds) {
    MountEvents({{"data/event/test/n.txt", Text({"MESS 扉が開いた;", "", "END ;"})}});
    ASSERT_TRUE(Start("data/event/test/n.txt"));
    Frame();
    EXPECT_EQ(palvo::SystemHub::Instance().GetNoticeText(), Sjis("扉が開いた"));
    // Two seconds are 120 frames at 60 a second. They are counted from the frame after the one
    // that ran MESS: the notice is still there after the 120th and gone one frame later.
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_EQ(palvo::SystemHub::Instance().GetNoticeText(), Sjis("扉が開いた"));
    Frame();
    EXPECT_EQ(palvo::SystemHub::Instance().GetNoticeText(), "");
}
