// Pauses and speaker tones on the virtual clock.
#include <vector>

#include "screen_fixture.h"

namespace {

using pc::scripted::now_us;
using pc::scripted::tones;

// Checks delays and speaker tones against the scripted PC's virtual clock, so waits of whole
// seconds can be compared to the exact microsecond. The tests call the screen library, then read
// back the clock, the speaker's divisor and the log of tones with their times.
class TimingTest : public ScreenTest {};

TEST_F(TimingTest, NothingPausesBeforeCalibration) {
    // With Delay_Count at zero even a five-second delay takes no virtual time; Calibrate_Delay has
    // to run before delays count.
    Delay_Count = 0;
    Delay_Ms(5000);
    EXPECT_EQ(now_us(), 0);
    Calibrate_Delay();
    EXPECT_GT(Delay_Count, 0u);
    const std::int64_t t = now_us();
    Delay_Ms(0);
    EXPECT_EQ(now_us(), t);
    Delay_Ms(250);
    EXPECT_EQ(now_us() - t, 250000);
    Delay_Ms(65535);   // the largest count is taken unsigned
    EXPECT_EQ(now_us() - t, 250000 + 65535000LL);
}

TEST_F(TimingTest, SoundOnDivisors) {
    struct Case {
        std::uint16_t hz, divisor;
    };
    // Each divisor is 1193280 / hz with the fraction dropped: 1193280 / 2000 = 596.64 gives 596.
    const Case cases[] = {{8000, 149}, {2000, 596}, {100, 11932}, {1000, 1193}, {500, 2386}, {50, 23865}};
    for (const Case& c : cases) {
        Sound_On(c.hz);
        EXPECT_EQ(pc::speaker_divisor(), c.divisor) << c.hz;
        Sound_Off();
        EXPECT_EQ(pc::speaker_divisor(), 0);
    }
    Sound_On(0);   // refused, never a division by zero
    EXPECT_EQ(pc::speaker_divisor(), 0);
}

TEST_F(TimingTest, AlarmToneSequence) {
    Alarm_Tone(2);
    std::vector<std::pair<std::int64_t, std::uint16_t>> got;
    for (const auto& t : tones()) got.emplace_back(t.at_us, t.divisor);
    // Two rounds of 1000 Hz (1193) and 500 Hz (2386), half a second each, then divisor 0 for
    // silence at two seconds.
    const std::vector<std::pair<std::int64_t, std::uint16_t>> want = {
        {0, 1193}, {500000, 2386}, {1000000, 1193}, {1500000, 2386}, {2000000, 0}};
    EXPECT_EQ(got, want);
    tones();
    const auto before = tones().size();
    Alarm_Tone(0);
    EXPECT_EQ(tones().size(), before);   // already silent: nothing changes
    EXPECT_EQ(pc::speaker_divisor(), 0);
}

TEST_F(TimingTest, SirenSweepsDownThenWarbles) {
    Siren();
    const auto& t = tones();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front().divisor, 1193280 / 5000);
    EXPECT_EQ(t.back().divisor, 0);
    // The closing silence comes 5001 ms after the start, in microseconds here.
    EXPECT_EQ(t.back().at_us, (4801 + 200) * 1000);
    EXPECT_EQ(pc::speaker_divisor(), 0);
}

}  // namespace
