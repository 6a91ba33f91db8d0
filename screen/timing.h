// Pauses and speaker tones.
#pragma once

#include <cstdint>

extern std::uint32_t Delay_Count;   // 0 until Calibrate_Delay: no pause waits

void Calibrate_Delay();
void Delay_Ms(std::uint16_t milliseconds);
void Sound_On(std::uint16_t frequency);
void Sound_Off();
void Beep_High();
void Beep_Low();
// Video setup program only.
void Siren();
void Alarm_Tone(int count);
