// The message loop: idle handlers run once per burst of input and never for mouse
// moves or paints, filters are asked last-added first and hide consumed messages
// (which still re-arm idle), WM_QUIT ends it with its code; the module's loop registry.
#include "toolkit/message_loop.h"

#include "toolkit_fixture.h"

#include <string>
#include <vector>

namespace {

using MessageLoopTest = ToolkitTest;

// Counts idle passes and, when a log is set, also notes them there, so that their order among
// filters and dispatches can be compared.
struct CountingIdle : IdleHandler {
    int calls = 0;
    std::vector<std::string>* log = nullptr;
    bool onIdle() override
    {
        ++calls;
        if (log != nullptr)
            log->push_back("idle");
        return true;
    }
};

// Logs being asked and consumes the one message equal to `consumes`; the default of 0 consumes
// neither test message. The log must be set before the loop runs, as it is used without a null
// check.
struct RecordingFilter : MessageFilter {
    std::string name;
    UINT consumes = 0;
    std::vector<std::string>* log = nullptr;
    bool filterMessage(MSG* message) override
    {
        // Other messages pass unlogged, so whatever the system posts can't disturb the expected
        // sequence.
        if (message->message != WM_USER + 7 && message->message != WM_USER + 8)
            return false;
        log->push_back(name);
        return message->message == consumes;
    }
};

// A test window that logs what is dispatched to it.
class LoggingWindow : public ScriptedWindow {
public:
    // The handler keeps a reference to the log, which must therefore outlive the window. It
    // returns false, so logging a message does not count as handling it.
    explicit LoggingWindow(std::vector<std::string>& log)
    {
        onMessage = [&log](UINT message, WPARAM, LPARAM, LRESULT&) {
            if (message == WM_USER + 7 || message == WM_USER + 8 || message == WM_KEYDOWN || message == WM_CHAR)
                log.push_back("dispatched " + std::to_string(message));
            return false;
        };
    }
};

} // namespace

TEST_F(MessageLoopTest, IdleRunsOnceBeforeTheFirstWaitAndTheQuitCodeIsReturned)
{
    MessageLoop loop;
    CountingIdle idle;
    // A null handler must be ignored, or the first idle pass would call through it.
    loop.addIdleHandler(nullptr);
    loop.addIdleHandler(&idle);
    // The host runs its steps, in the order added, when the loop has nothing left to do and waits.
    host->addStep([&](platform::headless::HeadlessHost&) {
        EXPECT_EQ(idle.calls, 1) << "idle ran before the loop waited for the first time";
        PostQuitMessage(3);
    });
    EXPECT_EQ(loop.run(), 3);
    // Still one: WM_QUIT ends the loop without another idle pass.
    EXPECT_EQ(idle.calls, 1);
}

TEST_F(MessageLoopTest, MouseMovesAndPaintsNeverRearmIdleButAKeyDoes)
{
    HWND top = makeTopLevel();
    MessageLoop loop;
    CountingIdle idle;
    loop.addIdleHandler(&idle);
    // Starts at a value no count can have, so a step that failed to run shows up as a failure.
    int callsAfterMoves = -1;
    host->addStep([&](platform::headless::HeadlessHost& h) {
        for (int step = 0; step < 5; ++step)
            h.moveMouse(top, POINT{10 + step, 10});
        InvalidateRect(top, nullptr, TRUE);
    });
    host->addStep([&](platform::headless::HeadlessHost& h) {
        // Read one step later, once the loop has worked through the moves and the paint.
        callsAfterMoves = idle.calls;
        // Key messages go to the window with the focus, so without this the key might not reach
        // the loop as input for this window.
        SetFocus(top);
        h.pressKey('A');
    });
    // The expected 2 is the pass before the first wait plus one for the key, however many messages
    // the key press gives.
    int callsAfterKey = -1;
    host->addStep([&](platform::headless::HeadlessHost&) {
        callsAfterKey = idle.calls;
        PostQuitMessage(0);
    });
    EXPECT_EQ(loop.run(), 0);
    EXPECT_EQ(callsAfterMoves, 1) << "moves and a paint caused no idle pass";
    EXPECT_EQ(callsAfterKey, 2) << "the key caused exactly one more";
    EXPECT_TRUE(MessageLoop::rearmsIdle(MSG{nullptr, WM_LBUTTONDOWN, 0, 0, 0, {}}));
    for (UINT quiet : {WM_MOUSEMOVE, WM_NCMOUSEMOVE, WM_PAINT, 0x0118u})
        EXPECT_FALSE(MessageLoop::rearmsIdle(MSG{nullptr, quiet, 0, 0, 0, {}})) << quiet;
}

// Filters, window and idle handler write to one log, which makes the order between them testable.
// `second` is added last and consumes WM_USER + 7; WM_USER + 8 passes both filters and is
// dispatched.
TEST_F(MessageLoopTest, TheLastAddedFilterIsAskedFirstAndAConsumedMessageIsNotDispatchedYetRearmsIdle)
{
    std::vector<std::string> log;
    HWND top = makeTopLevel();
    LoggingWindow target(log);
    ASSERT_NE(target.create(top), nullptr);
    MessageLoop loop;
    RecordingFilter first;
    first.name = "first";
    first.log = &log;
    RecordingFilter second;
    second.name = "second";
    second.log = &log;
    second.consumes = WM_USER + 7;
    CountingIdle idle;
    idle.log = &log;
    loop.addFilter(&first);
    loop.addFilter(nullptr);
    loop.addFilter(&second);
    loop.addIdleHandler(&idle);
    // Each message gets a step of its own, so the loop goes idle in between; posted together they
    // would form one burst with a single idle pass.
    host->addStep([&](platform::headless::HeadlessHost&) { PostMessageW(target.window, WM_USER + 7, 0, 0); });
    host->addStep([&](platform::headless::HeadlessHost&) { PostMessageW(target.window, WM_USER + 8, 0, 0); });
    host->addStep([&](platform::headless::HeadlessHost&) { PostQuitMessage(1); });
    EXPECT_EQ(loop.run(), 1);
    std::vector<std::string> expected = {
        "idle",                                        // before the first wait
        "second",                                      // consumed: the first filter never sees it
        "idle",                                        // a consumed message still re-arms idle
        "second", "first", "dispatched " + std::to_string(WM_USER + 8), "idle",
    };
    EXPECT_EQ(log, expected);
}

// Registration belongs to the calling thread, hence the lookup with another thread id. The loop is
// a local whose address the registry hands back, so it must be unregistered before the test
// returns.
TEST_F(MessageLoopTest, TheRegistryFindsTheLoopOfAThreadAndForgetsItOnce)
{
    MessageLoop loop;
    EXPECT_EQ(appModule.loopForThread(GetCurrentThreadId()), nullptr);
    EXPECT_TRUE(appModule.registerLoop(&loop));
    EXPECT_EQ(appModule.loopForThread(GetCurrentThreadId()), &loop);
    EXPECT_EQ(appModule.loopForThread(GetCurrentThreadId() + 1), nullptr);
    EXPECT_TRUE(appModule.unregisterLoop());
    EXPECT_FALSE(appModule.unregisterLoop());
    EXPECT_EQ(appModule.loopForThread(GetCurrentThreadId()), nullptr);
}

TEST_F(MessageLoopTest, AMissingRegistryIsNeverUsed)
{
    // Ending the module takes its registry away; each later call has to notice that and report
    // failure or null.
    appModule.term();
    MessageLoop loop;
    EXPECT_FALSE(appModule.registerLoop(&loop));
    EXPECT_FALSE(appModule.unregisterLoop());
    EXPECT_EQ(appModule.loopForThread(GetCurrentThreadId()), nullptr);
    // Initialised again so that the fixture's destructor, which calls term itself, finds the
    // module in its usual state.
    appModule.init(GetModuleHandleW(nullptr));
}
