/*
 * Sets the library's globals to their start values, with the generation given by the caller and
 * the keyboard's share left to Reset_Keyboard.
 */
#include "screen/reset.h"

#include "screen/colours.h"
#include "screen/critical.h"
#include "screen/keyboard.h"
#include "screen/timing.h"

void Reset_Screen_Library(Generation generation) {
    Library_Generation = generation;
    Reset_Keyboard();
    Colour_Set = {};
    Delay_Count = 0;
    Printing = 0;
    Print_Abort = 0;
}
