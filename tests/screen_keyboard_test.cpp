// The key reader and its hooks.
#include <vector>

#include "screen_fixture.h"

namespace {

using pc::scripted::push_key;
using pc::scripted::push_word;
using pc::scripted::run;

// Feeds scripted key words, keys and idle time to the key reader and checks what comes out. Input
// is queued before the reader is called inside run, so a wait that finds the queue empty ends the
// run instead of hanging. The hooks are plain functions without arguments, so they share state
// with the cases through globals and through Last_Key.
class KeyboardTest : public ScreenTest {};

int g_idle_calls = 0;
std::int16_t g_pending = 0;
std::int16_t pending_hook() { return g_pending; }
void counting_idle() { ++g_idle_calls; }
// Looks at Last_Key, so the reader must store a key there before it calls the filter; true drops
// the key.
bool drop_letters() { return Last_Key >= 'a' && Last_Key <= 'z'; }

TEST_F(KeyboardTest, KeyCodesFromBiosWords) {
    struct Case {
        std::uint16_t word;
        std::int16_t code;
    };
    // A low byte of zero gives the negated scan code: 0x4800 has 0x48 = 72 above, so -72.
    // Otherwise the low byte is the code, unsigned: 0x0EB0 gives 176.
    const Case cases[] = {{0x4800, -72}, {0x3C00, -60}, {0x1C0D, 13}, {0x011B, 27},
                          {0x0EB0, 176}, {0x00E1, 225}, {0x0E7F, 127}, {0x5300, -83}};
    for (const Case& c : cases) {
        push_word(c.word);
        EXPECT_EQ(run([] { return static_cast<int>(Read_Key()); }), c.code) << std::hex << c.word;
    }
}

TEST_F(KeyboardTest, KeyReadyPeeksWithoutTaking) {
    push_key(Key_Up);
    run([] {
        EXPECT_EQ(Key_Ready(), Key_Up);
        EXPECT_EQ(Key_Ready(), Key_Up);
        // Peeking must leave Last_Key alone; Get_Key sets it.
        EXPECT_EQ(Last_Key, 0);
        EXPECT_EQ(Get_Key(), Key_Up);
        EXPECT_EQ(Last_Key, Key_Up);
        EXPECT_EQ(Key_Ready(), 0);
        return 0;
    });
}

TEST_F(KeyboardTest, PendingHookWinsAndLeavesTypedKeysQueued) {
    push_key('x');
    g_pending = 13;
    Pending_Key_Hook = pending_hook;
    run([] {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Get_Key(), 13);
        g_pending = 0;
        EXPECT_EQ(Get_Key(), 'x');
        return 0;
    });
}

TEST_F(KeyboardTest, IdleHookRunsOnlyWhileNothingWaits) {
    g_idle_calls = 0;
    Idle_Hook = counting_idle;
    pc::scripted::push_idle(1000);
    push_key('k');
    EXPECT_EQ(run([] { return static_cast<int>(Get_Key()); }), 'k');
    // 1000 ms of idling at 250 ms a poll makes at least 4 calls.
    EXPECT_GE(g_idle_calls, 4);   // idle polls wait a quarter second
    // The virtual clock carried the wait: about a second, not more.
    EXPECT_GE(pc::scripted::now_us(), 1000000);
    EXPECT_LT(pc::scripted::now_us(), 1100000);
    g_idle_calls = 0;
    push_key('m');
    run([] { return static_cast<int>(Get_Key()); });
    EXPECT_EQ(g_idle_calls, 0);
}

// The blanker reads its waking key with a nested Get_Key from the idle hook.
void nested_idle() {
    // Takes 'a' from within the outer Get_Key, which must then look at the queue afresh and return
    // 'b'.
    if (Key_Ready() != 0) Get_Key();
}

TEST_F(KeyboardTest, GetKeyIsSafeInsideItsOwnIdleHook) {
    Idle_Hook = nested_idle;
    pc::scripted::push_idle(100);
    push_key('a');
    push_key('b');
    EXPECT_EQ(run([] { return static_cast<int>(Get_Key()); }), 'b');
}

TEST_F(KeyboardTest, FilterDropsButLastKeyKeepsTheDroppedKey) {
    Key_Filter_Hook = drop_letters;
    push_key('q');
    push_key('7');
    EXPECT_EQ(run([] { return static_cast<int>(Get_Key()); }), '7');
    push_key('z');
    run([] { return static_cast<int>(Get_Key()); });
    EXPECT_TRUE(pc::scripted::exhausted());
    EXPECT_EQ(Last_Key, 'z');
}

TEST_F(KeyboardTest, SetupProgramHasNoFilterStep) {
    Start(pc::scripted::Options{}, Generation::Setup_Program);
    Key_Filter_Hook = drop_letters;
    push_key('q');
    EXPECT_EQ(run([] { return static_cast<int>(Get_Key()); }), 'q');
}

TEST_F(KeyboardTest, CtrlBreakWordDoesNotHideKeysBehindIt) {
    // This word would read as 0, the same as no key, so the reader must step over it to reach
    // Key_Down.
    push_word(0x0000);
    push_key(Key_Down);
    EXPECT_EQ(run([] { return static_cast<int>(Get_Key()); }), Key_Down);
}

TEST_F(KeyboardTest, WaitingWithNoKeyLeftEndsTheProgram) {
    Idle_Hook = counting_idle;
    // The added 100 tells a normal return from the status 0 of a run that ended while waiting.
    EXPECT_EQ(run([] { return static_cast<int>(Get_Key()) + 100; }), 0);
    EXPECT_TRUE(pc::scripted::exhausted());
}

}  // namespace
