/*
 * Defines the shared mode and date, starting in numeric mode.
 */
#include "calculator/calculator_mode.h"

std::uint8_t Numeric_Mode = 1;
std::string Calendar_Date;
