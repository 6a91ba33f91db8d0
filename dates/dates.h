// Date routines over two-digit-year date texts (MM/DD/YY, window 1941-2040).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

extern const std::int16_t Days_In_Month[12];
// Days of the month in the two-digit year: February gains one in every year
// divisible by 4 (00 too, which is right for 2000). 0 for a month outside
// 1 to 12.
int Month_Length(int month, int year);
extern const char* const Month_Names[12];

long double Date_To_Days(std::string_view date);
std::string Days_To_Date(float day_number);
std::string Add_Days(std::string_view date, std::int16_t days);
std::string Subtract_Days(std::string_view date, std::int16_t days);
std::int32_t Days_Between(std::string_view a, std::string_view b);
int Check_Date(std::string& text);          // 1 and normalised, or 0
int Is_Digits(std::string_view text);
std::string Month_Name(std::string_view date, int style);
std::string Today_Text();
std::string Date_To_YMD(std::string_view date);
std::string YMD_To_Date(std::string_view ymd);
