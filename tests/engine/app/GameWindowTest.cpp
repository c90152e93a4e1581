// The game window, its messages and the application's run order and message loop, headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/GameWindow.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "platform/Window.h"
#include "tests/support/TestSupport.h"

using namespace kovolib;

namespace {

// Holds the video system for the length of one test and starts it with an empty message queue.
// Tests here post and count messages, so anything left over from an earlier test, a quit message
// above all, would change their results.
class VideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(platform::AcquireVideo(&error)) << error;
        platform::Message m;
        while (platform::PeekMessage(&m)) {
        }
    }
    void TearDown() override { platform::ReleaseVideo(); }
};

// Records which handler each message reached.
class RecordingListener : public GameWindowAdapter {
public:
    std::vector<std::string> calls;
    int32_t OnActivate(WindowHandle, uint64_t, int64_t) override { return Note("Activate"); }
    int32_t OnDeactivate(WindowHandle, uint64_t, int64_t) override { return Note("Deactivate"); }
    int32_t OnClose(WindowHandle, uint64_t, int64_t) override { return Note("Close"); }
    int32_t OnDestroy(WindowHandle w, uint64_t wp, int64_t lp) override {
        // Drops the -1 from Note and returns the adapter's own result, because the adapter's
        // handler does the work the closing test relies on: hiding the window and posting the quit
        // message.
        Note("Destroy");
        return GameWindowAdapter::OnDestroy(w, wp, lp);
    }
    int32_t OnKeyDown(WindowHandle, uint64_t, int64_t) override { return Note("KeyDown"); }
    int32_t OnSize(WindowHandle, uint64_t, int64_t) override { return Note("Size"); }
    int32_t OnUserMessage(WindowHandle, uint64_t, int64_t) override { return Note("User"); }

private:
    int32_t Note(const char* name) {
        calls.push_back(name);
        // The recorder does not claim the message with this value: after Close is noted and -1
        // returned, the default processing still goes on to destroy the window.
        return -1;
    }
};

TEST_F(VideoTest, GameWindowHasTheIndexedClientSizeAndRefusesBadArguments) {
    GameWindowEx window;
    ASSERT_TRUE(window.Create("lumivane", "title", 1, true, false, true));
    int w = 0, h = 0;
    // The third argument of Create picks the client size: index 1 gives 800 x 600 and index 0,
    // used further down, 640 x 480.
    window.GetHandle()->GetClientSize(&w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_FALSE(window.GetHandle()->IsVisible());  // created hidden
    EXPECT_EQ(window.style(), GameWindow::kStyleMinimizeBox);
    ASSERT_TRUE(window.Create("lumivane", "title", 0, false, true, true));  // a second Create replaces the window
    window.GetHandle()->GetClientSize(&w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);

    // One index above the valid range and one below it; a refused Create must leave no window
    // behind.
    for (int index : {5, -1}) {
        GameWindowEx bad;
        EXPECT_FALSE(bad.Create("lumivane", "title", index, true, false, true)) << index;
        EXPECT_EQ(bad.GetHandle(), nullptr);
    }
    GameWindowEx unnamed;
    EXPECT_FALSE(unnamed.Create(nullptr, "title", 1, true, false, true));
    EXPECT_FALSE(unnamed.Create("lumivane", nullptr, 1, true, false, true));
    EXPECT_EQ(unnamed.GetHandle(), nullptr);
}

TEST_F(VideoTest, FullScreenOnAndOff) {
    GameWindowEx window;
    ASSERT_TRUE(window.Create("lumivane", "title", 1, true, false, true));
    window.GetHandle()->Show();
    int x = 0, y = 0;
    // Taken before the switch, so that leaving full screen can be shown to restore the position as
    // well as the size.
    window.GetHandle()->GetPosition(&x, &y);
    // The result is the mode the window ends up in, not success or failure: switching off answers
    // false even though it worked.
    EXPECT_TRUE(window.SetFullScreen(true));
    EXPECT_TRUE(window.GetHandle()->IsFullScreen());
    EXPECT_TRUE(window.SetFullScreen(true));  // again: nothing changes
    EXPECT_FALSE(window.SetFullScreen(false));
    EXPECT_FALSE(window.GetHandle()->IsFullScreen());
    int x2 = 0, y2 = 0, w = 0, h = 0;
    window.GetHandle()->GetPosition(&x2, &y2);
    window.GetHandle()->GetClientSize(&w, &h);
    EXPECT_EQ(x2, x);
    EXPECT_EQ(y2, y);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_TRUE(window.SetFullScreen(true));
    window.Destroy();  // leaves full screen first
    EXPECT_FALSE(window.IsFullScreen());
    EXPECT_EQ(window.GetHandle(), nullptr);
}

TEST_F(VideoTest, MessagesReachTheirHandlersThenTheDefaultProcessing) {
    GameWindowEx window;
    ASSERT_TRUE(window.Create("lumivane", "title", 1, true, false, true));
    WindowHandle h = window.GetHandle();
    // Without a listener every message goes to the default processing only.
    WindowBase::WindowProc(h, platform::kMsgKeyDown, 0, 0);

    RecordingListener listener;
    window.SetListener(&listener);
    struct Case {
        uint32_t message;
        uint64_t wParam;
        // The handlers expected to note the message, in order; an empty list means that none of
        // the recorded handlers may run.
        std::vector<std::string> calls;
    } cases[] = {
        {platform::kMsgActivate, 1, {"Activate"}},
        {platform::kMsgActivate, 2, {"Activate"}},
        {platform::kMsgActivate, 0, {"Deactivate"}},
        {platform::kMsgActivate, 0x10000, {"Deactivate"}},  // only the low word counts
        {platform::kMsgSize, platform::kSizeMinimized, {"Size"}},
        {platform::kMsgKeyDown, 0x1C, {"KeyDown"}},
        {platform::kMsgUserFirst, 0, {"User"}},
        {platform::kMsgUserLast, 0, {"User"}},
        {0x8000, 0, {}},
        {platform::kMsgPaint, 0, {}},  // the adapter's default handler
    };
    for (const Case& c : cases) {
        listener.calls.clear();
        // Calls the window procedure directly instead of posting, so each case is handled at once
        // and leaves the order of the queue out of the test.
        WindowBase::WindowProc(h, c.message, c.wParam, 0);
        EXPECT_EQ(listener.calls, c.calls) << c.message << " " << c.wParam;
    }
    // A message for a window nobody lists gets the default processing.
    EXPECT_EQ(WindowBase::WindowProc(nullptr, platform::kMsgClose, 0, 0), 0);

    // Closing: the close handler, then the default processing destroys the window: the destroy handler hides
    // it and posts the quit message with code 0.
    window.GetHandle()->Show();
    listener.calls.clear();
    WindowBase::WindowProc(h, platform::kMsgClose, 0, 0);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"Close", "Destroy"}));
    // The handle is still there after the destroy message; only Destroy on the window object
    // clears it.
    EXPECT_FALSE(window.GetHandle()->IsVisible());
    platform::Message m;
    // Other messages may lie ahead of the quit, so the loop takes them off one by one. The
    // assertion in its body ends the test if the queue runs empty first, where a plain loop would
    // spin forever.
    ASSERT_TRUE(platform::PeekMessage(&m));
    while (m.message != platform::kMsgQuit) ASSERT_TRUE(platform::PeekMessage(&m));
    EXPECT_EQ(m.wParam, 0u);
    EXPECT_FALSE(platform::PeekMessage(&m));  // the quit is taken once
}

// ---- The application and its loop ----------------------------------------------------------------------------

struct Trace {
    // Kept outside the application and the game, which hold references to it, so that it can still
    // record the game's deletion.
    std::vector<std::string> calls;
};

// A game that ends in one of two ways: by its own Tick after a set number of ticks, or by asking
// its window to close during a chosen one. A negative tick count switches the first way off, and a
// closing tick of 0 the second.
class FakeGame : public GameBase {
public:
    FakeGame(Trace& trace, bool initOk, int ticksBeforeEnd, int closeAtTick)
        : trace_(trace), initOk_(initOk), ticksBeforeEnd_(ticksBeforeEnd), closeAtTick_(closeAtTick) {}
    ~FakeGame() override { trace_.calls.push_back("delete"); }
    bool Initialize() override {
        trace_.calls.push_back("Initialize");
        // A window is made only for the closing test; the other runs show that the loop works
        // without one.
        if (closeAtTick_ > 0) {
            EXPECT_TRUE(window_.Create("lumivane", "title", 1, true, false, true));
            window_.SetListener(&adapter_);
        }
        return initOk_;
    }
    bool Tick() override {
        ++ticks;
        // The count is already raised, so ticks start at 1 and a closeAtTick of 0 never matches.
        // Tick still returns true after the request, which leaves it to the window's messages to
        // end the loop.
        if (ticks == closeAtTick_) window_.GetHandle()->RequestClose();
        // With a limit of 3, ticks 1 and 2 return true and the third returns false, so Finalize
        // reports exactly 3.
        return ticksBeforeEnd_ < 0 || ticks < ticksBeforeEnd_;
    }
    void Finalize() override {
        trace_.calls.push_back("Finalize ticks=" + std::to_string(ticks));
        // Also reached when no window was made. Destroying it here matters for the order: adapter_
        // is declared after window_ and so is destroyed first, while the window still points to it
        // as its listener.
        window_.Destroy();
    }
    int ticks = 0;

private:
    // Overrides nothing, so a close request runs through the adapter's default handlers to the
    // quit message.
    struct Adapter : GameWindowAdapter {};
    Trace& trace_;
    bool initOk_;
    int ticksBeforeEnd_;
    int closeAtTick_;
    GameWindowEx window_;
    Adapter adapter_;
};

class FakeApp : public GameApplication {
public:
    FakeApp(Trace& trace, bool appOk, bool gameOk, int ticksBeforeEnd, int closeAtTick = 0)
        : trace_(trace), appOk_(appOk), gameOk_(gameOk), ticksBeforeEnd_(ticksBeforeEnd), closeAtTick_(closeAtTick) {}
    bool InitApplication() override {
        trace_.calls.push_back("InitApplication");
        return appOk_;
    }
    bool InitGame() override {
        // The game is stored before Initialize runs, so one that fails to start is still there for
        // ExitGame to finalize and delete.
        game_.reset(new FakeGame(trace_, gameOk_, ticksBeforeEnd_, closeAtTick_));
        return game_->Initialize();
    }
    void ExitGame() override {
        trace_.calls.push_back("ExitGame");
        // There is no game when InitApplication refused, yet ExitGame is called in that case too.
        if (!game_) return;
        game_->Finalize();
        game_.reset();
    }

private:
    Trace& trace_;
    bool appOk_, gameOk_;
    int ticksBeforeEnd_, closeAtTick_;
};

TEST_F(VideoTest, RunOrderAndResults) {
    testsupport::TempDir dir;
    // The log is written to the current folder, so the run is moved into a temporary one.
    testsupport::ScopedChdir cd(dir.path());
    struct Case {
        bool appOk, gameOk;
        // Passed on as ticksBeforeEnd; it has an effect only in the case where both steps succeed.
        int ticks;
        int32_t result;
        std::vector<std::string> calls;
    } cases[] = {
        // A refused application never makes a game.
        {false, true, 1, 0, {"InitApplication", "ExitGame"}},
        // A game that fails to start still gets Finalize and deletion, and the run ends with 0.
        {true, false, 1, 0, {"InitApplication", "Initialize", "ExitGame", "Finalize ticks=0", "delete"}},
        // A tick that ends the loop before any message came: exit code 0.
        {true, true, 3, 0, {"InitApplication", "Initialize", "ExitGame", "Finalize ticks=3", "delete"}},
    };
    for (const Case& c : cases) {
        Trace trace;
        int32_t result;
        {
            FakeApp app(trace, c.appOk, c.gameOk, c.ticks);
            // Discards the log of earlier tests and cases, so the file written at the end holds
            // exactly the one line printed next.
            SystemLog::Release();
            SystemLog::Instance().Printf("run");
            // The result is kept outside the block because the application must be destroyed
            // before the log file can be read.
            result = app.Run();
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(trace.calls, c.calls);
        // The application's end writes the log, on every road.
        EXPECT_EQ(testsupport::ReadText("SYSTEM_LOG.log"), "run\n");
    }
}

TEST_F(VideoTest, ClosingTheWindowEndsTheLoopWithCodeZeroAndNoFurtherTick) {
    testsupport::TempDir dir;
    testsupport::ScopedChdir cd(dir.path());
    Trace trace;
    int32_t result;
    {
        // The game never ends by itself, and asks for the close in its third tick.
        FakeApp app(trace, true, true, -1, 3);
        result = app.Run();
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(trace.calls.back(), "delete");
    // Still 3 ticks: the loop saw the close, the destruction and the quit before it would have
    // ticked again.
    EXPECT_EQ(trace.calls[trace.calls.size() - 2], "Finalize ticks=3");

    // A tick that ends the loop after messages came: still 0, whatever the last message carried.
    {
        // Posted before the run so that the loop has a message to take before the game's second
        // tick ends it.
        ASSERT_TRUE(platform::PostMouseWheel(nullptr, 5));
        Trace wheelTrace;
        FakeApp app(wheelTrace, true, true, 2);
        EXPECT_EQ(app.Run(), 0);
    }

    // A posted quit code is the result; a loop without a game answers -1.
    struct QuitApp : GameApplication {
        bool InitApplication() override { return true; }
        // Reports success without making a game, which leaves MainLoop with nothing to tick.
        bool InitGame() override { return true; }
        void ExitGame() override {}
    } noGame;
    EXPECT_EQ(noGame.MainLoop(), -1);
    Trace quitTrace;
    FakeApp quitting(quitTrace, true, true, -1);
    // Waits in the queue before the loop starts; with a tick limit of -1 the game itself would
    // never end the run, so the 7 must come from this message.
    platform::PostQuitMessage(7);
    EXPECT_EQ(quitting.Run(), 7);
}

}  // namespace
