// Pauses and the speaker. Pauses sleep on the machine's clock instead of
// counting loop turns, so they cost no CPU.
#include "screen/timing.h"

#include "pc/pc.h"

std::uint32_t Delay_Count = 0;

// Only proves the clock runs: it turns until the clock moves on (a
// microsecond on the terminal), never the second a tick-edge measurement
// would cost at every start. A clock that stands still stops at the cap.
void Calibrate_Delay() {
    Delay_Count = 0;
    const std::int64_t start = pc::monotonic_us();
    std::uint32_t turns = 0;
    while (pc::monotonic_us() == start && turns < 100000) ++turns;
    Delay_Count = turns + 1;
}

void Delay_Ms(std::uint16_t milliseconds) {
    if (Delay_Count == 0 || milliseconds == 0) return;
    pc::sleep_ms(milliseconds);
}

void Sound_On(std::uint16_t frequency) {
    if (frequency == 0) return;  // no divisor for 0 Hz
    const std::int32_t divisor = 1193280 / static_cast<std::int32_t>(static_cast<std::int16_t>(frequency));
    pc::out_port(0x43, 0xB6);
    pc::out_port(0x42, static_cast<std::uint8_t>(divisor & 0xFF));
    pc::out_port(0x42, static_cast<std::uint8_t>((divisor >> 8) & 0xFF));
    pc::out_port(0x61, static_cast<std::uint8_t>(pc::in_port(0x61) | 0x03));
}

void Sound_Off() { pc::out_port(0x61, static_cast<std::uint8_t>(pc::in_port(0x61) & ~0x03)); }

void Beep_High() {
    Sound_On(2000);
    Delay_Ms(50);
    Sound_Off();
}

void Beep_Low() {
    Sound_On(100);
    Delay_Ms(50);
    Sound_Off();
}

void Siren() {
    for (int f = 5000; f >= 200; --f) {
        Sound_On(static_cast<std::uint16_t>(f));
        Delay_Ms(1);
    }
    for (int i = 0; i < 100; ++i) {
        Sound_On(50);
        Delay_Ms(1);
        Sound_On(1000);
        Delay_Ms(1);
    }
    Sound_Off();
}

void Alarm_Tone(int count) {
    for (int i = 0; i < count; ++i) {
        Sound_On(1000);
        Delay_Ms(500);
        Sound_On(500);
        Delay_Ms(500);
    }
    Sound_Off();
}
