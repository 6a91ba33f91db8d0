// The idle clock on line 25 and Time_Text, on the scripted PC with its
// virtual clock.
#include <algorithm>
#include <string>
#include <vector>

#include "menu/idle.h"
#include "menu/time_text.h"
#include "screen/system.h"
#include "screen/text.h"
#include "screen_fixture.h"

namespace {

using pc::scripted::push_idle;
using pc::scripted::push_key;
using pc::scripted::run;
using pc::scripted::set_local_time;
using pc::scripted::text_at;

class IdleClockTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Clear_Screen();
        Idle_Hook = Idle_Clock;
    }

    // Waits idle for ms, then reads one key.
    static int wait_key(int ms, int key = 'k') {
        // The idle time must be queued before the key; the other way round, Get_Key would have its
        // key before any waiting was done.
        push_idle(ms);
        push_key(key);
        return run([] { return static_cast<int>(Get_Key()); });
    }

    static std::string line_25() { return pc::scripted::row_bytes(25); }
};

// The position in forms is the argument to Time_Text. At 13:05:09.27, form 3 pads the 12-hour time
// to "0105p", form 4 gives "1:05 pm" and form 5 the 24-hour "1305". Hour 0 shows as 12 am and hour
// 12 as 12 pm. Arguments outside 0 to 5 give the same text as form 1.
TEST_F(IdleClockTest, TimeTextForms) {
    struct Case { int hour, minute, second, hundredths; const char* forms[6]; };
    const Case cases[] = {
        {13, 5, 9, 27, {"13050927", "13050927", "13:05:09:27", "0105p", "1:05 pm", "1305"}},
        {0, 7, 0, 0, {"00070000", "00070000", "00:07:00:00", "1207a", "12:07 am", "0007"}},
        {12, 0, 0, 0, {"12000000", "12000000", "12:00:00:00", "1200p", "12:00 pm", "1200"}},
        {23, 59, 59, 99, {"23595999", "23595999", "23:59:59:99", "1159p", "11:59 pm", "2359"}},
        {9, 30, 0, 0, {"09300000", "09300000", "09:30:00:00", "0930a", "9:30 am", "0930"}},
        {11, 59, 0, 0, {"11590000", "11590000", "11:59:00:00", "1159a", "11:59 am", "1159"}},
    };
    for (const Case& c : cases) {
        set_local_time(2026, 12, 16, c.hour, c.minute, c.second, c.hundredths);
        for (int form = 0; form <= 5; ++form)
            EXPECT_EQ(Time_Text(form), c.forms[form]) << c.hour << ":" << c.minute << " form " << form;
        EXPECT_EQ(Time_Text(6), c.forms[1]);
        EXPECT_EQ(Time_Text(-1), c.forms[1]);
    }
}

// The time is aligned to end in column 80: seven characters start at 74, eight at 73.
TEST_F(IdleClockTest, BlankLineShowsDateAndTimeAtTheEnds) {
    struct Case { int hour, minute; const char* time; int first; };
    const Case cases[] = {{9, 30, "9:30 am", 74}, {22, 15, "10:15 pm", 73}, {0, 7, "12:07 am", 73}};
    for (const Case& c : cases) {
        Clear_Screen();
        set_local_time(2026, 12, 16, c.hour, c.minute, 0);
        EXPECT_EQ(wait_key(2000), 'k');
        std::string expected(80, ' ');
        expected.replace(0, 8, "12/16/26");
        // Screen columns count from 1 and string positions from 0, hence the minus one.
        expected.replace(static_cast<std::size_t>(c.first - 1), std::string(c.time).size(), c.time);
        EXPECT_EQ(line_25(), expected) << pc::scripted::render();
        // The clock keeps the attribute already on the line instead of bringing its own.
        for (int column = 1; column <= 80; ++column) EXPECT_EQ(pc::scripted::attr_at(column, 25), 0x07);
    }
}

TEST_F(IdleClockTest, OneOClockGivesColumn73BackToTheFill) {
    // A patterned line: the fill is whatever column 1 holds.
    Fill_Pattern(1, 25, 80, 1, 0x1E, "\xB1");
    // The waits move the virtual clock: 3 seconds lead to 12:59:53, and 10 more to 13:00:03. The
    // time then shrinks from eight characters to seven, and column 73 must not keep the old "1".
    set_local_time(2026, 12, 16, 12, 59, 50);
    wait_key(3000);
    EXPECT_EQ(text_at(73, 25, 8), "12:59 pm");
    wait_key(10000);
    // The literal is split because a hex escape takes in every hex digit after it, so the "1" of
    // the time would become part of the second \xB1.
    EXPECT_EQ(text_at(72, 25, 9), "\xB1\xB1" "1:00 pm") << pc::scripted::render();
    EXPECT_EQ(text_at(1, 25, 9), "12/16/26\xB1");
    for (int column = 1; column <= 80; ++column) EXPECT_EQ(pc::scripted::attr_at(column, 25), 0x1E);
    // And back to eight characters at ten.
    set_local_time(2026, 12, 16, 21, 59, 58);
    wait_key(4000);
    EXPECT_EQ(text_at(72, 25, 9), "\xB1" "10:00 pm");
}

// Date and time are judged separately, each hidden when the message touches its own columns. "Up
// to column 79" fills columns 60 to 74 and so hides only the time, and the "X" in column 73 blocks
// just the first character of an eight-character time.
TEST_F(IdleClockTest, MessagesKeepOrHideTheClock) {
    struct Case { const char* name; int column; std::string text; bool date; bool time; };
    const Case cases[] = {
        {"centred", 33, "Saving the file", true, true},
        {"into the date", 8, "Reaching column eight", false, true},
        {"from column one", 1, "Left", false, true},
        {"into the time", 60, "Up to column 79", true, false},
        {"into the long time only", 73, "X", true, false},
        {"whole line", 1, Repeat_Text("Disk full ", 8), false, false},
        // A line of one repeated character cannot be told from a free one.
        {"uniform line", 1, std::string(80, '='), true, true},
    };
    for (const Case& c : cases) {
        Clear_Screen();
        Put_Text(c.column, 25, Colour_Set.Reverse, c.text);
        // The copy is taken before the wait, while the line holds only the message. The expected
        // line is this copy with the clock's parts laid over it.
        const std::string before = line_25();
        set_local_time(2026, 12, 16, 22, 15, 0);   // an eight-character time
        wait_key(1500);
        std::string expected = before;
        if (c.date) expected.replace(0, 8, "12/16/26");
        if (c.time) expected.replace(72, 8, "10:15 pm");
        EXPECT_EQ(line_25(), expected) << c.name << "\n" << pc::scripted::render();
    }
}

TEST_F(IdleClockTest, ShowMessageOverTheClockHidesOnlyWhatItCovers) {
    set_local_time(2026, 12, 16, 9, 30, 0);
    wait_key(1000);
    EXPECT_EQ(text_at(74, 25, 7), "9:30 am");
    // A centred message leaves blanks at both ends, so the clock returns.
    Show_Message("Printer not ready");
    wait_key(1000);
    EXPECT_EQ(text_at(1, 25, 8), "12/16/26");
    EXPECT_EQ(text_at(74, 25, 7), "9:30 am");
    EXPECT_NE(line_25().find("Printer not ready"), std::string::npos);
    // Column 1 now has the message's attribute, although the date is drawn there.
    EXPECT_EQ(pc::scripted::attr_at(1, 25), Colour_Set.Reverse);
    // One that fills the line keeps it.
    const std::string full = Repeat_Text("Not ready ", 8);
    Show_Message(full);
    wait_key(1000);
    EXPECT_EQ(line_25(), full);
    // Cleared again, the clock comes back.
    Show_Message("");
    wait_key(1000);
    EXPECT_EQ(text_at(1, 25, 8), "12/16/26");
    // The leading blank checks that column 73 stays empty beside a seven-character time.
    EXPECT_EQ(text_at(73, 25, 8), " 9:30 am");
}

TEST_F(IdleClockTest, DateAndTimeFollowTheClockPastMidnight) {
    set_local_time(2026, 12, 31, 23, 59, 30);
    wait_key(1000);
    EXPECT_EQ(text_at(1, 25, 8), "12/31/26");
    EXPECT_EQ(text_at(73, 25, 8), "11:59 pm");
    // From 23:59:31, 60 seconds lead to 00:00:31, so day, month, year and time must all change in
    // one wait.
    wait_key(60000);
    EXPECT_EQ(text_at(1, 25, 8), "01/01/27");
    EXPECT_EQ(text_at(73, 25, 8), "12:00 am");
}

TEST_F(IdleClockTest, NoKeyEndsTheWaitWithoutLooping) {
    // With nothing more to read the program is ended, so the clock's loop
    // must have let the machine's clock run on.
    run([] {
        Get_Key();
        return 0;
    });
    // True when the run ended for want of input and not by returning from the function.
    EXPECT_TRUE(pc::scripted::exhausted());
}

}  // namespace

namespace {

// An idle menu wakes only when its screen must change: the clock flips
// within a quarter second of each minute, with a handful of wake-ups.
TEST_F(IdleClockTest, IdleWakesOnlyForTheNextMinute) {
    // Starting at half a second past the minute makes a plain 60-second sleep fail: it would show
    // 9:31 at 50 hundredths, beyond the 25 allowed below.
    set_local_time(2026, 12, 16, 9, 30, 0, 50);
    struct Shown {
        int minute, second, hundredths;
        std::string time;
    };
    std::vector<Shown> presents;
    // Records the clock and the displayed time at each screen update, so the number of updates and
    // the moment of each change can be checked afterwards.
    pc::scripted::on_present([&] {
        int hour, minute, second, hundredths;
        Dos_Time(hour, minute, second, hundredths);
        presents.push_back({minute, second, hundredths, text_at(74, 25, 7)});
    });
    // 150 seconds end at 9:32:30, which takes in exactly two minute changes, 9:31 and 9:32.
    EXPECT_EQ(wait_key(150000), 'k');
    // The callback holds a reference to the local presents, so it has to be removed before the
    // test returns.
    pc::scripted::on_present(nullptr);
    EXPECT_LE(presents.size(), 6u) << "woke more often than the screen changed";
    for (int minute : {31, 32}) {
        const std::string want = "9:" + std::to_string(minute) + " am";
        // Only the first update showing the new minute matters, since that is when the change
        // became visible.
        const auto first = std::find_if(presents.begin(), presents.end(),
                                        [&](const Shown& s) { return s.time == want; });
        ASSERT_NE(first, presents.end()) << want << " never shown";
        EXPECT_EQ(first->minute, minute);
        EXPECT_EQ(first->second, 0);
        EXPECT_LT(first->hundredths, 25) << want << " shown late";
    }
}

}  // namespace
